#pragma once

#include "core/common/Checked.h"

#include <QDate>
#include <QString>

// A date typed as a day box, a month box and a year box.
namespace DateRule {

// The date the three boxes make (blanks around ignored), or why they make none, in French:
// a box left empty, a character that is not a digit, a year not of four digits, a day that
// the month does not have. currentYear is the year the examples show.
Checked<QDate> typed(const QString &day, const QString &month, const QString &year, int currentYear);

} // namespace DateRule
