#include "core/common/SqlDialect.h"

#include "core/common/NidarelError.h"
#include "core/common/SqliteDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace {

const SqliteDialect kSqlite;

[[noreturn]] void unknownEngine(const QString &driverName)
{
    throw NidarelError(QStringLiteral("Nidarel ne sait pas travailler avec ce type de base de données%1.")
                           .arg(driverName.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(driverName)));
}

} // namespace

const SqlDialect &SqlDialect::of(const QSqlDatabase &db)
{
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::SQLite)
        return kSqlite;
    unknownEngine(db.driverName());
}

const SqlDialect &SqlDialect::of(const QSqlDriver *driver)
{
    if (driver && driver->dbmsType() == QSqlDriver::SQLite)
        return kSqlite;
    unknownEngine(QString());
}

const SqlDialect &SqlDialect::files()
{
    return kSqlite;
}
