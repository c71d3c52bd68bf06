#pragma once

#include "core/statistics/SavedSearch.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

class BreedingEvents;

// Saved searches (Requetes). Names are not unique; a name finds the first row stored under it.
// Every write is announced as searchesChanged.
class SavedSearchStore
{
public:
    static constexpr int MaxNameLength = 30;

    explicit SavedSearchStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events)
    {}

    // Every saved search, in the order saved.
    QList<SavedSearch> all() const;
    std::optional<SavedSearch> byName(const QString &name) const;
    qint64 add(const QString &name, const QString &comment, const QString &source);
    void remove(qint64 refRequete);

private:
    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
