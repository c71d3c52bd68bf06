#pragma once

#include "core/common/Checked.h"

#include <QString>
#include <optional>

// A year as typed in a year box: four digits. The year lists offer next year down to 29 years
// back; a mating or a laying filed outside them could never be shown by a list again.
namespace YearRule {

constexpr int ListedAhead = 1;
constexpr int ListedBack = 29;

// The year of a text made of four digits (blanks around ignored); nullopt for anything else.
std::optional<int> fourDigits(const QString &typed);

// The year of a mating or a laying: four digits, within the year lists of currentYear.
// subject names the year at the start of the reason ("L'année d'accouplement").
Checked<int> listedYear(const QString &typed, int currentYear, const QString &subject);

} // namespace YearRule
