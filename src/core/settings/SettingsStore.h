#pragma once

#include <QHash>
#include <QString>

// Per-user string values addressed by application, section and key, kept in one INI
// file per application ("Nidarel.ini", "CouleurNidarel.ini") in the settings folder.
// A missing value reads as the caller's default; nothing here ever fails visibly.
class SettingsStore
{
public:
    explicit SettingsStore(QString folder);

    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue = QString()) const;
    // Every key of a section with its value, read in one go.
    QHash<QString, QString> section(const QString &application, const QString &section) const;
    void write(const QString &application, const QString &section, const QString &key, const QString &value);
    // Without a key: removes the whole section.
    void remove(const QString &application, const QString &section, const QString &key = QString());

    QString folder() const { return m_folder; }

    // The values the program reads often, with the program's own names.
    bool musicOn() const;
    void setMusicOn(bool on);

private:
    QString filePath(const QString &application) const;
    QString m_folder;
};
