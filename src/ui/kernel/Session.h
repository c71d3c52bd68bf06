#pragma once

#include "core/breeding/BackupJob.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ParamsStore.h"
#include "core/breeding/ServerEvents.h"
#include "core/care/CareStore.h"
#include "core/common/BreedingEvents.h"
#include "core/common/Clock.h"
#include "core/genealogy/AncestryStore.h"
#include "core/genealogy/DescendantStore.h"
#include "core/genealogy/InbreedingStore.h"
#include "core/genealogy/PedigreeChecks.h"
#include "core/preferences/NameListStore.h"
#include "core/printing/RecapListStore.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/BreedingBookStore.h"
#include "core/reproduction/CoupleStore.h"
#include "core/reproduction/LayingStore.h"
#include "core/settings/PreferenceFiles.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserLabels.h"
#include "core/shows/ShowResultStore.h"
#include "core/statistics/ProductionStatistics.h"
#include "core/statistics/RecordSearch.h"
#include "core/statistics/SavedSearchStore.h"
#include "core/statistics/SeasonReview.h"
#include "ui/kernel/ReconnectingPrompter.h"

#include <QString>

class AmbientSound;
class Navigator;
class Prompter;

// Program-wide state, owned by the main window and handed to every screen. Screens reach the
// open breeding through its stores, whose writes are announced on events.
class Session
{
public:
    // shown: the program's prompter; prompter passes every message to it, offering to connect
    // again when a server breeding's connection was lost.
    Session(Prompter &shown, Clock &clock, SettingsStore &settings, AmbientSound &sound);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Prompter &prompter;
    Clock &clock;
    SettingsStore &settings;
    AmbientSound &sound;
    Navigator *navigator = nullptr; // the shell, once it exists
    BreedingEvents events;

    // Current breeding, exactly as typed in the selection. Opened and closed by BreedingOpener.
    QString type;
    QString breed;
    // Where breedings are opened: a PostgreSQL server, or the breeding files when unset.
    std::optional<ServerAddress> server;
    // The password the server asked for, when it asked: kept in memory only, never written.
    QString serverPassword;
    BreedingDatabase database;
    // A breeding on a server shares its events with the other workstations while it is open.
    ServerEvents serverEvents{events};
    // The day's copy of the open breeding, made aside; closing the breeding waits for it.
    BackupJob dailyBackup;

    // The stores of the open breeding.
    RecordStore records() { return RecordStore(database.db(), &events, ruleTerms()); }
    CoupleStore couples() { return CoupleStore(database.db(), &events, ruleTerms()); }
    LayingStore layings() { return LayingStore(database.db(), &events, ruleTerms()); }
    BreedingBookStore breedingBook() { return BreedingBookStore(database.db()); }
    CareStore care() { return CareStore(database.db(), &events); }
    NameListStore lists() { return NameListStore(database.db(), &events); }
    ParamsStore params() { return ParamsStore(database.db(), &events); }
    RecapListStore recapLists() { return RecapListStore(database.db()); }
    AncestryStore ancestry() { return AncestryStore(database.db()); }
    DescendantStore descendants() { return DescendantStore(database.db()); }
    InbreedingStore inbreeding() { return InbreedingStore(database.db()); }
    PedigreeChecks pedigreeChecks() { return PedigreeChecks(database.db()); }
    ShowResultStore shows() { return ShowResultStore(database.db(), &events); }
    SavedSearchStore savedSearches() { return SavedSearchStore(database.db(), &events); }
    RecordSearch search() { return RecordSearch(database.db()); }
    ProductionStatistics production() { return ProductionStatistics(database.db()); }
    SeasonReview seasonReview() { return SeasonReview(database.db()); }

    UserLabels labels;
    // The open breeding's delay from laying to hatching, read from its parameters each time:
    // whatever changed them (the parameter screen, a restored copy) is in force at once.
    int hatchingDelay() { return params().hatchingDelay(); }
    bool remindTreatment = false;
    bool remindHatching = false;

    bool panelShown = false;           // the menu panel is in view (or sliding in)
    bool breedingBookKeptOpen = false; // "Garder cette fenetre en arriere plan"

    // What the stores' save rules read: today's year and the breed's words.
    RuleTerms ruleTerms() const { return {clock.currentYear(), labels}; }

    // Settings section of the current breeding: type immediately followed by breed.
    QString breedingSection() const { return type + breed; }
    PreferenceFiles preferenceFiles() const;
    // Reads the breed's preference files (creating missing ones) into labels; a repaired file
    // is said through the prompter. A file that cannot be read or made raises NidarelError.
    void loadPreferences();

private:
    Prompter &m_shown;
    ReconnectingPrompter m_reconnecting{m_shown, database};
};
