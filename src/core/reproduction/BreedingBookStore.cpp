/*
 * Reads the breeding book from the SQL tables. It gives the matings of an aviary and year
 * (DetailAccouplements joined to Couples and to both parents' Identites rows), the layings still
 * awaiting hatching confirmation, the products linked through EnfantsParents, and a couple found
 * by its parents' ring numbers. Each method runs one parameterized query through Sql::run, and
 * Sql::rows turns each row into a struct by column position. The year is bound as the text the
 * caller gives, and box bounds, when given, limit a read to one page of boxes.
 */
#include "core/reproduction/BreedingBookStore.h"

#include "core/common/Sql.h"

namespace {
QString yearBefore(const QString &year)
{
    // Used to reach the previous season's layings. Text that is not a number reads as 0, so "abc"
    // yields "-1".
    return QString::number(year.trimmed().toInt() - 1);
}
} // namespace

QList<BreedingBookStore::Mating> BreedingBookStore::matings(qint64 refVoliere, const QString &year) const
{
    // The inner joins leave out matings whose couple or either parent record no longer exists.
    // Results come in refLiaisonCouple order, which AviaryDiagram keeps within a box through its
    // stable sort.
    return Sql::rows<Mating>(
        Sql::run(m_db,
                 QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple, Couples.refCouple, "
                                "DetailAccouplements.numeroCase, TableMale.numeroBague, TableMale.variete, "
                                "TableFemelle.numeroBague, TableFemelle.variete, TableMale.anneeNaissance, "
                                "TableFemelle.anneeNaissance "
                                "FROM DetailAccouplements "
                                "INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                                "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                                "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                                "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ? "
                                "ORDER BY DetailAccouplements.refLiaisonCouple"),
                 {refVoliere, year}),
        [](const Sql::Row &row) {
            Mating m;
            // Column indexes must follow the SELECT list; changing one without the other swaps
            // fields.
            m.refLiaisonCouple = row.key(0);
            m.refCouple = row.key(1);
            m.numeroCase = row.number(2);
            m.maleRing = row.text(3);
            m.maleVariety = row.text(4);
            m.femaleRing = row.text(5);
            m.femaleVariety = row.text(6);
            m.maleBirthYear = row.optionalNumber(7);
            m.femaleBirthYear = row.optionalNumber(8);
            return m;
        });
}

QList<BreedingBookStore::PendingLaying> BreedingBookStore::pendingLayings(qint64 refVoliere, const QString &year,
                                                                          int firstBox, int lastBox) const
{
    // Searches both the given year and the year before, returning only layings with
    // ConfirmationEclosion = 0, in refPonte order.
    return Sql::rows<PendingLaying>(
        Sql::run(
            m_db,
            QStringLiteral("SELECT Pontes.refPonte, DetailAccouplements.numeroCase, Pontes.datePonte "
                           "FROM DetailAccouplements "
                           "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                           "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee IN (?, ?) "
                           "AND DetailAccouplements.numeroCase BETWEEN ? AND ? "
                           "AND Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.refPonte"),
            {refVoliere, year, yearBefore(year), firstBox, lastBox}),
        [](const Sql::Row &row) {
            // A date that is not ISO text gives an invalid QDate, which BreedingBookSheet skips.
            return PendingLaying{row.key(0), row.number(1), QDate::fromString(row.text(2), Qt::ISODate)};
        });
}

namespace {
// boxFilter is appended as SQL text, so values must hold one bound value per placeholder in order:
// aviary and year first, then any values the filter adds.
QList<BreedingBookStore::Product> readProducts(const QSqlDatabase &db, const QString &boxFilter,
                                               const QVariantList &values)
{
    return Sql::rows<BreedingBookStore::Product>(
        Sql::run(db,
                 QStringLiteral("SELECT EnfantsParents.refDetailAccouplement, EnfantsParents.refCouple, "
                                "DetailAccouplements.numeroCase, Identites.numeroBague, Identites.variete, "
                                "Identites.sexe, Identites.moisNaissance "
                                "FROM DetailAccouplements "
                                "INNER JOIN EnfantsParents "
                                "ON DetailAccouplements.refLiaisonCouple = EnfantsParents.refDetailAccouplement "
                                "INNER JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                                "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ? ") +
                     boxFilter + QStringLiteral(" ORDER BY EnfantsParents.refEnfantParent"),
                 values),
        [](const Sql::Row &row) {
            BreedingBookStore::Product p;
            p.refDetailAccouplement = row.key(0);
            p.refCouple = row.key(1);
            // This box number is what BreedingBookSheet uses to find the product's row, while
            // refCouple selects which couple's cells show it.
            p.numeroCase = row.number(2);
            p.ring = row.text(3);
            p.variety = row.text(4);
            p.sex = row.text(5);
            // The birth month stays optional; products without one are not placed in a month cell.
            p.birthMonth = row.optionalNumber(6);
            return p;
        });
}
} // namespace

QList<BreedingBookStore::Product> BreedingBookStore::products(qint64 refVoliere, const QString &year, int firstBox,
                                                              int lastBox) const
{
    // Page variant: BETWEEN includes both ends, so boxes 6 to 10 give five boxes.
    return readProducts(m_db, QStringLiteral("AND DetailAccouplements.numeroCase BETWEEN ? AND ?"),
                        {refVoliere, year, firstBox, lastBox});
}

QList<BreedingBookStore::Product> BreedingBookStore::products(qint64 refVoliere, const QString &year) const
{
    // Whole-aviary variant, as AviaryDiagram reads it, with no box filter and so only two bound
    // values.
    return readProducts(m_db, QString(), {refVoliere, year});
}

qint64 BreedingBookStore::TrouveRefCouple(const QString &maleRing, const QString &femaleRing) const
{
    // ORDER BY refCouple with LIMIT 1 returns the lowest key when the same two parents form
    // several couples. Ring numbers are bound as given, without RingNumber::normalized, so blanks
    // typed around a number must be removed before the call.
    return Sql::scalar(
               m_db,
               QStringLiteral("SELECT Couples.refCouple FROM Couples "
                              "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                              "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                              "WHERE TableMale.numeroBague = ? AND TableFemelle.numeroBague = ? "
                              "ORDER BY Couples.refCouple LIMIT 1"),
               {maleRing, femaleRing})
        .toLongLong();
}
