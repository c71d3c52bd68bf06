#pragma once

#include <QDate>
#include <QString>
#include <utility>

// The one hatching-date rule: a laying hatches a whole number of days (the breeding's delay)
// after it was laid. Every screen, list and printout reads expected dates through it.
namespace HatchingDate {

// The expected hatching date of a laying.
QDate expected(const QDate &laid, int delay);
// The laying dates (first, last, both included) whose hatching falls in that month.
std::pair<QDate, QDate> layingWindow(int year, int month, int delay);
// The laying date that hatches on that day.
QDate laidFor(const QDate &hatching, int delay);
// A date as the screens write it in full: "mardi 19 mars 2024".
QString longText(const QDate &date);

} // namespace HatchingDate
