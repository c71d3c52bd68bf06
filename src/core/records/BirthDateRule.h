#pragma once

#include <QString>
#include <optional>

// The birth date typed on a record screen (day, month and year boxes), checked once for
// both record screens. A day or a month may stay empty (unknown); the year is required and
// plausible: four digits, not before 1900, not after next year. A known day and month must
// exist in that year.
namespace BirthDateRule {

// The two record screens word some refusals differently; each keeps its own words.
enum class Screen {
    NewRecord, // frmNouvelleFiche
    RecordEdit // frmModifFiche
};

// The box at fault, for the screen to put the focus back on it.
enum class Box { None, Day, Month, Year };

struct BirthDate
{
    std::optional<int> day;   // nullopt when the box is empty
    std::optional<int> month; // nullopt when the box is empty
    int year = 0;
};

struct Check
{
    std::optional<BirthDate> date; // set when the date may be saved
    QString reason;                // the exact French reason otherwise
    Box box = Box::None;
    bool ok() const { return date.has_value(); }
};

constexpr int kFirstYear = 1900;

// Checks the three texts as typed (spaces around are ignored) against the current year.
Check check(const QString &day, const QString &month, const QString &year, int currentYear, Screen screen);

} // namespace BirthDateRule
