/*
 * Checks the whole breeding database for pedigree problems and turns them into a printable report.
 * run first reads every record's birth date, ring presence and sex, because the link check needs
 * them to flag parents born after their product. It then reads all product links with their faults
 * and the couples, and reads the ring numbers of every record a problem will name in one query.
 * Problems are appended kind by kind (loops, several parent links, late parents, wrong sex,
 * dangling references, shared rings), each kind sorted by ring on its own. report lays the list
 * out in three columns.
 */
#include "core/genealogy/PedigreeChecks.h"

#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/printing/ReportLayouts.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {
// Only what both births give is compared: the year, then the month when both have one, then
// the day (0: not given).
template <class Birth> bool bornAfter(const Birth &parent, const Birth &child)
{
    // An unknown year on either side never counts as after; different years decide. A parent of
    // 2021 and a child of 2020 give true; a parent year of 0 gives false, whatever the rest.
    if (parent.year == 0 || child.year == 0 || parent.year != child.year)
        return parent.year != 0 && child.year != 0 && parent.year > child.year;
    // With equal years, the month decides when both give one. An unknown month ends the comparison
    // with false, so 2020 without a month is never after 2020-05-10.
    if (parent.month == 0 || child.month == 0 || parent.month != child.month)
        return parent.month != 0 && child.month != 0 && parent.month > child.month;
    // With the same year and month, only known days can say after.
    return parent.day != 0 && child.day != 0 && parent.day > child.day;
}

void sortByRing(QList<PedigreeProblem> &problems, qsizetype from)
{
    // Sorts only the part from `from` on, so kinds already done keep their place. The sort is
    // stable, so a record's problems of one kind keep the order they were written in, a father
    // before a mother.
    std::stable_sort(problems.begin() + from, problems.end(), [](const PedigreeProblem &l, const PedigreeProblem &r) {
        return l.ring != r.ring ? l.ring < r.ring : l.refFiche < r.refFiche;
    });
}
} // namespace

