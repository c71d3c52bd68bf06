#include "core/genealogy/AncestryReading.h"

#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include <QSet>
#include <optional>

AncestryReading::AncestryReading(const QSqlDatabase &db, const QList<qint64> &birds, int generations, int identified)
{
    QSet<qint64> asked;
    QList<qint64> frontier;
    for (qint64 bird : birds)
        if (bird != 0 && !asked.contains(bird))
            asked.insert(bird), frontier << bird;
    if (frontier.isEmpty() || generations <= 0)
        return;
    // The birds of a generation go as one bound list, so that each statement, prepared once,
    // serves every generation whatever the number of birds.
    const SqlDialect &dialect = SqlDialect::of(db);
    const QString parentColumns =
        QStringLiteral("%1.refFiche, %1.numeroBague, %1.variete, %1.anneeNaissance, %1.souche, "
                       "(SELECT COUNT(*) FROM Identites s WHERE s.numeroBague = %1.numeroBague)");
    const QString from = QStringLiteral(" FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                        "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                        "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                        "WHERE ep.refFicheEnfant IN (%1)")
                             .arg(dialect.keyListSelect());
    std::optional<Sql::Prepared> withNames, keysOnly;
    for (int generation = 0; generation < generations && !frontier.isEmpty(); ++generation) {
        const bool withIdentities = generation < identified;
        std::optional<Sql::Prepared> &statement = withIdentities ? withNames : keysOnly;
        if (!statement)
            statement.emplace(db, withIdentities ? QStringLiteral("SELECT ep.refFicheEnfant, ") +
                                                         parentColumns.arg(QStringLiteral("m")) + QStringLiteral(", ") +
                                                         parentColumns.arg(QStringLiteral("f")) + from
                                                   : QStringLiteral("SELECT ep.refFicheEnfant, m.refFiche, f.refFiche") +
                                                         from);
        QSqlQuery &query = statement->run({dialect.keyListValue(frontier)});
        for (qint64 bird : std::as_const(frontier))
            m_links.insert(bird, Read{generation, {}});
        while (query.next()) {
            auto parent = [&query, withIdentities](int at) {
                if (!withIdentities)
                    return Parent{query.value(at).toLongLong(), {}, {}, {}, {}, 0};
                return Parent{query.value(at).toLongLong(), query.value(at + 1), query.value(at + 2),
                              query.value(at + 3),          query.value(at + 4), query.value(at + 5).toInt()};
            };
            m_links[query.value(0).toLongLong()].links << Link{parent(1), parent(withIdentities ? 7 : 2)};
        }
        Sql::checkEnd(query);
        // One step back: the parents of the birds with a single link, not read yet.
        QList<qint64> next;
        for (qint64 bird : std::as_const(frontier)) {
            const QList<Link> &links = m_links[bird].links;
            if (links.size() != 1)
                continue;
            for (qint64 parent : {links[0].male.refFiche, links[0].female.refFiche})
                if (parent != 0 && !asked.contains(parent))
                    asked.insert(parent), next << parent;
        }
        frontier = next;
    }
}

ParentMap AncestryReading::parents(int generations) const
{
    ParentMap parents;
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it) {
        if (it->generation >= generations || it->links.isEmpty())
            continue;
        // Several links: none is believed.
        parents.insert(it.key(), it->links.size() > 1
                                     ? std::pair<qint64, qint64>{0, 0}
                                     : std::pair{it->links[0].male.refFiche, it->links[0].female.refFiche});
    }
    return parents;
}
