#include "settings/SettingsStore.h"

#include <QDir>
#include <QSettings>

namespace {
// QSettings treats "/" in a key as a group separator and "\" specially; sections and keys
// here are plain strings (a breed may hold any character), so they are percent-encoded.
QString escape(const QString &part)
{
    QString out = part;
    out.replace(QLatin1Char('%'), QStringLiteral("%25"));
    out.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    out.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return out;
}
QString unescape(const QString &part)
{
    QString out = part;
    out.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    out.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    out.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return out;
}
} // namespace

SettingsStore::SettingsStore(QString folder) : m_folder(std::move(folder)) {}

QString SettingsStore::filePath(const QString &application) const
{
    return m_folder + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString SettingsStore::read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    QSettings settings(filePath(application), QSettings::IniFormat);
    return settings.value(escape(section) + QLatin1Char('/') + escape(key), defaultValue).toString();
}

QHash<QString, QString> SettingsStore::section(const QString &application, const QString &section) const
{
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.beginGroup(escape(section));
    QHash<QString, QString> values;
    for (const QString &key : settings.childKeys())
        values.insert(unescape(key), settings.value(key).toString());
    return values;
}

void SettingsStore::write(const QString &application, const QString &section, const QString &key, const QString &value)
{
    QDir().mkpath(m_folder);
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.setValue(escape(section) + QLatin1Char('/') + escape(key), value);
}

void SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.remove(key.isEmpty() ? escape(section) : escape(section) + QLatin1Char('/') + escape(key));
}

bool SettingsStore::musicOn() const
{
    return read(QStringLiteral("Nidarel"), QStringLiteral("Musique"), QStringLiteral("demande")) ==
           QStringLiteral("oui");
}

void SettingsStore::setMusicOn(bool on)
{
    write(QStringLiteral("Nidarel"), QStringLiteral("Musique"), QStringLiteral("demande"),
          on ? QStringLiteral("oui") : QStringLiteral("non"));
}
