#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Runs one statement with its values bound in order ("?" placeholders).
// A failure raises NidarelError with a French description.
namespace Sql {
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
// Runs several statements as one transaction; nothing is kept when one fails.
template <class Work> void transaction(const QSqlDatabase &db, Work &&work);
void begin(const QSqlDatabase &db);
void commit(const QSqlDatabase &db);
void rollback(const QSqlDatabase &db);
} // namespace Sql

template <class Work> void Sql::transaction(const QSqlDatabase &db, Work &&work)
{
    begin(db);
    try {
        work();
    } catch (...) {
        rollback(db);
        throw;
    }
    commit(db);
}
