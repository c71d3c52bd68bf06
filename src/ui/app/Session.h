#pragma once

#include "BreedingDatabase.h"
#include "Clock.h"
#include "ListContext.h"
#include "PreferenceFiles.h"
#include "SettingsStore.h"
#include "UserLabels.h"

#include <QString>

class AmbientSound;
class Prompter;
class ScreenHub;

// Program-wide state, owned by the main window and handed to every screen.
class Session
{
public:
    Session(Prompter &prompter, Clock &clock, SettingsStore &settings, AmbientSound &sound)
        : prompter(prompter), clock(clock), settings(settings), sound(sound)
    {
    }

    Prompter &prompter;
    Clock &clock;
    SettingsStore &settings;
    AmbientSound &sound;
    ScreenHub *hub = nullptr; // the main window, once it exists

    // Current breeding, exactly as typed in the selection.
    QString type;
    QString breed;
    BreedingDatabase database;

    UserLabels labels;
    int hatchingDelay = 0;
    bool remindTreatment = false;
    bool remindHatching = false;

    ListContext listContext;
    bool panelShown = false;          // the menu panel is in view (or sliding in)
    bool breedingBookKeptOpen = false; // "Garder cette fenetre en arriere plan"

    QSqlDatabase db() const { return database.db(); }
    // Settings section of the current breeding: type immediately followed by breed.
    QString breedingSection() const { return type + breed; }
    PreferenceFiles preferenceFiles() const;
};
