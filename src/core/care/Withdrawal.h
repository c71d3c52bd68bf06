#pragma once

#include "care/CareStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Withdrawal periods: the days after a care during which an animal must not be eaten.
namespace Withdrawal {

inline constexpr int MaxDays = 3650;

// Reads the period typed in its box: empty is no period, else whole days from 0 to MaxDays.
// False, and the French reason in error, when the text is refused.
bool readTyped(const QString &text, std::optional<int> *days, QString *error);

// The last day of a treatment's withdrawal period: its last administration so far (its start
// when it has not begun) plus the care's period; nullopt when the care has none.
std::optional<QDate> endOf(const Treatment &treatment, const QDate &today);

// What stands against eating an animal today.
struct Concern
{
    QString care;
    QDate ends;           // last day of the withdrawal period
    bool running = false; // a treatment with recalls still under way
};

// Among an animal's treatments: a running one with recalls (more doses are coming), or any
// whose period (the administration day itself when the care has none) reaches today or
// later. The one ending last; nullopt when the animal may be eaten.
std::optional<Concern> concern(const QList<Treatment> &treatments, const QDate &today);

// The question asked before an animal under concern is declared eaten.
QString question(const Concern &concern);

} // namespace Withdrawal
