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
    const QString named = QStringLiteral("SELECT ep.refFicheEnfant, ") + parentColumns.arg(QStringLiteral("m")) +
                          QStringLiteral(", ") + parentColumns.arg(QStringLiteral("f")) +
                          QStringLiteral(" FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                         "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                         "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                         "WHERE ep.refFicheEnfant IN (%1)")
                              .arg(dialect.keyListSelect());
    // Keys only, the birds of the generation first: a bird of it that has no record gives no
    // row, which says that the parent naming it has no record, without looking up both parents
    // of every link. A link whose couple is missing comes as a row without couple.
    const QString keys = QStringLiteral("SELECT i.refFiche, c.refCouple, c.refMale, c.refFemelle FROM Identites i "
                                        "LEFT JOIN EnfantsParents ep ON ep.refFicheEnfant = i.refFiche "
                                        "LEFT JOIN Couples c ON c.refCouple = ep.refCouple "
                                        "WHERE i.refFiche IN (%1)")
                             .arg(dialect.keyListSelect());
    std::optional<Sql::Prepared> withNames, keysOnly;
    // The keys asked about in the generations read keys only; those that gave no row have no record.
    QSet<qint64> unanswered;
    for (int generation = 0; generation < generations && !frontier.isEmpty(); ++generation) {
        const bool withIdentities = generation < identified;
        std::optional<Sql::Prepared> &statement = withIdentities ? withNames : keysOnly;
        if (!statement)
            statement.emplace(db, withIdentities ? named : keys);
        QSqlQuery &query = statement->run({dialect.keyListValue(frontier)});
        for (qint64 bird : std::as_const(frontier)) {
            m_links.insert(bird, Read{generation, {}});
            if (!withIdentities && generation > 0)
                unanswered.insert(bird);
        }
        while (query.next()) {
            const qint64 bird = query.value(0).toLongLong();
            if (!withIdentities) {
                unanswered.remove(bird);
                if (!query.value(1).isNull())
                    m_links[bird].links << Link{Parent{query.value(2).toLongLong(), {}, {}, {}, {}, 0},
                                                Parent{query.value(3).toLongLong(), {}, {}, {}, {}, 0}};
                continue;
            }
            auto parent = [&query](int at) {
                return Parent{query.value(at).toLongLong(), query.value(at + 1), query.value(at + 2),
                              query.value(at + 3),          query.value(at + 4), query.value(at + 5).toInt()};
            };
            m_links[bird].links << Link{parent(1), parent(7)};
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
        // The parents named by the last generation read keys only, which are not read further:
        // whether they have a record.
        if (generation + 1 == generations && !withIdentities && !frontier.isEmpty()) {
            for (qint64 bird : std::as_const(frontier))
                unanswered.insert(bird);
            QSqlQuery found = Sql::run(
                db,
                QStringLiteral("SELECT refFiche FROM Identites WHERE refFiche IN (%1)").arg(dialect.keyListSelect()),
                {dialect.keyListValue(frontier)});
            while (found.next())
                unanswered.remove(found.value(0).toLongLong());
            Sql::checkEnd(found);
        }
    }
    // A parent without record is unknown, as in the generations read with identities.
    if (!unanswered.isEmpty())
        for (Read &read : m_links)
            for (Link &link : read.links)
                for (Parent *parent : {&link.male, &link.female})
                    if (unanswered.contains(parent->refFiche))
                        parent->refFiche = 0;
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
