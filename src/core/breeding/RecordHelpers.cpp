#include "RecordHelpers.h"

#include "Clock.h"
#include "Sql.h"

namespace {
QList<qint64> keys(QSqlQuery query)
{
    QList<qint64> result;
    while (query.next())
        result << query.value(0).toLongLong();
    return result;
}
} // namespace

namespace RecordHelpers {

QList<qint64> couplesOf(const QSqlDatabase &db, qint64 male, qint64 female)
{
    return keys(Sql::run(db,
                         QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? AND refFemelle = ? "
                                        "ORDER BY refCouple"),
                         {male, female}));
}

QList<qint64> couplesOfRecord(const QSqlDatabase &db, qint64 refFiche)
{
    return keys(Sql::run(db,
                         QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? OR refFemelle = ? "
                                        "ORDER BY refCouple"),
                         {refFiche, refFiche}));
}

void deleteCouples(const QSqlDatabase &db, const QList<qint64> &refCouples)
{
    Sql::transaction(db, [&] {
        for (const qint64 ref : refCouples)
            Sql::run(db, QStringLiteral("DELETE FROM Couples WHERE refCouple = ?"), {ref});
    });
}

QStringList yearList(const Clock &clock)
{
    QStringList years;
    const int current = clock.currentYear();
    for (int year = current + 1; year >= current - 29; --year)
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
    if (text.startsWith(QStringLiteral("Eclosion")))
        return text.right(2);
    return QStringLiteral("0");
}

} // namespace RecordHelpers
