/*
 * Keeps per-user string settings in one INI file per application through QSettings. Section and
 * key names are percent-encoded so that any text can be used. Each read opens the file afresh and
 * falls back to the caller's default. Every write and removal goes through change. change first
 * asks unwritableReason whether the file may be touched, then runs the edit and syncs, and reports
 * a lost write through tell, which passes only the first message to the failure handler.
 */
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// QSettings treats "/" in a key as a group separator and "\" specially; sections and keys
// here are plain strings (a breed may hold any character), so they are percent-encoded.
QString escape(const QString &part)
{
    QString out = part;
    // '%' is encoded first, so the percent signs added for '/' and '\' are not encoded again; for
    // example a/b becomes a%2Fb.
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
    // '%25' is decoded last, so a literal "%2F", stored as "%252F", comes back as "%2F" and not as
    // "/".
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
    // The '/' joining the escaped section and key is QSettings' group separator, so the section
    // becomes an INI group.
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

void SettingsStore::setWriteFailureHandler(std::function<void(const QString &)> handler)
{
    m_onWriteFailure = std::move(handler);
}

void SettingsStore::tell(const QString &message)
{
    // m_told is never reset, so after the first message every later failure, for any application,
    // is silent. Without a handler nothing is marked as told.
    if (m_told || !m_onWriteFailure)
        return;
    m_told = true;
    m_onWriteFailure(message);
}

QString SettingsStore::unwritableReason(const QString &application) const
{
    const QString path = filePath(application);
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("Le dossier des réglages %1 ne peut pas être créé : vos réglages (dernier élevage "
                              "ouvert, couleurs, positions) ne seront pas conservés. Vérifiez les droits sur ce "
                              "dossier.")
            .arg(QDir::toNativeSeparators(m_folder));
    QFile file(path);
    // A missing file can be created, so it counts as writable once the folder exists.
    if (!file.exists())
        return QString();
    bool damaged = !file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Qt's INI reader takes almost anything; bytes no settings file holds tell a damaged one.
    for (const char c : bytes)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            damaged = true;
    if (!damaged) {
        QSettings settings(path, QSettings::IniFormat);
        damaged = settings.status() == QSettings::FormatError;
    }
    if (damaged)
        return QStringLiteral("Le fichier de réglages %1 est illisible : il n'est pas modifié, et vos réglages de "
                              "cette séance ne seront pas conservés. Supprimez-le (Nidarel en créera un neuf) ou "
                              "remplacez-le par une copie.")
            .arg(QDir::toNativeSeparators(path));
    return QString();
}

void SettingsStore::change(const QString &application, const std::function<void(QSettings &)> &edit)
{
    QString problem = unwritableReason(application);
    if (problem.isEmpty()) {
        // Reached only when the file is writable or missing, so a damaged file is not rewritten:
        // the edit is skipped and only the reason is told.
        QSettings settings(filePath(application), QSettings::IniFormat);
        edit(settings);
        settings.sync();
        // sync writes the changes to disk; any status other than NoError afterwards means they
        // were lost.
        if (settings.status() != QSettings::NoError)
            problem = QStringLiteral("Vos réglages n'ont pas pu être enregistrés dans %1 : le dossier est protégé en "
                                     "écriture ou le disque est plein. Ils ne seront pas conservés après la fermeture "
                                     "de Nidarel.")
                          .arg(QDir::toNativeSeparators(filePath(application)));
    }
    if (!problem.isEmpty())
        tell(problem);
}

void SettingsStore::write(const QString &application, const QString &section, const QString &key, const QString &value)
{
    change(application, [&](QSettings &settings) {
        settings.setValue(escape(section) + QLatin1Char('/') + escape(key), value);
    });
}

void SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    // Removing from a missing file returns early, so a removal does not create the file.
    if (!QFileInfo::exists(filePath(application)))
        return;
    change(application, [&](QSettings &settings) {
        settings.remove(key.isEmpty() ? escape(section) : escape(section) + QLatin1Char('/') + escape(key));
    });
}

bool SettingsStore::musicOn() const
{
    // Anything other than "oui", including a missing value, reads as off.
    return read(QStringLiteral("Nidarel"), QStringLiteral("Musique"), QStringLiteral("demande")) ==
           QStringLiteral("oui");
}

void SettingsStore::setMusicOn(bool on)
{
    write(QStringLiteral("Nidarel"), QStringLiteral("Musique"), QStringLiteral("demande"),
          on ? QStringLiteral("oui") : QStringLiteral("non"));
}
