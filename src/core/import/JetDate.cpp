#include "core/import/JetDate.h"

#include <cmath>

namespace JetDate {

QDateTime toDateTime(double days)
{
    // 1 January 100 and 31 December 9999, Access's first and last days.
    constexpr double kFirst = -657434.0, kLast = 2958465.0;
    if (!std::isfinite(days) || days <= kFirst - 1.0 || days >= kLast + 1.0)
        return {};
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    QDate day = QDate(1899, 12, 30).addDays(qint64(whole));
    if (ms >= 86400000) { // rounded up to midnight: the next day begins
        ms = 0;
        day = day.addDays(1);
    }
    if (day.year() < 100 || day.year() > 9999)
        return {};
    // A wall-clock time with no zone: UTC keeps it from moving across a change of summer time.
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

} // namespace JetDate
