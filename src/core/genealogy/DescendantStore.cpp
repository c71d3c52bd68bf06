/*
 * Reads one generation of descendants of a ring number: the matings where a record with that ring
 * is the male or the female, and the products linked to each mating. matings and productsOfMatings
 * share the kMatingsOf clause, so the product query covers exactly the matings that the mating
 * query lists. Both bind the ring twice, once for each side of the union. Rows come back as plain
 * value lists whose order matches the header lists and the column enums.
 */
#include "core/genealogy/DescendantStore.h"

#include "core/common/Sql.h"

namespace {
// The record's matings: through the couples where it is the male or the female, each side
// reached through its own index. The couples are gathered first (a union, not an OR of the two
// sides): told an OR, a server expects thousands of couples and reads every record to join them.
const QString kMatingsOf =
    QStringLiteral(" FROM Couples c INNER JOIN Identites m ON m.refFiche = c.refMale "
                   "INNER JOIN Identites f ON f.refFiche = c.refFemelle "
                   "INNER JOIN DetailAccouplements d ON d.refCouple = c.refCouple "
                   "INNER JOIN Volieres v ON v.refVoliere = d.refVoliere "
                   "WHERE c.refCouple IN ("
                   "SELECT refCouple FROM Couples WHERE refMale IN (SELECT refFiche FROM Identites WHERE numeroBague = ?) "
                   "UNION SELECT refCouple FROM Couples "
                   "WHERE refFemelle IN (SELECT refFiche FROM Identites WHERE numeroBague = ?))");

// Copies the first count columns in select order, so the list's indices match MatingColumn or
// ProductColumn.
QVariantList values(const Sql::Row &row, int count)
{
    QVariantList result;
    for (int c = 0; c < count; ++c)
        result << row.value(c);
    return result;
}
} // namespace

QStringList DescendantStore::matingHeaders()
{
    // Each name must stay at the index that its column has in the select of matings() and in
    // MatingColumn.
    return {QStringLiteral("refCouple"),    QStringLiteral("refLiaisonCouple"), QStringLiteral("bagueMale"),
            QStringLiteral("bagueFemelle"), QStringLiteral("jourAccouplement"), QStringLiteral("moisAccouplement"),
            QStringLiteral("Annee"),        QStringLiteral("nomVoliere"),       QStringLiteral("numeroCase")};
}

QStringList DescendantStore::productHeaders()
{
    return {QStringLiteral("refDetailAccouplement"),
            QStringLiteral("numeroBague"),
            QStringLiteral("sexe"),
            QStringLiteral("variete"),
            QStringLiteral("anneeNaissance"),
            QStringLiteral("souche")};
}

QList<QVariantList> DescendantStore::matings(const QString &ring) const
{
    // The inner joins drop a mating whose male, female, detail or aviary row is missing. The
    // result is ordered by mating key.
    return Sql::rows<QVariantList>(
        Sql::run(m_db,
                 QStringLiteral("SELECT c.refCouple, d.refLiaisonCouple, m.numeroBague, f.numeroBague, "
                                "d.jourAccouplement, d.moisAccouplement, d.Annee, v.nomVoliere, d.numeroCase") +
                     kMatingsOf + QStringLiteral(" ORDER BY d.refLiaisonCouple"),
                 {ring, ring}),
        [](const Sql::Row &r) { return values(r, 9); });
}

QList<QVariantList> DescendantStore::products(qint64 refLiaisonCouple) const
{
    // Joining DetailAccouplements drops products whose mating detail row no longer exists.
    return Sql::rows<QVariantList>(
        Sql::run(m_db,
                 QStringLiteral("SELECT ep.refDetailAccouplement, i.numeroBague, i.sexe, i.variete, "
                                "i.anneeNaissance, i.souche FROM EnfantsParents ep "
                                "INNER JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                "INNER JOIN DetailAccouplements d ON d.refLiaisonCouple = ep.refDetailAccouplement "
                                "WHERE ep.refDetailAccouplement = ? ORDER BY ep.refEnfantParent"),
                 {refLiaisonCouple}),
        [](const Sql::Row &r) { return values(r, 6); });
}

QList<std::pair<qint64, QVariantList>> DescendantStore::productsOfMatings(const QString &ring) const
{
    // Products of a mating that matings() leaves out are left out too. Sorting by mating key, then
    // by link key, keeps each mating's products in product order when they are grouped.
    return Sql::rows<std::pair<qint64, QVariantList>>(
        Sql::run(m_db,
                 QStringLiteral("SELECT ep.refDetailAccouplement, i.numeroBague, i.sexe, i.variete, "
                                "i.anneeNaissance, i.souche FROM EnfantsParents ep "
                                "INNER JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                "WHERE ep.refDetailAccouplement IN (SELECT d.refLiaisonCouple") +
                     kMatingsOf + QStringLiteral(") ORDER BY ep.refDetailAccouplement, ep.refEnfantParent"),
                 {ring, ring}),
        [](const Sql::Row &r) {
            // The mating key is the pair's first value. The whole row, with that key still at
            // index 0, is the second.
            return std::pair{r.key(0), values(r, 6)};
        });
}

std::optional<DescendantStore::Partner> DescendantStore::partner(const QString &ring) const
{
    const auto found = Sql::rows<Partner>(
        Sql::run(m_db,
                 QStringLiteral("SELECT numeroBague, variete, jourNaissance, moisNaissance, anneeNaissance, souche "
                                "FROM Identites WHERE numeroBague = ? ORDER BY refFiche"),
                 {ring}),
        [](const Sql::Row &r) { return Partner{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)}; });
    // Several records with the ring are not refused: the one with the lowest refFiche is returned.
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}
