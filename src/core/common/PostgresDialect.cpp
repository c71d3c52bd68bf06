#include "core/common/PostgresDialect.h"

#include "core/common/NidarelError.h"
#include "core/common/Sql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

QString PostgresDialect::driver() const
{
    return QStringLiteral("QPSQL");
}

QString PostgresDialect::readOnlyOptions() const
{
    // A session of the server is made read-only by refuseWritesStatement, not by its options.
    return QString();
}

SqlDialect::Failure PostgresDialect::failure(const QSqlError &error) const
{
    // The server's SQLSTATE: its class (first two characters), then the exact codes that matter.
    const QString state = error.nativeErrorCode();
    if (state == u"53100")
        return Failure::Full;
    if (state == u"25006" || state == u"42501")
        return Failure::ReadOnly;
    if (state == u"XX001" || state == u"XX002")
        return Failure::Corrupt;
    if (state == u"40001" || state == u"40P01" || state == u"55P03" || state == u"57014")
        return Failure::Busy;
    if (state == u"42P01" || state == u"42703" || state == u"3F000")
        return Failure::MissingPart;
    // The session ended by the server (terminated, shut down) or the link broken.
    if (state.startsWith(u"08") || state == u"57P01" || state == u"57P02" || state == u"57P03")
        return Failure::Lost;
    if (state.startsWith(u"58"))
        return Failure::IoError;
    // A connection that could not be made carries no SQLSTATE.
    if (error.type() == QSqlError::ConnectionError)
        return Failure::CantOpen;
    // Every error the server sends carries its SQLSTATE: a statement failing without one was
    // stopped by the client library, which does so when the connection is gone.
    if (state.isEmpty() && error.type() == QSqlError::StatementError)
        return Failure::Lost;
    return Failure::Other;
}

QString PostgresDialect::insertGivingKey(const QString &insert, const QString &keyColumn) const
{
    return insert + QStringLiteral(" RETURNING ") + keyColumn;
}

qint64 PostgresDialect::insertedKey(QSqlQuery &query) const
{
    if (!query.next())
        throw NidarelError(QStringLiteral("Le serveur n'a pas donné la clé de la ligne ajoutée."));
    return query.value(0).toLongLong();
}

QString PostgresDialect::keyListSelect() const
{
    return QStringLiteral("SELECT unnest(CAST(? AS BIGINT[]))");
}

QVariant PostgresDialect::keyListValue(const QList<qint64> &keys) const
{
    return QStringLiteral("{") + joinedKeys(keys) + QStringLiteral("}");
}

QString PostgresDialect::integerOf(const QString &column) const
{
    // The leading digits (after blanks and a sign), 0 when there are none, as SQLite's CAST reads them.
    return QStringLiteral("COALESCE(CAST(substring(CAST(%1 AS TEXT) FROM '^\\s*([-+]?[0-9]{1,9})') AS INTEGER), 0)")
        .arg(column);
}

QString PostgresDialect::refuseWritesStatement(bool refuse) const
{
    return refuse ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                  : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE");
}

int PostgresDialect::schemaVersion(const QSqlDatabase &db) const
{
    return Sql::scalar(db, QStringLiteral("SELECT version FROM NidarelSchema")).toInt();
}

void PostgresDialect::setSchemaVersion(const QSqlDatabase &db, int version) const
{
    Sql::run(db, QStringLiteral("UPDATE NidarelSchema SET version = ?"), {version});
}

QStringList PostgresDialect::tables(const QSqlDatabase &db) const
{
    return Sql::rows<QString>(Sql::run(db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                          "WHERE table_schema = current_schema()")),
                              [](const Sql::Row &row) { return row.text(0); });
}

QStringList PostgresDialect::problems(const QSqlDatabase &, Check) const
{
    // The server keeps its own pages whole (write-ahead log, checksums when enabled); a damaged
    // page is met as an error of the statement that reads it.
    return {};
}

void PostgresDialect::copyTo(const QSqlDatabase &, const QString &) const
{
    throw NidarelError(QStringLiteral("Un élevage sur un serveur n'est pas copié dans un fichier de cette façon : "
                                      "utilisez « Copier depuis le serveur »."));
}

bool PostgresDialect::readsRowByRow() const
{
    return false;
}

// Every workstation writes in its own transaction at READ COMMITTED: without turns, two of them
// could both find a ring number free and both save it. A lock per breeding (its schema), held
// until the commit, makes them take turns; readers never wait for it.
QStringList PostgresDialect::beginStatements() const
{
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()))")};
}

void PostgresDialect::keysFollowRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn) const
{
    // An identity column's sequence does not see keys written explicitly.
    Sql::run(db, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                     .arg(keyColumn, table),
             {table.toLower(), keyColumn.toLower()});
}

QString PostgresDialect::schemaScript(const QString &fileSchema) const
{
    // Keys are identity columns (never reused either); whole numbers 64-bit as in SQLite; ring
    // numbers compare whatever their case through citext; the version is a row of its own.
    QString script = fileSchema;
    script.replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                   QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    script.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\b")), QStringLiteral("BIGINT"));
    script.replace(QRegularExpression(QStringLiteral("\\bREAL\\b")), QStringLiteral("DOUBLE PRECISION"));
    script.replace(QStringLiteral("TEXT COLLATE NOCASE"), QStringLiteral("citext"));
    static const QRegularExpression version(QStringLiteral("PRAGMA user_version = (\\d+);"));
    script.replace(version, QStringLiteral("CREATE TABLE NidarelSchema (version INTEGER NOT NULL);\n"
                                           "INSERT INTO NidarelSchema (version) VALUES (\\1);"));
    return script;
}
