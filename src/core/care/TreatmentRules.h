#pragma once

#include "core/care/CareStore.h"
#include "core/common/Checked.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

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

// The box at fault: the place of a refusal (the periodicity box goes back to what it held; a
// care gone from the catalogue is chosen again).
enum class Box { None, Periodicity, Care };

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

// Said when the care chosen is no longer in the catalogue.
QString careGone();

// A treatment started on the individual or the collective treatment screen, as chosen and
// typed there.
struct Start
{
    qint64 care = 0; // the care chosen; 0 when none
    // The catalogue's entry of the chosen care's name, read at the time of saving; nullopt
    // when the name is no longer there.
    std::optional<CareEntry> catalogued;
    QString day; // the first administration's three boxes, as typed
    QString month;
    QString year;
    QString periodicity; // the periodicity box
    QChar unit;          // 'J' (days) or 'M' (months)
    bool remind = true;
    QString observation;
};

// The checks of "Commencer le traitement", in order: a complete date, a care, a periodicity
// the box takes, a real date, a care still in the catalogue. The treatment to store (without
// its animal or aviary). currentYear is the year the date's examples show.
Checked<Treatment> checkStart(const Start &start, int currentYear);

// The same rule on a treatment about to be stored, as the store gets it: a care, a start
// date, and a periodicity code a periodicity box gives.
Verdict check(const Treatment &treatment);

// A new treatment as the store gets it: check(), and its care still in the catalogue
// (catalogued: the catalogue holds treatment.refSoin).
Verdict checkNew(const Treatment &treatment, bool catalogued);

} // namespace TreatmentRules
