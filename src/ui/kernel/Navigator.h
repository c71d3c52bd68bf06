#pragma once

#include "core/records/Record.h"
#include "ui/kernel/ListContext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What a new-record screen is opened for: which birth year to show, and the parents to fill
// in (a product of the breeding book, a couple's statistics, ...).
struct NewRecordRequest
{
    // Birth year shown in the year combo; empty keeps the current year.
    QString year;
    // Parents' ring numbers; both empty for a record without parents.
    QString maleRing;
    QString femaleRing;
    // Sex to preset: "Male" or "Femelle"; empty leaves it undeclared.
    QString sex;
    // Birth month to write (1-12); 0 leaves the box as it is.
    int month = 0;
    // Look the parents up at once, as "Afficher les infos" of both parents does.
    bool lookUpParents = false;
};

// A couple chosen by its place: the year, aviary and box of its mating, and its two rings.
struct CoupleChoice
{
    QString year;
    qint64 refVoliere = 0;
    int box = 0;
    QString maleRing;
    QString femaleRing;
};

// The hand-offs between screens. A screen asks the navigator for another screen's service
// and never looks that screen up by name, property or method. The shell implements it and
// keeps the single instance of every child screen; a hand-off to a screen the program does
// not have yet does nothing (or answers nullopt).
class Navigator
{
public:
    virtual ~Navigator() = default;

    // Records
    // Opens the record screen on the record of that ring number.
    virtual void showRecord(const QString &ring) = 0;
    // Opens the new-record screen, filled as the request says.
    virtual void newRecord(const NewRecordRequest &request) = 0;
    // Whether the record screen is open and in view.
    virtual bool recordScreenVisible() const = 0;

    // Reproduction
    // Asks which of the couple's matings of that year is meant; nullopt when none was chosen.
    virtual std::optional<qint64> chooseMating(qint64 refCouple, const QString &year) = 0;
    // The date picker (opened on today); the picked date, nullopt when cancelled.
    virtual std::optional<QDate> pickDate() = 0;
    // The couple selection (aviary, box, year); nullopt when cancelled.
    virtual std::optional<CoupleChoice> selectCouple() = 0;
    // The detail of a couple with all its matings, where one mating or the couple can be
    // deleted (refCouple 0 when the caller found none); modal.
    virtual void showCoupleDetail(qint64 refCouple, const QString &year, const QString &maleRing,
                                  const QString &femaleRing) = 0;
    // The laying screen on one mating (refLiaisonCouple).
    virtual void openLaying(qint64 refMating) = 0;
    // The hatchings of an aviary and month.
    virtual void openHatching(const QString &aviary, int month) = 0;
    // The same in a given year; an empty aviary leaves the one the hatchings screen shows.
    virtual void openHatchingMonth(const QString &aviary, int year, int month) = 0;
    // The production statistics of the couple of these two birds.
    virtual void openCoupleProduction(const QString &maleRing, const QString &femaleRing) = 0;
    // The hatchings not yet validated (frmGestionEclosions); todayOnly ticks "only today's".
    virtual void showUpcomingHatchings(bool todayOnly) = 0;
    // The hatching expected on a day in a box: the hatchings screen on that aviary, year,
    // date and box, its search panel hidden.
    virtual void openHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box) = 0;
    // The new couple screen on a box of an aviary for a year.
    virtual void newCouple(const QString &aviary, int box, const QString &year) = 0;

    // Genealogy
    virtual void openAncestry(const QString &ring) = 0;
    virtual void openDescendants(const QString &ring) = 0;
    // Trial matings of the birds typed on the new couple screen: with both rings, the
    // would-be product's pedigree and inbreeding; with one, the partners of the other sex
    // ranked by their product's inbreeding. The ring of the partner picked, nullopt when none.
    virtual std::optional<QString> proposeMatings(const QString &maleRing, const QString &femaleRing) = 0;
    // The checks of the family records (own ancestors, parent links, sexes, missing rows, ...).
    virtual void checkPedigrees() = 0;

    // Printing
    // The print menu (recap lists, upcoming hatchings), modal.
    virtual void openPrintMenu() = 0;

    // Care
    // The health record of the animal of that ring number, modal.
    virtual void openHealthRecord(const QString &ring) = 0;
    // The individual treatment screen, on that animal when a ring number is given.
    virtual void startTreatment(const QString &ring) = 0;
    // The collective treatment screen, on that aviary when a name is given.
    virtual void startCollectiveTreatment(const QString &aviary) = 0;
    // The care catalogue.
    virtual void openCareCatalogue() = 0;
    // The treatment follow-up, on today's administrations only when asked.
    virtual void openCareFollowUp(bool todayOnly) = 0;

    // Shows
    virtual void openShowResults(const QString &ring) = 0;

    // Searches
    // The saved-search list; the records the chosen search finds, or nullopt when none was
    // chosen.
    virtual std::optional<QList<Record>> loadSavedSearch() = 0;
    // The hit parade, to build a new search.
    virtual void openHitParade() = 0;
    // The hit parade with the records of that strain found (an empty strain: every strain).
    virtual void openStrainInHitParade(const QString &strain) = 0;

    // Preferences
    // The list editor, modal, on the given list; showExtra shows or hides the number
    // field (nullopt leaves it as designed).
    virtual void openListEditor(const ListContext &context, const QString &title, std::optional<bool> showExtra) = 0;

    // Shell
    // A screen opened from the menu panel closes: the panel slides back into view.
    virtual void restartPanelTimer() = 0;
};
