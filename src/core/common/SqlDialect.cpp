/*
 * Picks the dialect for a connection or a driver from two constant engine dialects and returns a
 * reference to the shared instance rather than creating one. A lookup tests the driver's dbmsType
 * and throws NidarelError for a null driver or for any engine other than SQLite or PostgreSQL.
 */
#include "core/common/SqlDialect.h"

#include "core/common/NidarelError.h"
#include "core/common/PostgresDialect.h"
#include "core/common/SqliteDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace {

// Built at static initialization. Every call to of, files or server returns one of these two.
const SqliteDialect kSqlite;
const PostgresDialect kPostgres;

[[noreturn]] void unknownEngine(const QString &driverName)
{
    // Example: driver name X appends " (X)" to the message, and an empty name appends nothing.
    throw NidarelError(QStringLiteral("Nidarel ne sait pas travailler avec ce type de base de données%1.")
                           .arg(driverName.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(driverName)));
}

} // namespace

const SqlDialect &SqlDialect::of(const QSqlDatabase &db)
{
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::SQLite)
        return kSqlite;
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return kPostgres;
    unknownEngine(db.driverName());
}

const SqlDialect &SqlDialect::of(const QSqlDriver *driver)
{
    if (driver && driver->dbmsType() == QSqlDriver::SQLite)
        return kSqlite;
    if (driver && driver->dbmsType() == QSqlDriver::PostgreSQL)
        return kPostgres;
    unknownEngine(QString());
}

const SqlDialect &SqlDialect::files()
{
    return kSqlite;
}

const SqlDialect &SqlDialect::server()
{
    return kPostgres;
}

QString SqlDialect::joinedKeys(const QList<qint64> &keys)
{
    QStringList numbers;
    numbers.reserve(keys.size());
    for (qint64 key : keys)
        numbers << QString::number(key);
    // Example: keys 4 and 7 give "4,7", and no keys give an empty string.
    return numbers.join(u',');
}
