#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;
class SettingsStore;

// The short ambient sounds screens play when they come to the front, only when the
// breeder switched them on ("Musique"/"demande" = "oui"). Played without waiting;
// no audio device means silence, never an error.
class AmbientSound : public QObject
{
    Q_OBJECT
public:
    explicit AmbientSound(const SettingsStore &settings, QObject *parent = nullptr);

    // file: "Pig0.wav" to "Pig3.wav", read from the program folder.
    void play(const QString &file);
    // Copies the program's own sound files into the program folder when missing.
    static void installFiles();

    // The file most recently asked for while sounds were on, and how many were (tests read them).
    QString lastPlayed() const { return m_lastPlayed; }
    int playCount() const { return m_playCount; }

private:
    const SettingsStore &m_settings;
    QHash<QString, QSoundEffect *> m_effects;
    QString m_lastPlayed;
    int m_playCount = 0;
};
