#pragma once

#include "core/statistics/FoundRecord.h"
#include "core/statistics/SearchCriteria.h"

#include <QList>
#include <QSqlDatabase>

// Runs a search's criteria as one bound query over the records and their characteristic values.
class RecordSearch
{
public:
    explicit RecordSearch(QSqlDatabase db) : m_db(std::move(db)) {}

    // The records matching every criterion, in storage order. A ring number, when given,
    // narrows the search to that record (a click on a result).
    QList<FoundRecord> find(const SearchCriteria &criteria, const QString &ring = QString()) const;
    // Only the ring numbers, for the result lists.
    QStringList rings(const SearchCriteria &criteria) const;

private:
    QSqlDatabase m_db;
};