QList<PedigreeProblem> PedigreeChecks::run() const
{
    // Read before the links, which use the births to flag late parents.
    const QHash<qint64, Bird> bird = birds();
    const QList<Link> all = links(bird);
    const QList<qint64> loop = ownAncestors(all);
    QHash<qint64, int> linkCount;
    linkCount.reserve(all.size());
    QList<Link> faulty; // in the order the links were written
    for (const Link &link : all) {
        // Counts every link of each product, faulty or not; more than one means several parent
        // links.
        ++linkCount[link.child];
        if (link.faults)
            faulty << link;
    }
    // Sorted by link key, so faulty links give their problems in a fixed order before the ring
    // sort.
    std::sort(faulty.begin(), faulty.end(), [](const Link &l, const Link &r) { return l.key < r.key; });
    // Couples of a bird that is not there or recorded with the other sex; a male's by female.
    QList<std::pair<qint64, qint64>> wrongCouples;
    for (const auto &[male, female] : couples()) {
        const auto m = bird.constFind(male), f = bird.constFind(female);
        // Flags a missing side or a side recorded with the other sex. A record with no sex or
        // another sex sets neither flag and passes.
        if (m == bird.cend() || f == bird.cend() || m->female || f->male)
            wrongCouples.append({male, female});
    }
    // A copy in female-key order, so after the stable ring sort, several problems of one male
    // follow their females' keys.
    QList<std::pair<qint64, qint64>> byFemale = wrongCouples;
    std::stable_sort(byFemale.begin(), byFemale.end(), [](const auto &l, const auto &r) { return l.second < r.second; });

    // The records the problems name, read at once for their ring numbers.
    QList<qint64> named = loop;
    // Keys may repeat here; the IN list of rings() still yields one row per record.
    for (auto it = linkCount.cbegin(); it != linkCount.cend(); ++it)
        if (it.value() > 1)
            named << it.key();
    for (const Link &link : std::as_const(faulty))
        named << link.child << link.male << link.female;
    for (const auto &[male, female] : std::as_const(wrongCouples))
        named << male << female;
    // A key with no record gets no entry, so its ring shows empty.
    const QHash<qint64, QString> ring = rings(named);

    // Each kind in turn, sorted by ring number.
    QList<PedigreeProblem> problems;
    qsizetype from = 0;
    // Sorts the problems added since the last call and moves the start past them.
    const auto kindDone = [&problems, &from] {
        sortByRing(problems, from);
        from = problems.size();
    };
    for (qint64 b : loop)
        problems << PedigreeProblem{b, ring.value(b), QStringLiteral("Enregistré comme son propre ancêtre")};
    kindDone();
    for (auto it = linkCount.cbegin(); it != linkCount.cend(); ++it)
        if (it.value() > 1)
            problems << PedigreeProblem{it.key(), ring.value(it.key()),
                                        QStringLiteral("A %1 liens de parents au lieu d'un seul").arg(it.value())};
    kindDone();
    // A link can carry both faults, which gives two problems, the father's first.
    for (const Link &link : std::as_const(faulty)) {
        if (link.faults & LateFather)
            problems << PedigreeProblem{link.child, ring.value(link.child),
                                        QStringLiteral("Son père %1 est né après lui").arg(ring.value(link.male))};
        if (link.faults & LateMother)
            problems << PedigreeProblem{link.child, ring.value(link.child),
                                        QStringLiteral("Sa mère %1 est née après lui").arg(ring.value(link.female))};
    }
    kindDone();
    // The male side of a couple is reported here. The female side of the same couple, when also
    // wrong, comes from the next loop, in couple order.
    for (const auto &[male, female] : std::as_const(byFemale))
        if (bird.value(male).female)
            problems << PedigreeProblem{male, ring.value(male),
                                        QStringLiteral("Mâle du couple avec %1, mais sa fiche dit « Femelle »")
                                            .arg(ring.value(female))};
    for (const auto &[male, female] : std::as_const(wrongCouples))
        if (bird.value(female).male)
            problems << PedigreeProblem{female, ring.value(female),
                                        QStringLiteral("Femelle du couple avec %1, mais sa fiche dit « Male »")
                                            .arg(ring.value(male))};
    kindDone();
    // Product links to rows that are not there, or to another couple's mating.
    for (const Link &link : std::as_const(faulty)) {
        // Only the first of these faults is reported for a link; late-parent faults were reported
        // above.
        QString problem;
        if (link.faults & NoRecord)
            problem = QStringLiteral("Lien de produit vers la fiche n° %1, qui n'existe pas").arg(link.child);
        else if (link.faults & NoCouple)
            problem = QStringLiteral("Lien de produit vers le couple n° %1, qui n'existe pas").arg(link.number);
        else if (link.faults & NoMating)
            problem = QStringLiteral("Lien de produit vers l'accouplement n° %1, qui n'existe pas").arg(link.number);
        else if (link.faults & OtherCouple)
            problem = QStringLiteral("Lien de produit vers l'accouplement n° %1, qui est celui d'un autre couple")
                          .arg(link.number);
        if (!problem.isEmpty())
            problems << PedigreeProblem{link.child, ring.value(link.child), problem};
    }
    // A missing male is reported under the female's key and ring, and a missing female under the
    // male's.
    for (const auto &[male, female] : std::as_const(wrongCouples))
        if (!bird.contains(male))
            problems << PedigreeProblem{
                female, ring.value(female),
                QStringLiteral("Accouplée avec le mâle n° %1, dont la fiche n'existe pas").arg(male)};
    for (const auto &[male, female] : std::as_const(wrongCouples))
        if (!bird.contains(female))
            problems << PedigreeProblem{
                male, ring.value(male),
                QStringLiteral("Accouplé avec la femelle n° %1, dont la fiche n'existe pas").arg(female)};
    // Appended before kindDone, so these problems, which have no record and an empty ring, sort
    // first among the dangling references.
    orphanMatings(problems);
    kindDone();
    sharedRings(problems);
    kindDone();
    return problems;
}

QHash<qint64, PedigreeChecks::Bird> PedigreeChecks::birds() const
{
    QHash<qint64, Bird> result;
    // The ring is only tested for presence, and the sex is reduced to 1 for "Male", 2 for
    // "Femelle" and 0 for anything else.
    QSqlQuery query = Sql::run(
        m_db, QStringLiteral("SELECT refFiche, anneeNaissance, moisNaissance, jourNaissance, "
                             "CASE WHEN numeroBague IS NULL THEN 0 ELSE 1 END, "
                             "CASE sexe WHEN 'Male' THEN 1 WHEN 'Femelle' THEN 2 ELSE 0 END FROM Identites"));
    while (query.next()) {
        // A sex of 0 leaves both flags false, so such a bird fails no sex test in run. A null
        // year, month or day reads as 0, which bornAfter treats as not given.
        const int sex = query.value(5).toInt();
        result.insert(query.value(0).toLongLong(),
                      Bird{query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(),
                           query.value(4).toInt() != 0, sex == 1, sex == 2});
    }
    Sql::checkEnd(query);
    return result;
}

