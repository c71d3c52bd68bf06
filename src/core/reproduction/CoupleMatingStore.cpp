/*
 * Reads one couple's matings with their aviary names, building the statement with an optional year
 * filter and copying each row into a Mating in key order.
 */
#include "CoupleMatingStore.h"

#include "Sql.h"

QList<CoupleMatingStore::Mating> CoupleMatingStore::matings(qint64 refCouple, const std::optional<QString> &year) const
{
    // The inner join with Volieres leaves out any mating whose aviary row no longer exists.
    QString statement = QStringLiteral(
        "SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.refCouple, "
        "DetailAccouplements.jourAccouplement, DetailAccouplements.moisAccouplement, DetailAccouplements.Annee, "
        "Volieres.nomVoliere, DetailAccouplements.numeroCase "
        "FROM Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere "
        "WHERE DetailAccouplements.refCouple = ?");
    // The values must follow the placeholders' order: the couple first, then the year when one is
    // given.
    QVariantList values{refCouple};
    if (year) {
        statement += QStringLiteral(" AND DetailAccouplements.Annee = ?");
        values << *year;
    }
    statement += QStringLiteral(" ORDER BY DetailAccouplements.refLiaisonCouple");

    QSqlQuery q = Sql::run(m_db, statement, values);
    QList<Mating> result;
    // Column positions follow the SELECT list, so a change to one must be made in the other.
    while (q.next()) {
        Mating m;
        m.refLiaisonCouple = q.value(0).toLongLong();
        m.refCouple = q.value(1).toLongLong();
        m.jourAccouplement = q.value(2).toInt();
        m.moisAccouplement = q.value(3).toInt();
        m.annee = q.value(4).toString();
        m.nomVoliere = q.value(5).toString();
        m.numeroCase = q.value(6).toInt();
        result << m;
    }
    return result;
}
