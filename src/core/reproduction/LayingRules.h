#pragma once

#include "core/common/Checked.h"

#include <QDate>
#include <QString>

// Whether a laying or a hatching outcome may be saved: a value, or the exact French reason.
namespace LayingRules {

constexpr int MaxCount = 99;

// A laying typed on the laying screen.
struct LayingInput
{
    qint64 refMating = 0; // 0 or less: no couple chosen
    QString day;
    QString month;
    QString year;
    QString eggs; // "Total Oeufs :"
};

// What a laying stores from them.
struct Laying
{
    QDate date;
    int eggs = 0;
};

// The laying date of three typed fields: invalid when one is empty, "0", the year is not four
// digits, or they make no date.
QDate typedDate(const QString &day, const QString &month, const QString &year);

// The save checks of a laying, in order; layingLabel is the user's word for a laying. The year
// must be one the year lists of currentYear hold.
Checked<Laying> checkLaying(const LayingInput &input, const QString &layingLabel, int currentYear);
// The same rule on a laying already read, as the store gets it.
Verdict checkLaying(qint64 refMating, const QDate &laid, int eggs, const QString &layingLabel, int currentYear);

// Hatching outcome typed on the hatchings screen.
struct OutcomeInput
{
    QString eggs;
    QString alive;
    QString dead;
    QString clear;
    bool validated = false;
};

struct Outcome
{
    int eggs = 0;
    int alive = 0;
    int dead = 0;
    int clear = 0;
    bool validated = false;
};

// Counts are whole numbers from 0 to 99 (empty reads 0); a validated hatching with a known
// egg count cannot have more chicks and clear eggs than eggs.
Checked<Outcome> checkOutcome(const OutcomeInput &input);
// The same rule on counts already read, as the store gets them.
Verdict checkOutcome(const Outcome &outcome);

// A count box read as a whole number 0-99 (empty reads 0); -1 when it holds anything else.
int readCount(const QString &text);

} // namespace LayingRules