QList<PedigreeChecks::Link> PedigreeChecks::links(const QHash<qint64, Bird> &birds) const
{
    // Links to a mating that is not there or is another couple's: few, found by the engine.
    QHash<qint64, std::pair<int, qint64>> matings;
    // The first query returns only the links whose mating row is missing or belongs to another
    // couple. The fault bit is written into the SQL as a number, so each row's second column is
    // already NoMating or OtherCouple.
    QSqlQuery query = Sql::run(
        m_db, QStringLiteral("SELECT ep.refEnfantParent, CASE WHEN d.refLiaisonCouple IS NULL THEN %1 ELSE %2 END, "
                             "ep.refDetailAccouplement FROM EnfantsParents ep "
                             "LEFT JOIN DetailAccouplements d ON d.refLiaisonCouple = ep.refDetailAccouplement "
                             "WHERE d.refLiaisonCouple IS NULL OR d.refCouple <> ep.refCouple")
                  .arg(NoMating)
                  .arg(OtherCouple));
    while (query.next())
        matings.insert(query.value(0).toLongLong(), {query.value(1).toInt(), query.value(2).toLongLong()});
    Sql::checkEnd(query);

    QList<Link> result;
    // The second query returns every link with the couple's male and female. When the couple does
    // not exist, the fifth column is 1, the sixth carries the dangling couple number, and the
    // parents read as 0.
    query = Sql::run(m_db, QStringLiteral("SELECT ep.refEnfantParent, ep.refFicheEnfant, c.refMale, c.refFemelle, "
                                          "CASE WHEN c.refCouple IS NULL THEN 1 ELSE 0 END, "
                                          "CASE WHEN c.refCouple IS NULL THEN ep.refCouple END "
                                          "FROM EnfantsParents ep LEFT JOIN Couples c ON c.refCouple = ep.refCouple"));
    while (query.next()) {
        Link link{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                  query.value(3).toLongLong(), 0, 0};
        const bool couple = query.value(4).toInt() == 0;
        // With no couple, number holds the couple's number; otherwise the mating's number may fill
        // it below.
        if (!couple) {
            link.faults |= NoCouple;
            link.number = query.value(5).toLongLong();
        }
        if (const auto mating = matings.constFind(link.key); mating != matings.cend()) {
            link.faults |= mating->first;
            // A missing couple keeps its couple number even when the mating is wrong too.
            if (couple)
                link.number = mating->second;
        }
        const auto child = birds.constFind(link.child);
        // Without the product's record there is no birth to compare; without a couple there are no
        // parents to compare.
        if (child == birds.cend())
            link.faults |= NoRecord;
        else if (couple) {
            // A parent with a record and a ring number, born after its product.
            const auto late = [&birds, &child](qint64 parent) {
                const auto found = birds.constFind(parent);
                // A parent without a record, or without a ring number, is never late.
                return found != birds.cend() && found->ringed && bornAfter(*found, *child);
            };
            if (late(link.male))
                link.faults |= LateFather;
            if (late(link.female))
                link.faults |= LateMother;
        }
        result << link;
    }
    Sql::checkEnd(query);
    return result;
}

QList<std::pair<qint64, qint64>> PedigreeChecks::couples() const
{
    // Ordered by couple key, which fixes the order of couple problems before the ring sort.
    return Sql::rows<std::pair<qint64, qint64>>(
        Sql::run(m_db, QStringLiteral("SELECT refMale, refFemelle FROM Couples ORDER BY refCouple")),
        [](const Sql::Row &r) { return std::pair{r.key(0), r.key(1)}; });
}

QHash<qint64, QString> PedigreeChecks::rings(const QList<qint64> &keys) const
{
    QHash<qint64, QString> result;
    // An empty key list returns at once, without a query.
    if (keys.isEmpty())
        return result;
    const SqlDialect &dialect = SqlDialect::of(m_db);
    // The keys go in as one bound value shaped by the dialect, not written into the text.
    QSqlQuery query = Sql::run(m_db,
                               QStringLiteral("SELECT refFiche, numeroBague FROM Identites WHERE refFiche IN (%1)")
                                   .arg(dialect.keyListSelect()),
                               {dialect.keyListValue(keys)});
    while (query.next())
        result.insert(query.value(0).toLongLong(), query.value(1).toString());
    Sql::checkEnd(query);
    return result;
}

