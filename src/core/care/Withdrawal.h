#pragma once

#include "core/care/CareStore.h"
#include "core/common/Checked.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Withdrawal periods: the days after a care during which an animal must not be eaten.
namespace Withdrawal {

inline constexpr int MaxDays = 3650;

// Reads the period typed in its box: empty is no period (nullopt), else whole days from 0 to
// MaxDays.
Checked<std::optional<int>> readTyped(const QString &text);

// The last day of a treatment's withdrawal period: its last dose plus the care's period;
// nullopt when the care has none or when no dose was given. The last dose is the last one due
// by today, or by the day a finished treatment was finished (a finished treatment whose day is
// unknown counts as finished today); the start when the treatment has not begun.
std::optional<QDate> endOf(const Treatment &treatment, const QDate &today);

// What stands against eating an animal today.
struct Concern
{
    QString care;
    QDate ends;           // last day of the withdrawal period
    bool running = false; // a treatment with recalls still under way
    QString aviary;       // the aviary of a collective treatment; empty for the animal's own
};

// Among an animal's own treatments: a running one with recalls (more doses are coming), or any
// whose period (the last dose itself when the care has none) reaches today or later.
// A collective treatment was given to an aviary, and nothing tells which animals lived there:
// every collective treatment whose care has a withdrawal period counts the same way for every
// animal. The one ending last, the animal's own first on the same day; nullopt when the animal
// may be eaten.
std::optional<Concern> concern(const QList<Treatment> &own, const QList<Treatment> &collective, const QDate &today);

// The question asked before an animal under concern is declared eaten.
QString question(const Concern &concern);

} // namespace Withdrawal
