#include "core/common/SqliteDialect.h"

#include "core/common/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLite's primary result codes a user can meet.
enum SqliteCode {
    Error = 1,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26,
};

} // namespace

QString SqliteDialect::driver() const
{
    return QStringLiteral("QSQLITE");
}

QString SqliteDialect::readOnlyOptions() const
{
    return QStringLiteral("QSQLITE_OPEN_READONLY");
}

SqlDialect::Failure SqliteDialect::failure(const QSqlError &error) const
{
    // Extended codes carry the primary one in their low byte.
    switch (error.nativeErrorCode().toInt() & 0xFF) {
    case Full:
        return Failure::Full;
    case ReadOnly:
        return Failure::ReadOnly;
    case Corrupt:
        return Failure::Corrupt;
    case NotADatabase:
        return Failure::NotADatabase;
    case Busy:
    case Locked:
        return Failure::Busy;
    case CantOpen:
        return Failure::CantOpen;
    case IoError:
        return Failure::IoError;
    case Error: {
        const QString engine = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        if (engine.contains(QStringLiteral("no such table")) || engine.contains(QStringLiteral("no such column")))
            return Failure::MissingPart;
        return Failure::Other;
    }
    default:
        return Failure::Other;
    }
}

QString SqliteDialect::insertGivingKey(const QString &insert, const QString &) const
{
    return insert;
}

qint64 SqliteDialect::insertedKey(QSqlQuery &query) const
{
    // The driver reads last_insert_rowid(), which is the key of an INTEGER PRIMARY KEY table.
    return query.lastInsertId().toLongLong();
}

QString SqliteDialect::keyListSelect() const
{
    return QStringLiteral("SELECT value FROM json_each(?)");
}

QVariant SqliteDialect::keyListValue(const QList<qint64> &keys) const
{
    return QStringLiteral("[") + joinedKeys(keys) + QStringLiteral("]");
}

QString SqliteDialect::integerOf(const QString &column) const
{
    // SQLite's CAST reads the leading digits and gives 0 for none, where other engines fail.
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
}

QString SqliteDialect::refuseWritesStatement(bool refuse) const
{
    return refuse ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0");
}

int SqliteDialect::schemaVersion(const QSqlDatabase &db) const
{
    return Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

void SqliteDialect::setSchemaVersion(const QSqlDatabase &db, int version) const
{
    // A pragma takes no bound value; the version is a number written here, not a text.
    Sql::run(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QStringList SqliteDialect::tables(const QSqlDatabase &db) const
{
    return Sql::rows<QString>(Sql::run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")),
                              [](const Sql::Row &row) { return row.text(0); });
}

QStringList SqliteDialect::problems(const QSqlDatabase &db, Check depth) const
{
    const QStringList rows =
        Sql::rows<QString>(Sql::run(db, depth == Check::Quick ? QStringLiteral("PRAGMA quick_check")
                                                              : QStringLiteral("PRAGMA integrity_check")),
                           [](const Sql::Row &row) { return row.text(0); });
    return rows == QStringList{QStringLiteral("ok")} ? QStringList() : rows;
}

void SqliteDialect::copyTo(const QSqlDatabase &db, const QString &target) const
{
    Sql::run(db, QStringLiteral("VACUUM INTO ?"), {target});
}

bool SqliteDialect::readsRowByRow() const
{
    return true;
}

// A breeding file has one writer at a time already: SQLite locks the file for the write.
QStringList SqliteDialect::beginStatements() const
{
    return {QStringLiteral("BEGIN")};
}

void SqliteDialect::keysFollowRows(const QSqlDatabase &, const QString &, const QString &) const
{
    // AUTOINCREMENT keeps the largest key given in sqlite_sequence, explicit ones included.
}

QString SqliteDialect::schemaScript(const QString &fileSchema) const
{
    return fileSchema;
}
