/*
 * Plays named sound files from the program folder through one cached QSoundEffect per file;
 * installFiles fills that folder from the bundled resources.
 */
#include "ui/kernel/AmbientSound.h"

#include "core/common/ProgramFolder.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

AmbientSound::AmbientSound(const SettingsStore &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

void AmbientSound::play(const QString &file)
{
    // When sounds are off, nothing is recorded. When they are on, the name and the count are
    // updated even if NIDAREL_SILENT then skips the audio.
    if (!m_settings.musicOn())
        return;
    m_lastPlayed = file;
    ++m_playCount;
    if (qEnvironmentVariableIsSet("NIDAREL_SILENT"))
        return;
    // Each file name gets one effect, created on first use, owned by this object and reused
    // afterwards.
    QSoundEffect *effect = m_effects.value(file);
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(ProgramFolder::path() + QLatin1Char('/') + file));
        m_effects.insert(file, effect);
    }
    effect->play();
}

void AmbientSound::installFiles()
{
    const QDir resources(QStringLiteral(":/sounds"));
    for (const QString &name : resources.entryList(QDir::Files)) {
        const QString target = ProgramFolder::path() + QLatin1Char('/') + name;
        // Files already in the folder are left as they are. A file copied out of Qt resources
        // comes out read-only, so its permissions are reset to let the owner write it.
        if (!QFile::exists(target)) {
            QFile::copy(resources.filePath(name), target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
}
