/*
 * Derives hatching dates by adding the breeding's delay to laying dates, and laying dates by
 * taking it away; an invalid date stays invalid.
 */
#include "core/reproduction/HatchingDate.h"

#include <QLocale>

namespace HatchingDate {

QDate expected(const QDate &laid, int delay)
{
    return laid.isValid() ? laid.addDays(delay) : QDate();
}

std::pair<QDate, QDate> layingWindow(int year, int month, int delay)
{
    const QDate first(year, month, 1);
    // Example for March 2024 with a delay of 18: first is 1 March, so the window runs from 12
    // February to 13 March (1 March plus 31 - 1 - 18 = 12 days).
    return {first.addDays(-delay), first.addDays(first.daysInMonth() - 1 - delay)};
}

QDate laidFor(const QDate &hatching, int delay)
{
    return hatching.isValid() ? hatching.addDays(-delay) : QDate();
}

QString longText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

} // namespace HatchingDate
