#pragma once

#include "NameList.h"

#include <QSqlDatabase>
#include <QStringList>

// Reads and edits the name lists. Renaming or deleting an entry never touches the
// records that use the name.
class NameListStore
{
public:
    explicit NameListStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The names in storage order (the order they were added).
    QStringList names(const NameList &list) const;

private:
    QSqlDatabase m_db;
};
