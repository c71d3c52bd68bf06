#include "core/care/TreatmentRecall.h"

#include <QLocale>
#include <numeric>

namespace TreatmentRecall {

namespace {

bool hasRecall(int number, QChar unit)
{
    return number > 0 && (unit == u'J' || unit == u'M');
}

// Months counted from year 0, so that a step of P months is an addition.
qint64 monthIndex(const QDate &date)
{
    return qint64(date.year()) * 12 + (date.month() - 1);
}

int yearOf(qint64 index)
{
    return int(index >= 0 ? index / 12 : (index - 11) / 12);
}

int monthOf(qint64 index)
{
    return int(index - qint64(yearOf(index)) * 12) + 1;
}

int daysInMonth(qint64 index)
{
    return QDate(yearOf(index), monthOf(index), 1).daysInMonth();
}

// The monthly administrations of a treatment: A(n) lies in month m0 + n*P, on the start's day
// cut to the shortest month met so far. The day can only shrink three times (31, 30, 29, 28),
// so each shrink is found by looking at one cycle of month residues, and at most one 400-year
// cycle of Februaries for a non-leap one: bounded work, whatever n is.
class MonthlySchedule
{
public:
    MonthlySchedule(const QDate &start, int step) : m_first(monthIndex(start)), m_day(start.day()), m_step(step)
    {
        m_period = 12 / std::gcd(step, 12);
    }

    qint64 month(qint64 n) const { return m_first + n * m_step; }

    // The day of the month of A(n).
    int dayAt(qint64 n) const
    {
        int day = m_day;
        qint64 from = 0;
        while (day > 28) {
            const std::optional<qint64> shrink = nextShrink(from, day);
            if (!shrink || *shrink > n)
                break;
            day = daysInMonth(month(*shrink));
            from = *shrink;
        }
        return day;
    }

    QDate dateAt(qint64 n) const
    {
        const qint64 m = month(n);
        return QDate(yearOf(m), monthOf(m), dayAt(n));
    }

private:
    // The first administration after `from` whose month is shorter than day.
    std::optional<qint64> nextShrink(qint64 from, int day) const
    {
        if (day == 29) {
            // Only a February of a common year is shorter: walk the sequence's Februaries,
            // one 400-year cycle at most.
            for (qint64 i = from + 1; i <= from + m_period; ++i) {
                if (monthOf(month(i)) != 2)
                    continue;
                for (qint64 k = 0; k <= 400; ++k)
                    if (daysInMonth(month(i + k * m_period)) < 29)
                        return i + k * m_period;
                return std::nullopt;
            }
            return std::nullopt;
        }
        // 31 or 30: the month residues repeat every period, so one cycle tells.
        for (qint64 i = from + 1; i <= from + m_period; ++i)
            if (daysInMonth(month(i)) < day)
                return i;
        return std::nullopt;
    }

    qint64 m_first;
    int m_day;
    int m_step;
    int m_period;
};

// The index n of the first administration on or after today (today not before the start).
qint64 firstOnOrAfter(const MonthlySchedule &schedule, const QDate &start, int step, const QDate &today)
{
    const qint64 months = monthIndex(today) - monthIndex(start);
    qint64 n = (months + step - 1) / step; // first administration in today's month or later
    if (schedule.month(n) == monthIndex(today) && schedule.dayAt(n) < today.day())
        ++n;
    return n;
}

} // namespace

std::optional<QDate> CalculeProchaineAdministration(const QDate &start, int number, QChar unit, const QDate &today)
{
    if (!hasRecall(number, unit) || !start.isValid())
        return std::nullopt;
    if (start > today)
        return start;
    if (unit == u'J') {
        const qint64 elapsed = start.daysTo(today);
        return start.addDays((elapsed / number + 1) * number);
    }
    const MonthlySchedule schedule(start, number);
    qint64 n = firstOnOrAfter(schedule, start, number, today);
    if (schedule.dateAt(n) == today)
        ++n;
    return schedule.dateAt(n);
}

std::optional<QDate> lastAdministration(const QDate &start, int number, QChar unit, const QDate &today)
{
    if (!start.isValid() || start > today)
        return std::nullopt;
    if (!hasRecall(number, unit))
        return start;
    if (unit == u'J')
        return start.addDays(start.daysTo(today) / number * number);
    const MonthlySchedule schedule(start, number);
    const qint64 n = firstOnOrAfter(schedule, start, number, today);
    return schedule.dateAt(n) == today ? today : schedule.dateAt(n - 1);
}

bool EstAAdministrerAujourdhui(const QDate &start, int number, QChar unit, const QDate &today)
{
    if (!hasRecall(number, unit) || !start.isValid() || start > today)
        return false;
    if (unit == u'J')
        return start.daysTo(today) % number == 0;
    const MonthlySchedule schedule(start, number);
    return schedule.dateAt(firstOnOrAfter(schedule, start, number, today)) == today;
}

QString lastAdministrationText(const QDate &start, int number, QChar unit, const QDate &today)
{
    const std::optional<QDate> next = CalculeProchaineAdministration(start, number, unit, today);
    if (!next) {
        if (!start.isValid() || start > today)
            return NotYetGiven;
        return longDate(start);
    }
    const QDate last = unit == u'J' ? next->addDays(-number) : next->addMonths(-number);
    if (last < start)
        return NotYetGiven;
    if (last == today)
        return Today;
    return longDate(last);
}

QString nextAdministrationText(const QDate &start, int number, QChar unit, const QDate &today)
{
    const std::optional<QDate> next = CalculeProchaineAdministration(start, number, unit, today);
    return next ? longDate(*next) : NoRecall;
}

QString longDate(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("dddd d MMMM yyyy"));
}

QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace TreatmentRecall
