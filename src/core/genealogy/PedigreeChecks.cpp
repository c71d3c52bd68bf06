#include "core/genealogy/PedigreeChecks.h"

#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/printing/ReportLayouts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {
// Whether the record `parent` gives a birth after the record `child`, as a condition of the
// engine. Only what both records give is compared: the year, then the month when both have one,
// then the day (0 or nothing: not given).
QString bornAfter(const QString &parent, const QString &child)
{
    QString later;
    for (const char *column : {"jourNaissance", "moisNaissance", "anneeNaissance"}) {
        const QString p = parent + QLatin1Char('.') + QLatin1String(column);
        const QString c = child + QLatin1Char('.') + QLatin1String(column);
        const QString known = QStringLiteral("COALESCE(%1, 0) <> 0 AND COALESCE(%2, 0) <> 0").arg(p, c);
        later = later.isEmpty() ? QStringLiteral("(%1 AND %2 > %3)").arg(known, p, c)
                                : QStringLiteral("(%1 AND (%2 > %3 OR (%2 = %3 AND %4)))").arg(known, p, c, later);
    }
    return later;
}

void sortByRing(QList<PedigreeProblem> &problems, qsizetype from)
{
    std::stable_sort(problems.begin() + from, problems.end(), [](const PedigreeProblem &l, const PedigreeProblem &r) {
        return l.ring != r.ring ? l.ring < r.ring : l.refFiche < r.refFiche;
    });
}
} // namespace

QList<PedigreeProblem> PedigreeChecks::run() const
{
    const QList<Link> all = links();
    const QList<qint64> loop = ownAncestors(all);
    QHash<qint64, int> linkCount;
    for (const Link &link : all)
        ++linkCount[link.child];

    // The records the problems name, read at once for their ring numbers.
    QList<qint64> named = loop;
    for (auto it = linkCount.cbegin(); it != linkCount.cend(); ++it)
        if (it.value() > 1)
            named << it.key();
    for (const Link &link : all) {
        if (link.faults)
            named << link.child;
        if (link.faults & LateFather)
            named << link.male;
        if (link.faults & LateMother)
            named << link.female;
    }
    const QHash<qint64, QString> ring = rings(named);

    // Each kind in turn, sorted by ring number.
    QList<PedigreeProblem> problems;
    qsizetype from = 0;
    const auto kindDone = [&problems, &from] {
        sortByRing(problems, from);
        from = problems.size();
    };
    for (qint64 bird : loop)
        problems << PedigreeProblem{bird, ring.value(bird), QStringLiteral("Enregistré comme son propre ancêtre")};
    kindDone();
    for (auto it = linkCount.cbegin(); it != linkCount.cend(); ++it)
        if (it.value() > 1)
            problems << PedigreeProblem{it.key(), ring.value(it.key()),
                                        QStringLiteral("A %1 liens de parents au lieu d'un seul").arg(it.value())};
    kindDone();
    for (const Link &link : all) {
        if (link.faults & LateFather)
            problems << PedigreeProblem{link.child, ring.value(link.child),
                                        QStringLiteral("Son père %1 est né après lui").arg(ring.value(link.male))};
        if (link.faults & LateMother)
            problems << PedigreeProblem{link.child, ring.value(link.child),
                                        QStringLiteral("Sa mère %1 est née après lui").arg(ring.value(link.female))};
    }
    kindDone();
    parentSexes(problems);
    kindDone();
    // Product links to rows that are not there, or to another couple's mating.
    for (const Link &link : all) {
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
    missingRows(problems);
    kindDone();
    sharedRings(problems);
    kindDone();
    return problems;
}

QList<PedigreeChecks::Link> PedigreeChecks::links() const
{
    const QString flag = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END");
    const QString faults =
        QStringList{flag.arg(QStringLiteral("i.refFiche IS NULL")).arg(NoRecord),
                    flag.arg(QStringLiteral("c.refCouple IS NULL")).arg(NoCouple),
                    flag.arg(QStringLiteral("d.refLiaisonCouple IS NULL")).arg(NoMating),
                    flag.arg(QStringLiteral("d.refCouple <> ep.refCouple")).arg(OtherCouple),
                    flag.arg(QStringLiteral("m.numeroBague IS NOT NULL AND ") +
                             bornAfter(QStringLiteral("m"), QStringLiteral("i")))
                        .arg(LateFather),
                    flag.arg(QStringLiteral("f.numeroBague IS NOT NULL AND ") +
                             bornAfter(QStringLiteral("f"), QStringLiteral("i")))
                        .arg(LateMother)}
            .join(QStringLiteral(" + "));
    return Sql::rows<Link>(
        Sql::run(m_db, QStringLiteral("SELECT ep.refFicheEnfant, c.refMale, c.refFemelle, ") + faults +
                           QStringLiteral(", CASE WHEN c.refCouple IS NULL THEN ep.refCouple "
                                          "WHEN d.refLiaisonCouple IS NULL OR d.refCouple <> ep.refCouple "
                                          "THEN ep.refDetailAccouplement END "
                                          "FROM EnfantsParents ep "
                                          "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                          "LEFT JOIN Couples c ON c.refCouple = ep.refCouple "
                                          "LEFT JOIN DetailAccouplements d ON d.refLiaisonCouple = "
                                          "ep.refDetailAccouplement "
                                          "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                          "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                          "ORDER BY ep.refEnfantParent")),
        [](const Sql::Row &r) { return Link{r.key(0), r.key(1), r.key(2), r.number(3), r.key(4)}; });
}

QHash<qint64, QString> PedigreeChecks::rings(const QList<qint64> &keys) const
{
    QHash<qint64, QString> result;
    if (keys.isEmpty())
        return result;
    const SqlDialect &dialect = SqlDialect::of(m_db);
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
// part of the graph of more than one bird, or its own parent (Kosaraju's two passes). Links
// without their couple give no parents.
QList<qint64> PedigreeChecks::ownAncestors(const QList<Link> &links)
{
    QHash<qint64, int> index;
    std::vector<qint64> keys;
    std::vector<std::vector<int>> up, down; // to the parents, to the products
    auto node = [&](qint64 key) {
        auto found = index.constFind(key);
        if (found != index.constEnd())
            return *found;
        index.insert(key, int(keys.size()));
        keys.push_back(key);
        up.emplace_back();
        down.emplace_back();
        return int(keys.size() - 1);
    };
    QSet<int> ownParent;
    for (const Link &link : links) {
        if (link.faults & NoCouple)
            continue;
        const int child = node(link.child);
        for (qint64 key : {link.male, link.female}) {
            const int parent = node(key);
            up[size_t(child)].push_back(parent);
            down[size_t(parent)].push_back(child);
            if (parent == child)
                ownParent.insert(child);
        }
    }
    const int count = int(keys.size());
    // First pass: birds in the order their walk up the family ends.
    std::vector<int> order;
    std::vector<char> seen(size_t(count), 0);
    for (int start = 0; start < count; ++start) {
        if (seen[size_t(start)])
            continue;
        std::vector<std::pair<int, size_t>> stack{{start, 0}};
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            auto &[bird, next] = stack.back();
            if (next < up[size_t(bird)].size()) {
                const int parent = up[size_t(bird)][next++];
                if (!seen[size_t(parent)]) {
                    seen[size_t(parent)] = 1;
                    stack.push_back({parent, 0});
                }
                continue;
            }
            order.push_back(bird);
            stack.pop_back();
        }
    }
    // Second pass, down the family in the reverse order: each walk is one strongly connected part.
    std::vector<int> part(size_t(count), -1);
    std::vector<int> partSize;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (part[size_t(*it)] >= 0)
            continue;
        const int id = int(partSize.size());
        partSize.push_back(0);
        std::vector<int> stack{*it};
        part[size_t(*it)] = id;
        while (!stack.empty()) {
            const int bird = stack.back();
            stack.pop_back();
            ++partSize[size_t(id)];
            for (int product : down[size_t(bird)])
                if (part[size_t(product)] < 0) {
                    part[size_t(product)] = id;
                    stack.push_back(product);
                }
        }
    }
    QList<qint64> result;
    for (int bird = 0; bird < count; ++bird)
        if (partSize[size_t(part[size_t(bird)])] > 1 || ownParent.contains(bird))
            result << keys[size_t(bird)];
    return result;
}


