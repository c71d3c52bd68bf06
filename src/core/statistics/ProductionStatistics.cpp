/*
 * Reads couples and their products from the breeding tables. couple finds a pair by the two ring
 * numbers by joining Couples to Identites twice. products lists the children linked through
 * EnfantsParents to a couple, a male or a female, each with its characteristic values from
 * Liaisons. Both run one bound query through Sql::run and turn each row into a value with a row
 * reader; bird is shared so the two birds of a couple are read the same way.
 */
#include "core/statistics/ProductionStatistics.h"

#include "core/common/Sql.h"

namespace {

// Reads the seven columns of one bird from `first` on, in the order the couple query selects them:
// key, ring, variety, birth day, month, year, strain. The male starts at column 1 and the female
// at column 8.
Record bird(const Sql::Row &row, int first)
{
    Record r;
    r.refFiche = row.key(first);
    r.numeroBague = row.text(first + 1);
    r.variete = row.text(first + 2);
    r.jourNaissance = row.optionalNumber(first + 3);
    r.moisNaissance = row.optionalNumber(first + 4);
    r.anneeNaissance = row.optionalNumber(first + 5);
    r.souche = row.text(first + 6);
    return r;
}

} // namespace

std::optional<ProductionStatistics::Couple> ProductionStatistics::couple(const QString &maleRing,
                                                                         const QString &femaleRing) const
{
    // The inner joins drop any couple one of whose birds has no Identites row. Among the remaining
    // couples the lowest refCouple wins, and LIMIT 1 keeps the list to at most one element.
    const QList<Couple> found = Sql::rows<Couple>(
        Sql::run(m_db,
                 QStringLiteral("SELECT Couples.refCouple, "
                                "IdMale.refFiche, IdMale.numeroBague, IdMale.variete, IdMale.jourNaissance, "
                                "IdMale.moisNaissance, IdMale.anneeNaissance, IdMale.souche, "
                                "IdFemelle.refFiche, IdFemelle.numeroBague, IdFemelle.variete, "
                                "IdFemelle.jourNaissance, IdFemelle.moisNaissance, IdFemelle.anneeNaissance, "
                                "IdFemelle.souche "
                                "FROM Couples JOIN Identites AS IdMale ON IdMale.refFiche = Couples.refMale "
                                "JOIN Identites AS IdFemelle ON IdFemelle.refFiche = Couples.refFemelle "
                                "WHERE IdMale.numeroBague = ? AND IdFemelle.numeroBague = ? "
                                "ORDER BY Couples.refCouple LIMIT 1"),
                 {maleRing, femaleRing}),
        [](const Sql::Row &row) {
            return Couple{row.key(0), bird(row, 1), bird(row, 8)};
        });
    return found.isEmpty() ? std::nullopt : std::optional<Couple>(found.first());
}

QList<FoundRecord> ProductionStatistics::products(Scope scope, qint64 refMale, qint64 refFemelle) const
{
    // Columns 0 to 4 are the child's key, ring, sex, variety and its Liaisons key; the loop adds
    // Car1..Car13 as columns 5 to 17.
    QString columns = QStringLiteral("SELECT Identites.refFiche, Identites.numeroBague, Identites.sexe, "
                                     "Identites.variete, Liaisons.refLiaison");
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    QString where;
    QVariantList values;
    // Only the parameters the scope names are bound. Male ignores refFemelle and so gathers the
    // products of every couple with that male, and Female ignores refMale in the same way.
    switch (scope) {
    case Scope::Couple:
        where = QStringLiteral(" WHERE Couples.refMale = ? AND Couples.refFemelle = ?");
        values = {refMale, refFemelle};
        break;
    case Scope::Male:
        where = QStringLiteral(" WHERE Couples.refMale = ?");
        values = {refMale};
        break;
    case Scope::Female:
        where = QStringLiteral(" WHERE Couples.refFemelle = ?");
        values = {refFemelle};
        break;
    }
    return Sql::rows<FoundRecord>(
        Sql::run(m_db,
                 columns +
                     QStringLiteral(" FROM Couples JOIN EnfantsParents ON Couples.refCouple = EnfantsParents.refCouple "
                                    "JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                                    "LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison") +
                     where + QStringLiteral(" ORDER BY EnfantsParents.refEnfantParent"),
                 values),
        [](const Sql::Row &row) {
            FoundRecord f;
            f.record.refFiche = row.key(0);
            f.record.numeroBague = row.text(1);
            f.record.sexe = row.text(2);
            f.record.variete = row.text(3);
            // The LEFT JOIN leaves the Liaisons columns null for a child with no values row, and a
            // null refLiaison marks that case.
            f.values.hasRow = !row.value(4).isNull();
            for (int i = 0; i < 13; ++i)
                f.values.values[i] = row.text(5 + i);
            return f;
        });
}
