#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

// When a treatment's administrations fall. The administrations are A0 = start, then each one
// the previous plus one step: P days for unit "J", P calendar months for unit "M" (a day the
// target month lacks becomes its last day, and stays short afterwards). Answers take constant
// time, however far the start lies from today.
namespace TreatmentRecall {

inline const QString NoRecall = QStringLiteral(" Pas de rappel ");
inline const QString NotYetGiven = QStringLiteral(" Pas encore administré ");
inline const QString Today = QStringLiteral("Aujourd'hui ");

// The next administration: the start when it is after today, else the first administration
// strictly after today; nullopt when the treatment has no recall.
std::optional<QDate> CalculeProchaineAdministration(const QDate &start, int number, QChar unit, const QDate &today);
// The last administration on or before today; nullopt before the start.
std::optional<QDate> lastAdministration(const QDate &start, int number, QChar unit, const QDate &today);
// Whether one of the administrations falls on today (never for a treatment without recall).
bool EstAAdministrerAujourdhui(const QDate &start, int number, QChar unit, const QDate &today);

// The last administration as the follow-up shows it: the next one minus one step, shown as
// NotYetGiven when before the start, Today when today, else the long date. A treatment
// without recall shows its start once it is reached, NotYetGiven before.
QString lastAdministrationText(const QDate &start, int number, QChar unit, const QDate &today);
// The next administration as shown: the long date, or NoRecall.
QString nextAdministrationText(const QDate &start, int number, QChar unit, const QDate &today);

// Dates as the care screens write them.
QString longDate(const QDate &date);
QString shortDate(const QDate &date);

} // namespace TreatmentRecall
