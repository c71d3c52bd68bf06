/*
 * Stateless helpers shared by screens: a descending list of years around the clock's current year,
 * and two functions that cut parts out of display text.
 */
#include "core/breeding/RecordHelpers.h"

#include "core/common/Clock.h"
#include "core/common/YearRule.h"

namespace RecordHelpers {

QStringList yearList(const Clock &clock)
{
    QStringList years;
    const int current = clock.currentYear();
    // Counts down from current + ListedAhead to current - ListedBack, both ends included, so the
    // newest year comes first.
    for (int year = current + YearRule::ListedAhead; year >= current - YearRule::ListedBack; --year)
        years << QString::number(year);
    return years;
}

QString partieTexte(const QString &text, int part)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return QString();
    if (part == 1)
        return text.left(blank + 1).trimmed();
    if (part == 2)
        return text.mid(blank).trimmed();
    return QString();
}

QString numeroEclosion(const QString &text)
{
    // Exactly two characters are taken, so "Eclosion 5" gives " 5", with its blank.
    if (text.startsWith(QStringLiteral("Eclosion")))
        return text.right(2);
    return QStringLiteral("0");
}

} // namespace RecordHelpers
