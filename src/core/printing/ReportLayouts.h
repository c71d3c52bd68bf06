#pragma once

#include "core/printing/Report.h"

// The printed lists, as report definitions to bind rows to. The records and matings lists
// take their title, breed and year through Report::setHeaderCaption (indexes 0, 1, 2).
namespace ReportLayouts {

// The same footer on every list: "Page : n / N" at the left, the print date at the right.
Report::Section pageFooter();

// Animals born in a year, one row per animal. Columns: numeroBague, sexe, variete, souche,
// anneeNaissance, vivant. Drawn for a landscape page.
Report PrtResumeIdentites();

// Matings of a year, three lines per mating. Columns: nomVoliere, numeroCase,
// jourAccouplement, moisAccouplement, Annee, then for the male bagueMale, varieteMale,
// anneeNaissanceMale, soucheMale, vivantMale and the same ending in Femelle for the female.
Report prtResumeCouple();

// Upcoming hatchings, one row per laying. Columns: eclosion (a date), nomVoliere, numeroCase.
Report PrtEclosions();

} // namespace ReportLayouts
