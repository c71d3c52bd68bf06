#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today". Production reads the system clock; tests pin a date.
class Clock
{
public:
    QDate today() const { return m_fixed.isValid() ? m_fixed : QDate::currentDate(); }
    QDateTime now() const
    {
        return m_fixed.isValid() ? QDateTime(m_fixed, QTime(12, 0)) : QDateTime::currentDateTime();
    }
    int currentYear() const { return today().year(); }

    void setToday(const QDate &date) { m_fixed = date; }

private:
    QDate m_fixed;
};
