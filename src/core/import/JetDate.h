#pragma once

#include <QDateTime>

// Dates as a Jet file keeps them: days since 30 December 1899, the time of day as the
// fraction. Before that day the whole part counts back and the fraction still runs forward
// through the day: -1.25 is 29 December 1899 at 6:00.
namespace JetDate {

// The day and time to the millisecond, a UTC QDateTime holding the wall-clock time; invalid
// when the number is not a date Access can hold (years 100 to 9999).
QDateTime toDateTime(double days);

} // namespace JetDate
