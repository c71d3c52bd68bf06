#include "reproduction/CoupleStore.h"

#include "common/BreedingEvents.h"
#include "common/Sql.h"

namespace {
qint64 firstKey(const Sql::Row &row)
{
    return row.key(0);
}
} // namespace

QList<qint64> CoupleStore::couplesOf(qint64 male, qint64 female) const
{
    return Sql::rows<qint64>(
        Sql::run(
            m_db,
            QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? AND refFemelle = ? ORDER BY refCouple"),
            {male, female}),
        firstKey);
}

QList<qint64> CoupleStore::couplesOfRecord(qint64 refFiche) const
{
    return Sql::rows<qint64>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? OR refFemelle = ? ORDER BY refCouple"),
                 {refFiche, refFiche}),
        firstKey);
}

void CoupleStore::deleteCouples(const QList<qint64> &refCouples)
{
    Sql::transaction(m_db, [&] {
        for (const qint64 ref : refCouples)
            Sql::run(m_db, QStringLiteral("DELETE FROM Couples WHERE refCouple = ?"), {ref});
    });
    if (m_events)
        emit m_events->couplesChanged();
}

QList<CoupleStore::Mating> CoupleStore::matings(qint64 refCouple, const std::optional<QString> &year) const
{
    QString statement = QStringLiteral(
        "SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.refCouple, "
        "DetailAccouplements.jourAccouplement, DetailAccouplements.moisAccouplement, DetailAccouplements.Annee, "
        "Volieres.nomVoliere, DetailAccouplements.numeroCase "
        "FROM Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere "
        "WHERE DetailAccouplements.refCouple = ?");
    QVariantList values{refCouple};
    if (year) {
        statement += QStringLiteral(" AND DetailAccouplements.Annee = ?");
        values << *year;
    }
    statement += QStringLiteral(" ORDER BY DetailAccouplements.refLiaisonCouple");

    return Sql::rows<Mating>(Sql::run(m_db, statement, values), [](const Sql::Row &row) {
        Mating m;
        m.refLiaisonCouple = row.key(0);
        m.refCouple = row.key(1);
        m.jourAccouplement = row.number(2);
        m.moisAccouplement = row.number(3);
        m.annee = row.text(4);
        m.nomVoliere = row.text(5);
        m.numeroCase = row.number(6);
        return m;
    });
}

QList<qint64> CoupleStore::matingKeys(qint64 refCouple, const QString &year) const
{
    return Sql::rows<qint64>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refLiaisonCouple FROM DetailAccouplements WHERE refCouple = ? "
                                "AND Annee = ? ORDER BY refLiaisonCouple"),
                 {refCouple, year}),
        firstKey);
}
