#pragma once

#include "core/care/CareStore.h"
#include "core/common/Checked.h"

#include <QChar>
#include <QDate>
#include <QString>

// Whether a treatment may be saved, with the exact French reason when not.
namespace TreatmentRules {

// A treatment changed on the health record, as chosen and typed there.
struct Change
{
    qint64 treatment = 0; // the treatment selected; 0 when none
    qint64 care = 0;      // the care chosen; 0 when none
    QString day;          // the start date's three boxes, as typed
    QString month;
    QString year;
    QDate start;         // the date the three make; invalid when they make none
    QString periodicity; // the periodicity box
    QChar unit;          // 'J' (days) or 'M' (months)
};

// The box at fault: the place of a refusal (the periodicity box goes back to what it held).
enum class Box { None, Periodicity };

// What the change writes into the treatment.
struct Schedule
{
    qint64 care = 0;
    QDate start;
    QString periodicite; // the periodicity code
};

// The checks of the health record's "Enregistrer les modifications", in order: a treatment,
// a care, a complete start date, a real one, a periodicity the box takes.
Checked<Schedule> checkChange(const Change &change);

// The same rule on a treatment about to be stored, as the store gets it: a care, a start
// date, and a periodicity code a periodicity box gives.
Verdict check(const Treatment &treatment);

} // namespace TreatmentRules
