#pragma once

#include "records/Record.h"
#include "reproduction/CoupleStore.h"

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
struct MatingReading
{
    std::optional<CoupleStore::NewMating> mating;
    QString reason;
};

// Day and month empty give 0/0; otherwise they must make a date with the year. The box must
// be one the aviary has. The year is four digits within the year lists of currentYear.
MatingReading readMating(const MatingForm &form, int currentYear);

// The verdict on the ring number typed on the male (male true) or the female side.
enum class RingVerdict { NoRecord, NotFound, OppositeSex, Undeclared, Accepted };
struct RingCheck
{
    RingVerdict verdict = RingVerdict::NoRecord;
    // The message to show (NoRecord, NotFound, OppositeSex) or the question to ask (Undeclared).
    QString message;
};

// found: the records holding that ring number; the first one is checked. breedingEmpty: the
// breeding has no record at all. ringLabel: the user's ring-number label, trimmed.
RingCheck checkRing(bool male, const QString &typed, const QList<Record> &found, bool breedingEmpty,
                    const QString &ringLabel);

} // namespace CoupleRules
