/*
 * Resolves the program's folders from NIDAREL_HOME or the user's standard locations. Every getter
 * except settingsFolder goes through path, which creates the base folder on each call. The
 * subfolders are only named, not created.
 */
#include "core/common/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace ProgramFolder {

QString path()
{
    const QString home = qEnvironmentVariable("NIDAREL_HOME");
    QString folder = home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                          QStringLiteral("/Nidarel")
                                    : home;
    // mkpath runs on every call, so a caller always gets the base folder made before it uses it.
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString breedingsFolder()
{
    return path() + QStringLiteral("/MesElevages");
}
QString preferencesFolder()
{
    return path() + QStringLiteral("/Préférences");
}
QString templatePath()
{
    return path() + QStringLiteral("/BaseModele.sqlite");
}
QString photoFolder(const QString &breed)
{
    return path() + QStringLiteral("/Photo_") + breed;
}

QString settingsFolder()
{
    const QString home = qEnvironmentVariable("NIDAREL_HOME");
    // Settings use the config location, and nothing here creates that folder.
    if (!home.isEmpty())
        return QDir(home).absolutePath() + QStringLiteral("/config");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Nidarel");
}

} // namespace ProgramFolder
