#pragma once

#include "core/common/Checked.h"
#include "core/records/Record.h"
#include "core/reproduction/CoupleStore.h"

#include <QList>
#include <QString>
#include <optional>

// What decides whether a couple and its mating may be saved, with the French reason when not.
namespace CoupleRules {

// The mating fields as typed on the new-couple screen.
struct MatingForm
{
    QString aviaryName;
    std::optional<CoupleStore::Aviary> aviary; // the aviary of that name, nullopt when none
    QString box;
    QString day;
    QString month;
    QString year;
};

// The mating to write (refCouple still 0), or the reason it may not be written.
// Day and month empty give 0/0; otherwise they must make a date with the year. The box must
// be one the aviary has. The year is four digits within the year lists of currentYear.
Checked<CoupleStore::NewMating> readMating(const MatingForm &form, int currentYear);

// The same rule on a mating already read, as the store gets it: aviary is the one of
// mating.refVoliere (nullopt when there is none).
Verdict checkMating(const CoupleStore::NewMating &mating, const std::optional<CoupleStore::Aviary> &aviary,
                    int currentYear);

// The screens that check a parent's ring number; they word one refusal and take one answer
// differently.
enum class Screen {
    NewCouple, // frmNouveauCouple
    NewRecord  // frmNouvelleFiche, its parents
};

// The parent named on the male (male true) or the female side. When the record's sex is not
// declared yet, declareAs is the sex the screen offers to declare, by asking question (title
// "Attention !"); on No the parent stays accepted only when acceptedIfDeclined.
struct Parent
{
    Record record;
    QString declareAs; // empty when the record already has the side's sex
    QString question;
    bool acceptedIfDeclined = false;
};

// found: the records holding that ring number; the first one is checked. breedingEmpty: the
// breeding has no record at all. ringLabel: the user's ring-number label, trimmed.
Checked<Parent> checkRing(bool male, const QString &typed, const QList<Record> &found, bool breedingEmpty,
                          const QString &ringLabel, Screen screen);

} // namespace CoupleRules
