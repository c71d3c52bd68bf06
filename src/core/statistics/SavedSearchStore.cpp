/*
 * Reads and writes saved searches in Requetes. all lists them by key and byName returns the
 * lowest-keyed row stored under a name. add and remove change the table, then emit searchesChanged
 * when an events object was given.
 */
#include "core/statistics/SavedSearchStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"

namespace {

SavedSearch readSearch(const Sql::Row &row)
{
    // The column order follows kSelect: key, name, comment, source.
    return {row.key(0), row.text(1), row.text(2), row.text(3)};
}

const QString kSelect = QStringLiteral("SELECT refRequete, nomRequete, commentaire, sourceRequete FROM Requetes");

} // namespace

QList<SavedSearch> SavedSearchStore::all() const
{
    return Sql::rows<SavedSearch>(Sql::run(m_db, kSelect + QStringLiteral(" ORDER BY refRequete")), readSearch);
}

std::optional<SavedSearch> SavedSearchStore::byName(const QString &name) const
{
    const QList<SavedSearch> found = Sql::rows<SavedSearch>(
        Sql::run(m_db, kSelect + QStringLiteral(" WHERE nomRequete = ? ORDER BY refRequete LIMIT 1"), {name}),
        readSearch);
    return found.isEmpty() ? std::nullopt : std::optional<SavedSearch>(found.first());
}

qint64 SavedSearchStore::add(const QString &name, const QString &comment, const QString &source)
{
    // Sql::insert is told the key column, refRequete, and its result is what add returns.
    const qint64 key =
        Sql::insert(m_db, QStringLiteral("INSERT INTO Requetes (nomRequete, commentaire, sourceRequete) VALUES (?, ?, ?)"),
                    {name, comment, source}, QStringLiteral("refRequete"));
    // Without an events object the write still happens, only unannounced.
    if (m_events)
        emit m_events->searchesChanged();
    return key;
}

void SavedSearchStore::remove(qint64 refRequete)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM Requetes WHERE refRequete = ?"), {refRequete});
    if (m_events)
        emit m_events->searchesChanged();
}
