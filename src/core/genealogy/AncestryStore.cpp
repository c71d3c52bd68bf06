#include "core/genealogy/AncestryStore.h"

#include "core/common/Sql.h"

#include <QHash>
#include <QSet>

namespace {
const QString kUndefined = QStringLiteral("Indefini");
const QString kNoResult = QStringLiteral("Aucun résultat de descendance pour cette fiche ");
const QString kSeveralRecords = QStringLiteral("Plus d'un enregistrement");
const QString kSeveralParentLinks = QStringLiteral(" plus que 1 en parents");

// A record's identity as a position shows it.
Pedigree::Position position(qint64 refFiche, const QVariant &ring, const QVariant &variety, const QVariant &year,
                            const QVariant &strain)
{
    Pedigree::Position p;
    p.refFiche = refFiche;
    p.ring = ring.toString();
    p.variety = variety.toString().isEmpty() ? kUndefined : variety.toString();
    p.birthYear = year.isNull() || year.toString().isEmpty() ? kUndefined : year.toString();
    p.strain = strain.toString();
    return p;
}

// One parent as the parent query returns it: key, identity, and how many records share its ring.
struct Parent
{
    qint64 refFiche = 0;
    QVariant ring, variety, year, strain;
    int sameRing = 0;
};

struct ParentLink
{
    Parent male, female;
};
} // namespace

Pedigree AncestryStore::tree(const QString &ring, int generations) const
{
    Pedigree tree(generations);
    const int lastGeneration = (1 << (generations - 1)) - 1; // first position of the last generation
    const auto found = Sql::rows<Pedigree::Position>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refFiche, numeroBague, variete, anneeNaissance, souche FROM Identites "
                                "WHERE numeroBague = ? ORDER BY refFiche"),
                 {ring}),
        [](const Sql::Row &r) { return position(r.key(0), r.value(1), r.value(2), r.value(3), r.value(4)); });
    if (found.size() != 1) {
        if (found.size() > 1)
            tree.messages << kSeveralRecords;
        tree.messages << kNoResult;
        return tree;
    }
    tree.positions[0] = found.first();

    // The records on the way from a position down to position 0: a parent among them is a loop.
    auto below = [&tree](int k) {
        QSet<qint64> keys;
        for (int i = k;; i = (i - 1) / 2) {
            keys << tree.positions[i].refFiche;
            if (i == 0)
                break;
        }
        return keys;
    };

    for (int first = 0; first < lastGeneration; first = 2 * first + 1) {
        const int last = 2 * first;
        QVariantList children;
        for (int k = first; k <= last; ++k)
            if (tree.positions[k].filled() && !tree.positions[k].repeat)
                children << tree.positions[k].refFiche;
        if (children.isEmpty())
            break;
        const QString parentColumns =
            QStringLiteral("%1.refFiche, %1.numeroBague, %1.variete, %1.anneeNaissance, %1.souche, "
                           "(SELECT COUNT(*) FROM Identites s WHERE s.numeroBague = %1.numeroBague)");
        QSqlQuery query =
            Sql::run(m_db,
                     QStringLiteral("SELECT ep.refFicheEnfant, ") + parentColumns.arg(QStringLiteral("m")) +
                         QStringLiteral(", ") + parentColumns.arg(QStringLiteral("f")) +
                         QStringLiteral(" FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                        "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                        "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                        "WHERE ep.refFicheEnfant IN (") +
                         Sql::placeholders(children.size()) + QStringLiteral(") ORDER BY ep.refEnfantParent"),
                     children);
        QHash<qint64, QList<ParentLink>> links;
        while (query.next()) {
            auto parent = [&query](int at) {
                return Parent{query.value(at).toLongLong(), query.value(at + 1), query.value(at + 2),
                              query.value(at + 3),          query.value(at + 4), query.value(at + 5).toInt()};
            };
            links[query.value(0).toLongLong()] << ParentLink{parent(1), parent(7)};
        }
        Sql::checkEnd(query);

        for (int k = first; k <= last; ++k) {
            const Pedigree::Position &child = tree.positions[k];
            if (!child.filled() || child.repeat)
                continue;
            const QList<ParentLink> childLinks = links.value(child.refFiche);
            if (childLinks.size() > 1) {
                tree.messages << kSeveralParentLinks;
                continue;
            }
            if (childLinks.isEmpty())
                continue;
            const QSet<qint64> line = below(k);
            const std::pair<const Parent &, int> parents[] = {{childLinks[0].male, 2 * k + 1},
                                                              {childLinks[0].female, 2 * k + 2}};
            for (const auto &[parent, at] : parents) {
                if (parent.refFiche == 0 || parent.ring.isNull())
                    continue; // no such record: the position stays empty
                if (parent.sameRing > 1) {
                    tree.messages << kSeveralRecords;
                    continue;
                }
                tree.positions[at] = position(parent.refFiche, parent.ring, parent.variety, parent.year, parent.strain);
                tree.positions[at].repeat = line.contains(parent.refFiche);
            }
        }
    }

    if (generations != Pedigree::kGenerations)
        return tree;
    // The hands: great-grandparents with exactly one parent link of their own.
    QVariantList greatGrandparents;
    for (int k = Pedigree::kFirstGreatGrandparent; k < Pedigree::kPositions; ++k)
        if (tree.positions[k].filled() && !tree.positions[k].repeat)
            greatGrandparents << tree.positions[k].refFiche;
    if (!greatGrandparents.isEmpty()) {
        QSqlQuery query =
            Sql::run(m_db,
                     QStringLiteral("SELECT ep.refFicheEnfant, COUNT(*) FROM EnfantsParents ep "
                                    "INNER JOIN Couples c ON c.refCouple = ep.refCouple WHERE ep.refFicheEnfant IN (") +
                         Sql::placeholders(greatGrandparents.size()) + QStringLiteral(") GROUP BY ep.refFicheEnfant"),
                     greatGrandparents);
        QSet<qint64> withParents;
        while (query.next())
            if (query.value(1).toInt() == 1)
                withParents << query.value(0).toLongLong();
        Sql::checkEnd(query);
        for (int j = 0; j < 8; ++j) {
            const Pedigree::Position &p = tree.positions[Pedigree::kFirstGreatGrandparent + j];
            tree.further[j] = p.filled() && !p.repeat && withParents.contains(p.refFiche);
        }
    }
    return tree;
}