// A bird is its own ancestor when it lies on a cycle of parent links: in a strongly connected
// part of the graph of more than one bird, or its own parent (Kosaraju's two passes over the
// links kept as arrays). Links without their couple give no parents.
QList<qint64> PedigreeChecks::ownAncestors(const QList<Link> &links)
{
    QHash<qint64, int> index;
    index.reserve(links.size());
    std::vector<qint64> keys;
    // Gives each key a dense index on first sight, so the arrays below need no hash.
    auto node = [&](qint64 key) {
        if (const auto found = index.constFind(key); found != index.cend())
            return *found;
        index.insert(key, int(keys.size()));
        keys.push_back(key);
        return int(keys.size() - 1);
    };
    std::vector<std::pair<int, int>> edges; // product, parent
    edges.reserve(size_t(links.size()) * 2);
    QSet<int> ownParent;
    for (const Link &link : links) {
        // Skipped before its parents, which read as 0 here, can become nodes.
        if (link.faults & NoCouple)
            continue;
        const int child = node(link.child);
        for (qint64 key : {link.male, link.female}) {
            const int parent = node(key);
            edges.push_back({child, parent});
            // A bird that is its own parent sits alone in its part, so the size test at the end
            // would miss it.
            if (parent == child)
                ownParent.insert(child);
        }
    }
    const int count = int(keys.size());
    // Each bird's parents (up) and products (down) side by side in one array each.
    std::vector<int> upStart(size_t(count) + 1, 0), downStart(size_t(count) + 1, 0);
    // Counts each bird's edges one place to the right, so the prefix sums below give each bird's
    // start. With three birds and the edges (0, 1) and (0, 2), the counts 0, 2, 0, 0 become the
    // starts 0, 2, 2, 2.
    for (const auto &[child, parent] : edges) {
        ++upStart[size_t(child) + 1];
        ++downStart[size_t(parent) + 1];
    }
    for (int i = 0; i < count; ++i) {
        upStart[size_t(i) + 1] += upStart[size_t(i)];
        downStart[size_t(i) + 1] += downStart[size_t(i)];
    }
    std::vector<int> up(edges.size()), down(edges.size());
    {
        // Copies of the starts, used as write cursors and dropped once the arrays are filled.
        std::vector<int> upAt(upStart.begin(), upStart.end() - 1), downAt(downStart.begin(), downStart.end() - 1);
        for (const auto &[child, parent] : edges) {
            up[size_t(upAt[size_t(child)]++)] = parent;
            down[size_t(downAt[size_t(parent)]++)] = child;
        }
    }
    // First pass: birds in the order their walk up the family ends.
    std::vector<int> order;
    order.reserve(size_t(count));
    std::vector<char> seen(size_t(count), 0);
    std::vector<std::pair<int, int>> stack; // bird, next of its parents to walk
    for (int start = 0; start < count; ++start) {
        if (seen[size_t(start)])
            continue;
        // An explicit stack instead of recursion keeps long lines of ancestors off the call stack.
        stack.push_back({start, upStart[size_t(start)]});
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            auto &[bird, next] = stack.back();
            if (next < upStart[size_t(bird) + 1]) {
                const int parent = up[size_t(next++)];
                if (!seen[size_t(parent)]) {
                    seen[size_t(parent)] = 1;
                    stack.push_back({parent, upStart[size_t(parent)]});
                }
                continue;
            }
            // A bird is added only once all its parents are finished.
            order.push_back(bird);
            stack.pop_back();
        }
    }
    // Second pass, down the family in the reverse order: each walk is one strongly connected part.
    std::vector<int> part(size_t(count), -1);
    std::vector<int> partSize;
    std::vector<int> walk;
    // In reverse finishing order, walking down through products reaches only birds not yet in a
    // part, which are those of the same strongly connected part.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (part[size_t(*it)] >= 0)
            continue;
        const int id = int(partSize.size());
        partSize.push_back(0);
        walk.push_back(*it);
        part[size_t(*it)] = id;
        // The walk order does not matter here; only which birds are reached counts.
        while (!walk.empty()) {
            const int bird = walk.back();
            walk.pop_back();
            ++partSize[size_t(id)];
            for (int i = downStart[size_t(bird)]; i < downStart[size_t(bird) + 1]; ++i)
                if (const int product = down[size_t(i)]; part[size_t(product)] < 0) {
                    part[size_t(product)] = id;
                    walk.push_back(product);
                }
        }
    }
    QList<qint64> result;
    // Results come in index order, which is the order in which birds first appear in the links.
    for (int bird = 0; bird < count; ++bird)
        if (partSize[size_t(part[size_t(bird)])] > 1 || ownParent.contains(bird))
            result << keys[size_t(bird)];
    return result;
}

