/*
 * Turns SearchCriteria into one parameterised query over Identites left-joined to Liaisons.
 * conditions writes a WHERE clause of placeholders together with the values to bind. find and
 * rings share that clause: find reads whole records with their values, rings reads only ring
 * numbers, and both order by refFiche. Only fixed column names and ? placeholders enter the SQL
 * text, never a criterion's value.
 */
#include "core/statistics/RecordSearch.h"

#include "core/common/Sql.h"
#include "core/records/RecordStore.h"

namespace {

// A WHERE clause under construction with its bound values; each add appends one condition and one
// value, so placeholders and values stay in step.
struct Statement
{
    QString where;
    QVariantList values;

    void add(const QString &condition, const QVariant &value)
    {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition;
        values << value;
    }
};

// Adds one condition per non-empty criterion, then the ring when one is given. Criteria that are
// all empty, with no ring, give an empty clause that matches every record. Day, month and year are
// bound as integers.
Statement conditions(const SearchCriteria &c, const QString &ring)
{
    Statement s;
    if (!c.day.isEmpty())
        s.add(QStringLiteral("Identites.jourNaissance = ?"), c.day.toLongLong());
    if (!c.month.isEmpty())
        s.add(QStringLiteral("Identites.moisNaissance = ?"), c.month.toLongLong());
    if (!c.year.isEmpty())
        s.add(QStringLiteral("Identites.anneeNaissance = ?"), c.year.toLongLong());
    if (!c.variete.isEmpty())
        s.add(QStringLiteral("Identites.variete = ?"), c.variete);
    if (!c.souche.isEmpty())
        s.add(QStringLiteral("Identites.souche = ?"), c.souche);
    if (!c.sexe.isEmpty())
        s.add(QStringLiteral("Identites.sexe = ?"), c.sexe);
    const auto flag = [&](SearchCriteria::Flag value, const QString &column) {
        // A flag set to Any adds nothing; Yes binds 1 and No binds 0.
        if (value != SearchCriteria::Flag::Any)
            s.add(column + QStringLiteral(" = ?"), value == SearchCriteria::Flag::Yes ? 1 : 0);
    };
    flag(c.vivant, QStringLiteral("Identites.vivant"));
    flag(c.vente, QStringLiteral("Identites.vente"));
    flag(c.consomation, QStringLiteral("Identites.consomation"));
    // A value criterion compares a Liaisons column, which is null for a record with no values row,
    // so such a record never matches once any value criterion is set.
    for (int i = 0; i < 13; ++i)
        if (!c.values[i].isEmpty())
            s.add(QStringLiteral("Liaisons.Car%1 = ?").arg(i + 1), c.values[i]);
    if (!ring.isEmpty())
        s.add(QStringLiteral("Identites.numeroBague = ?"), ring);
    return s;
}

const QString kFrom =
    QStringLiteral(" FROM Identites LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison");

} // namespace

QList<FoundRecord> RecordSearch::find(const SearchCriteria &criteria, const QString &ring) const
{
    const Statement s = conditions(criteria, ring);
    // Columns 0 to 13 are handed to RecordStore::fromRow, 14 is the Liaisons key that is tested
    // for null, and Car1..Car13 follow as columns 15 to 27.
    QString columns = QStringLiteral(
        "SELECT Identites.refFiche, numeroBague, sexe, variete, souche, photographie, jourNaissance, moisNaissance, "
        "anneeNaissance, vivant, vente, consomation, refPharmacie, MemoIdentites, Liaisons.refLiaison");
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    return Sql::rows<FoundRecord>(
        Sql::run(m_db, columns + kFrom + s.where + QStringLiteral(" ORDER BY Identites.refFiche"), s.values),
        [](const Sql::Row &row) {
            FoundRecord f;
            f.record = RecordStore::fromRow(row);
            f.values.hasRow = !row.value(14).isNull();
            for (int i = 0; i < 13; ++i)
                f.values.values[i] = row.text(15 + i);
            return f;
        });
}

QStringList RecordSearch::rings(const SearchCriteria &criteria) const
{
    // The same clause without the ring, so for the same criteria the rings come in the same order
    // as find's records.
    const Statement s = conditions(criteria, QString());
    return Sql::rows<QString>(Sql::run(m_db,
                                       QStringLiteral("SELECT Identites.numeroBague") + kFrom + s.where +
                                           QStringLiteral(" ORDER BY Identites.refFiche"),
                                       s.values),
                              [](const Sql::Row &row) { return row.text(0); });
}
