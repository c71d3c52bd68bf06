#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QSettings;

// Per-user string values addressed by application, section and key, kept in one INI
// file per application ("Nidarel.ini", "CouleurNidarel.ini") in the settings folder.
// A missing value reads as the caller's default. A write that cannot be kept (folder not
// writable, file unreadable) is told once, in French, through the failure handler; a file
// that does not read as settings is never overwritten.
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

    // Receives the French message the first time a write is lost (once per store).
    void setWriteFailureHandler(std::function<void(const QString &)> handler);

    // The values the program reads often, with the program's own names.
    bool musicOn() const;
    void setMusicOn(bool on);

private:
    QString filePath(const QString &application) const;
    // Empty when application's file can take a write; otherwise the French reason.
    QString unwritableReason(const QString &application) const;
    void tell(const QString &message);
    // Applies edit to application's file and checks that it was kept.
    void change(const QString &application, const std::function<void(QSettings &)> &edit);
    QString m_folder;
    std::function<void(const QString &)> m_onWriteFailure;
    bool m_told = false;
};