void PedigreeChecks::parentSexes(QList<PedigreeProblem> &out) const
{
    // The male of a couple recorded as a female, the female recorded as a male.
    const struct
    {
        const char *bird, *partner, *sex, *text;
    } sides[] = {{"refMale", "refFemelle", "Femelle", "Mâle du couple avec %1, mais sa fiche dit « Femelle »"},
                 {"refFemelle", "refMale", "Male", "Femelle du couple avec %1, mais sa fiche dit « Male »"}};
    for (const auto &side : sides) {
        const QString text = QString::fromUtf8(side.text);
        out << Sql::rows<PedigreeProblem>(
            Sql::run(m_db,
                     QStringLiteral("SELECT b.refFiche, b.numeroBague, p.numeroBague FROM Couples c "
                                    "INNER JOIN Identites b ON b.refFiche = c.%1 "
                                    "LEFT JOIN Identites p ON p.refFiche = c.%2 WHERE b.sexe = ?")
                         .arg(QLatin1String(side.bird), QLatin1String(side.partner)),
                     {QLatin1String(side.sex)}),
            [&text](const Sql::Row &r) { return PedigreeProblem{r.key(0), r.text(1), text.arg(r.text(2))}; });
    }
}

void PedigreeChecks::missingRows(QList<PedigreeProblem> &out) const
{
    // Couples of a bird that is not there, told on the partner's line.
    const struct
    {
        const char *missing, *partner, *text;
    } sides[] = {{"refMale", "refFemelle", "Accouplée avec le mâle n° %1, dont la fiche n'existe pas"},
                 {"refFemelle", "refMale", "Accouplé avec la femelle n° %1, dont la fiche n'existe pas"}};
    for (const auto &side : sides) {
        const QString text = QString::fromUtf8(side.text);
        out << Sql::rows<PedigreeProblem>(
            Sql::run(m_db, QStringLiteral("SELECT c.%2, p.numeroBague, c.%1 FROM Couples c "
                                          "LEFT JOIN Identites b ON b.refFiche = c.%1 "
                                          "LEFT JOIN Identites p ON p.refFiche = c.%2 WHERE b.refFiche IS NULL")
                               .arg(QLatin1String(side.missing), QLatin1String(side.partner))),
            [&text](const Sql::Row &r) { return PedigreeProblem{r.key(0), r.text(1), text.arg(r.key(2))}; });
    }
    // Matings of a couple that is not there.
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
