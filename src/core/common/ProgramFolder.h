#pragma once

#include <QString>

// Where Nidarel keeps its breedings, preferences, photos, template and sounds:
// $NIDAREL_HOME when set, else the per-user application data folder.
namespace ProgramFolder {
QString path();
QString breedingsFolder();   // MesElevages
QString preferencesFolder(); // Préférences
QString templatePath();      // BaseModele.sqlite
QString photoFolder(const QString &breed);
// Folder of the INI settings files: $NIDAREL_HOME/config, else ~/.config/Nidarel.
QString settingsFolder();
} // namespace ProgramFolder
