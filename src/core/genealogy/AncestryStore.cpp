/*
 * Builds the pedigree tree of one ring number and, when asked, the record's coefficient of
 * inbreeding from the same reading of its ancestry. The tree's positions are numbered as a heap:
 * the parents of position k sit at 2k+1 and 2k+2. It is filled one generation at a time. A parent
 * already on the line down to position 0 is marked as a repeat and is not expanded further.
 */
#include "core/genealogy/AncestryStore.h"

#include "core/common/Sql.h"
#include "core/genealogy/AncestryReading.h"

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

} // namespace

Pedigree AncestryStore::tree(const QString &ring, int generations) const
{
    return read(ring, generations, 0).tree;
}

AncestryStore::TreeAndInbreeding AncestryStore::treeAndInbreeding(const QString &ring, int generations,
                                                                  int inbreedingGenerations) const
{
    // Asking for a coefficient always reads at least one generation, so zero or less still yields
    // one; tree() passes 0 and gets none.
    return read(ring, generations, std::max(inbreedingGenerations, 1));
}

AncestryStore::TreeAndInbreeding AncestryStore::read(const QString &ring, int generations,
                                                     int inbreedingGenerations) const
{
    TreeAndInbreeding result{Pedigree(generations), std::nullopt};
    Pedigree &tree = result.tree;
    // With 4 generations this is (1 << 3) - 1 = 7. Positions 0 to 6 are expanded, and their
    // parents fill positions 1 to 14.
    const int lastGeneration = (1 << (generations - 1)) - 1; // first position of the last generation
    const auto found = Sql::rows<Pedigree::Position>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refFiche, numeroBague, variete, anneeNaissance, souche FROM Identites "
                                "WHERE numeroBague = ? ORDER BY refFiche"),
                 {ring}),
        [](const Sql::Row &r) { return position(r.key(0), r.value(1), r.value(2), r.value(3), r.value(4)); });
    // If no record or several records have the ring, the tree stays empty apart from its messages.
    // Several also adds its own message before the no-result one.
    if (found.size() != 1) {
        if (found.size() > 1)
            tree.messages << kSeveralRecords;
        tree.messages << kNoResult;
        return result;
    }
    tree.positions[0] = found.first();

    // The parents of the tree's generations with what it shows of them; then, for the hands of
    // a four-generation tree, the links of the great-grandparents; and as many generations as
    // the coefficient needs, keys only.
    const bool hands = generations == Pedigree::kGenerations;
    const int shown = generations - 1;
    // For a 4-generation tree with a coefficient over 6 generations, max(4, 6) = 6 generations are
    // read, the first 3 with identities. Without a coefficient, the hands need 4.
    const AncestryReading ancestry(m_db, {tree.positions[0].refFiche},
                                   std::max(hands ? shown + 1 : shown, inbreedingGenerations), shown);

    // The records on the way from a position down to position 0: a parent among them is a loop.
    auto below = [&tree](int k) {
        QSet<qint64> keys;
        // (i - 1) / 2 steps to the child position: from 11 it visits 11, 5, 2, 0.
        for (int i = k;; i = (i - 1) / 2) {
            keys << tree.positions[i].refFiche;
            if (i == 0)
                break;
        }
        return keys;
    };

    // first takes the values 0, 1, 3, ... and last = 2 * first ends the same generation. The loop
    // stops before the last generation, which has no room for parents.
    for (int first = 0; first < lastGeneration; first = 2 * first + 1) {
        const int last = 2 * first;
        for (int k = first; k <= last; ++k) {
            const Pedigree::Position &child = tree.positions[k];
            // A repeat is not expanded, so a loop in the records cannot refill the tree with the
            // same ancestors.
            if (!child.filled() || child.repeat)
                continue;
            const QList<AncestryReading::Link> childLinks = ancestry.linksOf(child.refFiche);
            if (childLinks.size() > 1) {
                tree.messages << kSeveralParentLinks;
                continue;
            }
            if (childLinks.isEmpty())
                continue;
            const QSet<qint64> line = below(k);
            const std::pair<const AncestryReading::Parent &, int> parents[] = {{childLinks[0].male, 2 * k + 1},
                                                                               {childLinks[0].female, 2 * k + 2}};
            for (const auto &[parent, at] : parents) {
                // A parent key zeroed by the reading, or a join that found no identity, leaves the
                // position empty.
                if (parent.refFiche == 0 || parent.ring.isNull())
                    continue; // no such record: the position stays empty
                // sameRing counts the records sharing the parent's ring number; more than one
                // leaves the position empty, as for the root.
                if (parent.sameRing > 1) {
                    tree.messages << kSeveralRecords;
                    continue;
                }
                tree.positions[at] = position(parent.refFiche, parent.ring, parent.variety, parent.year, parent.strain);
                tree.positions[at].repeat = line.contains(parent.refFiche);
            }
        }
    }

    // The hands: great-grandparents with exactly one parent link of their own.
    if (hands)
        for (int j = 0; j < 8; ++j) {
            const Pedigree::Position &p = tree.positions[Pedigree::kFirstGreatGrandparent + j];
            // A hand shows only beside a filled, non-repeated great-grandparent that has exactly
            // one link of its own in the reading.
            tree.further[j] = p.filled() && !p.repeat && ancestry.linksOf(p.refFiche).size() == 1;
        }
    if (inbreedingGenerations > 0) {
        const qint64 bird = tree.positions[0].refFiche;
        result.inbreeding =
            InbreedingStore(m_db).ofRecord(bird, ancestry.parents(inbreedingGenerations), inbreedingGenerations);
    }
    return result;
}