void PedigreeChecks::orphanMatings(QList<PedigreeProblem> &out) const
{
    // Matings whose couple row is missing. They name no record, hence key 0 and an empty ring.
    out << Sql::rows<PedigreeProblem>(
        Sql::run(m_db, QStringLiteral("SELECT d.refLiaisonCouple, d.refCouple FROM DetailAccouplements d "
                                      "LEFT JOIN Couples c ON c.refCouple = d.refCouple WHERE c.refCouple IS NULL")),
        [](const Sql::Row &r) {
            return PedigreeProblem{0, QString(),
                                   QStringLiteral("L'accouplement n° %1 est celui du couple n° %2, qui n'existe pas")
                                       .arg(r.key(0))
                                       .arg(r.key(1))};
        });
}

void PedigreeChecks::sharedRings(QList<PedigreeProblem> &out) const
{
    // One problem per record whose ring is found on several records, with the count. A null ring
    // number never matches in the join, so records without one are not reported.
    out << Sql::rows<PedigreeProblem>(
        Sql::run(m_db, QStringLiteral("SELECT i.refFiche, i.numeroBague, s.n FROM Identites i INNER JOIN "
                                      "(SELECT numeroBague, COUNT(*) AS n FROM Identites GROUP BY numeroBague "
                                      "HAVING COUNT(*) > 1) s ON s.numeroBague = i.numeroBague")),
        [](const Sql::Row &r) {
            return PedigreeProblem{r.key(0), r.text(1),
                                   QStringLiteral("Numéro de bague porté par %1 fiches").arg(r.number(2))};
        });
}

Report PedigreeChecks::report(const QList<PedigreeProblem> &problems, const QString &breed)
{
    Report report;
    Report::Item title =
        Report::item({Report::caption(QStringLiteral("VÉRIFICATION DE LA GÉNÉALOGIE"))}, 0, 1, Qt::AlignHCenter);
    title.pointSize = 16;
    title.bold = true;
    Report::Item breedItem = Report::item({Report::caption(breed)}, 0.5, 0.5, Qt::AlignRight);
    breedItem.pointSize = 12;
    Report::Item count = Report::item(
        {Report::caption(problems.isEmpty() ? QStringLiteral("Aucun problème trouvé")
                                            : QStringLiteral("%1 problème(s) trouvé(s)").arg(problems.size()))},
        0, 0.5);
    count.pointSize = 12;
    report.reportHeader = {{Report::line({title}), Report::line({count, breedItem}), Report::line({})}};
    auto heading = [](const QString &text, double left, double width) {
        Report::Item item = Report::item({Report::caption(text)}, left, width);
        item.bold = true;
        return item;
    };
    // The heading spans match the detail columns below: 0 to 0.1, 0.1 to 0.3 and 0.3 to 1.
    report.pageHeader = {{Report::line({heading(QStringLiteral("Fiche"), 0, 0.1),
                                        heading(QStringLiteral("N° Bague"), 0.1, 0.2),
                                        heading(QStringLiteral("Problème"), 0.3, 0.7)}),
                          Report::rule()}};
    report.detail = {{Report::line({Report::item({Report::column(QStringLiteral("refFiche"))}, 0, 0.1),
                                    Report::item({Report::column(QStringLiteral("numeroBague"))}, 0.1, 0.2),
                                    Report::item({Report::column(QStringLiteral("probleme"))}, 0.3, 0.7)})}};
    report.pageFooter = ReportLayouts::pageFooter();
    QList<Report::Row> rows;
    for (const PedigreeProblem &p : problems)
        rows << Report::Row{{QStringLiteral("refFiche"), p.refFiche ? QVariant(p.refFiche) : QVariant()},
                            {QStringLiteral("numeroBague"), p.ring},
                            {QStringLiteral("probleme"), p.problem}};
    report.bind(rows);
    return report;
}
