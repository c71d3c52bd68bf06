#pragma once

#include "core/common/Checked.h"
#include "core/records/RecordRules.h"

#include <QString>
#include <optional>

// The birth date typed on a record screen (day, month and year boxes), checked once for
// both record screens. A day or a month may stay empty (unknown); the year is required and
// plausible: four digits, not before 1900, not after next year. A known day and month must
// exist in that year.
namespace BirthDateRule {

// The two record screens word some refusals differently; each keeps its own words.
using Screen = RecordRules::Screen;

// The box at fault, for the screen to put the focus back on it: the place of a refusal.
enum class Box { None, Day, Month, Year };

struct BirthDate
{
    std::optional<int> day;   // nullopt when the box is empty
    std::optional<int> month; // nullopt when the box is empty
    int year = 0;             // 0 when none is given
};

constexpr int kFirstYear = 1900;

// Checks the three texts as typed (spaces around are ignored) against the current year.
Checked<BirthDate> check(const QString &day, const QString &month, const QString &year, int currentYear, Screen screen);

// The same rule on a date already read, as a store gets it: a day from 0 to 31 and a month
// from 0 to 12 when known (0 is unknown too), a plausible year, and a known day and month that
// exist in that year.
Checked<BirthDate> check(const BirthDate &date, int currentYear, Screen screen);

} // namespace BirthDateRule
