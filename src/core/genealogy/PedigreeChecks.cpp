#include "core/genealogy/PedigreeChecks.h"

#include "core/common/Sql.h"
#include "core/printing/ReportLayouts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {
// A birth date as stored: 0 for a day or month not given, year 0 when unknown.
struct Birth
{
    int year = 0, month = 0, day = 0;
};

Birth birth(const QSqlQuery &q, int at)
{
    return {q.value(at).toInt(), q.value(at + 1).toInt(), q.value(at + 2).toInt()};
}

// Only what is known is compared: the year, then the month when both have one, then the day.
bool bornAfter(const Birth &parent, const Birth &child)
{
    if (parent.year == 0 || child.year == 0 || parent.year != child.year)
        return parent.year != 0 && child.year != 0 && parent.year > child.year;
    if (parent.month == 0 || child.month == 0 || parent.month != child.month)
        return parent.month != 0 && child.month != 0 && parent.month > child.month;
    return parent.day != 0 && child.day != 0 && parent.day > child.day;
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
    QList<PedigreeProblem> problems;
    for (auto check : {&PedigreeChecks::ownAncestors, &PedigreeChecks::parentLinks, &PedigreeChecks::birthOrder,
                       &PedigreeChecks::parentSexes, &PedigreeChecks::missingRows, &PedigreeChecks::sharedRings}) {
        const qsizetype from = problems.size();
        (this->*check)(problems);
        sortByRing(problems, from);
    }
    return problems;
}

// A bird is its own ancestor when it lies on a cycle of parent links: in a strongly connected
// part of the graph of more than one bird, or its own parent (Kosaraju's two passes).
void PedigreeChecks::ownAncestors(QList<PedigreeProblem> &out) const
{
    QHash<qint64, int> index;
    std::vector<qint64> keys;
    std::vector<QString> rings;
    std::vector<std::vector<int>> up, down; // to the parents, to the products
    auto node = [&](qint64 key) {
        auto found = index.constFind(key);
        if (found != index.constEnd())
            return *found;
        index.insert(key, int(keys.size()));
        keys.push_back(key);
        rings.emplace_back();
        up.emplace_back();
        down.emplace_back();
        return int(keys.size() - 1);
    };
    QSet<int> ownParent;
    QSqlQuery query = Sql::run(m_db, QStringLiteral("SELECT ep.refFicheEnfant, c.refMale, c.refFemelle, i.numeroBague "
                                                    "FROM EnfantsParents ep "
                                                    "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                                    "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant"));
    while (query.next()) {
        const int child = node(query.value(0).toLongLong());
        rings[size_t(child)] = query.value(3).toString();
        for (int column : {1, 2}) {
            const int parent = node(query.value(column).toLongLong());
            up[size_t(child)].push_back(parent);
            down[size_t(parent)].push_back(child);
            if (parent == child)
                ownParent.insert(child);
        }
    }
    Sql::checkEnd(query);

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
    for (int bird = 0; bird < count; ++bird)
        if (partSize[size_t(part[size_t(bird)])] > 1 || ownParent.contains(bird))
            out << PedigreeProblem{keys[size_t(bird)], rings[size_t(bird)],
                                   QStringLiteral("Enregistré comme son propre ancêtre")};
}

void PedigreeChecks::parentLinks(QList<PedigreeProblem> &out) const
{
    out << Sql::rows<PedigreeProblem>(
        Sql::run(m_db, QStringLiteral("SELECT ep.refFicheEnfant, i.numeroBague, COUNT(*) FROM EnfantsParents ep "
                                      "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                      "GROUP BY ep.refFicheEnfant, i.numeroBague HAVING COUNT(*) > 1")),
        [](const Sql::Row &r) {
            return PedigreeProblem{r.key(0), r.text(1),
                                   QStringLiteral("A %1 liens de parents au lieu d'un seul").arg(r.number(2))};
        });
}

void PedigreeChecks::birthOrder(QList<PedigreeProblem> &out) const
{
    QSqlQuery query = Sql::run(
        m_db, QStringLiteral("SELECT i.refFiche, i.numeroBague, i.anneeNaissance, i.moisNaissance, i.jourNaissance, "
                             "m.numeroBague, m.anneeNaissance, m.moisNaissance, m.jourNaissance, "
                             "f.numeroBague, f.anneeNaissance, f.moisNaissance, f.jourNaissance "
                             "FROM EnfantsParents ep INNER JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                             "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                             "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                             "LEFT JOIN Identites f ON f.refFiche = c.refFemelle"));
    while (query.next()) {
        const Birth child = birth(query, 2);
        if (!query.isNull(5) && bornAfter(birth(query, 6), child))
            out << PedigreeProblem{query.value(0).toLongLong(), query.value(1).toString(),
                                   QStringLiteral("Son père %1 est né après lui").arg(query.value(5).toString())};
        if (!query.isNull(9) && bornAfter(birth(query, 10), child))
            out << PedigreeProblem{query.value(0).toLongLong(), query.value(1).toString(),
                                   QStringLiteral("Sa mère %1 est née après lui").arg(query.value(9).toString())};
    }
    Sql::checkEnd(query);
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
    // Product links: to a record, a couple or a mating that is not there, or to another couple's mating.
    out << Sql::rows<PedigreeProblem>(
        Sql::run(m_db, QStringLiteral(
                           "SELECT ep.refFicheEnfant, i.numeroBague, i.refFiche IS NULL, c.refCouple IS NULL, "
                           "d.refLiaisonCouple IS NULL, ep.refCouple, ep.refDetailAccouplement, d.refCouple "
                           "FROM EnfantsParents ep LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                           "LEFT JOIN Couples c ON c.refCouple = ep.refCouple "
                           "LEFT JOIN DetailAccouplements d ON d.refLiaisonCouple = ep.refDetailAccouplement "
                           "WHERE i.refFiche IS NULL OR c.refCouple IS NULL OR d.refLiaisonCouple IS NULL "
                           "OR d.refCouple <> ep.refCouple")),
        [](const Sql::Row &r) {
            QString problem;
            if (r.number(2))
                problem = QStringLiteral("Lien de produit vers la fiche n° %1, qui n'existe pas").arg(r.key(0));
            else if (r.number(3))
                problem = QStringLiteral("Lien de produit vers le couple n° %1, qui n'existe pas").arg(r.key(5));
            else if (r.number(4))
                problem = QStringLiteral("Lien de produit vers l'accouplement n° %1, qui n'existe pas").arg(r.key(6));
            else
                problem = QStringLiteral("Lien de produit vers l'accouplement n° %1, qui est celui d'un autre couple")
                              .arg(r.key(6));
            return PedigreeProblem{r.key(0), r.text(1), problem};
        });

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
