#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlError;
class SqlDialect;

// Runs one statement with its values bound in order ("?" placeholders).
// A failure raises NidarelError with a French description.
namespace Sql {
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
// Runs a script of statements ended by ";" (lines starting with "--" are comments), such as
// schema.sql; no statement of it may hold a ";" of its own.
void runScript(const QSqlDatabase &db, const QString &script);
// Runs an INSERT and gives the key of the new row (keyColumn, the table's key).
qint64 insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &keyColumn);
// A statement prepared once and run again with other values, each run replacing the rows of
// the last: for the same statement run many times in a row, without parsing it each time.
class Prepared
{
public:
    Prepared(const QSqlDatabase &db, const QString &statement);
    QSqlQuery &run(const QVariantList &values);

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
};
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
// "?,?,?": the marks of an IN list of that many bound values.
QString placeholders(qsizetype count);
// Runs several statements as one transaction; nothing is kept when one fails.
template <class Work> void transaction(const QSqlDatabase &db, Work &&work);
void begin(const QSqlDatabase &db);
void commit(const QSqlDatabase &db);
void rollback(const QSqlDatabase &db);

// What a user reads for a database failure: a French sentence saying what happened and what
// to do, followed by the engine's own text as a detail line. The dialect reads the engine's codes.
QString describe(const QSqlError &error, const SqlDialect &dialect);
// What to do with a damaged breeding file (French).
QString damagedFileAdvice();
// From now on every write on this connection fails with reason, whatever the screen; reads
// go on. allowWrites lifts it (a connection closed for good need not).
void refuseWrites(const QSqlDatabase &db, const QString &reason);
void allowWrites(const QSqlDatabase &db);
// The reason writes are refused on this connection, or empty.
QString writeRefusal(const QSqlDatabase &db);
// From now on, when a statement on this connection finds its file damaged (SQLite's "corrupt"
// or "not a database"), watcher runs on that statement's thread with the engine's words; what it
// answers, when not empty, is raised in place of the usual description. One watcher per
// connection; unwatchDamage removes it (before the connection is closed).
void watchDamage(const QSqlDatabase &db, const std::function<QString(const QString &detail)> &watcher);
void unwatchDamage(const QSqlDatabase &db);
// The same for a connection to a server found lost: watcher runs for each statement that fails
// so (or that is tried while the connection is closed) and what it answers is raised.
void watchLoss(const QSqlDatabase &db, const std::function<QString(const QString &detail)> &watcher);
void unwatchLoss(const QSqlDatabase &db);

// One row of a result, read by column position.
class Row
{
public:
    explicit Row(const QSqlQuery &query) : m_query(query) {}
    QVariant value(int column) const { return m_query.value(column); }
    qint64 key(int column) const { return m_query.value(column).toLongLong(); }
    int number(int column) const { return m_query.value(column).toInt(); }
    QString text(int column) const { return m_query.value(column).toString(); }
    // NULL reads as nullopt.
    std::optional<int> optionalNumber(int column) const;
    std::optional<bool> optionalFlag(int column) const;
    std::optional<double> optionalDecimal(int column) const;

private:
    const QSqlQuery &m_query;
};

// Every row of a query, each mapped by read(Row). A read error raises NidarelError instead
// of passing for the end of the rows.
template <class T, class Read> QList<T> rows(QSqlQuery query, Read &&read);
// Raises NidarelError when the query stopped on an error rather than at its last row.
void checkEnd(const QSqlQuery &query);

// An optional value bound as itself or as NULL; a flag as 0/1.
QVariant orNull(const std::optional<int> &value);
QVariant orNull(const std::optional<bool> &value);
QVariant orNull(const std::optional<double> &value);
} // namespace Sql

template <class T, class Read> QList<T> Sql::rows(QSqlQuery query, Read &&read)
{
    QList<T> result;
    while (query.next())
        result << read(Row(query));
    checkEnd(query);
    return result;
}

template <class Work> void Sql::transaction(const QSqlDatabase &db, Work &&work)
{
    begin(db);
    try {
        work();
        // A commit that fails (disk full, file locked) leaves the transaction open: it is
        // rolled back like any other failure.
        commit(db);
    } catch (...) {
        rollback(db);
        throw;
    }
}
