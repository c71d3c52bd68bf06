/*
 * Opens a database file on its own named connection for one job, then closes and removes it on
 * destruction. The name is unique per object, so several connections can be open at once. When the
 * file must exist, it is opened with the file dialect's read-only options.
 */
#include "core/common/ScopedConnection.h"

#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

ScopedConnection::ScopedConnection(const QString &path, bool mustExist) : m_name(uniqueName("job"))
{
    if (mustExist && !QFileInfo::exists(path))
        throw NidarelError(QStringLiteral("Le fichier %1 est introuvable.").arg(QDir::toNativeSeparators(path)));
    const SqlDialect &dialect = SqlDialect::files();
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driver(), m_name);
    db.setDatabaseName(path);
    if (mustExist)
        db.setConnectOptions(dialect.readOnlyOptions());
    // On failure the local handle is reset before removeDatabase, because Qt removes a connection
    // cleanly only when no QSqlDatabase still refers to it.
    if (!db.open()) {
        const QString message = Sql::describe(db.lastError(), dialect);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw NidarelError(QStringLiteral("Impossible d'ouvrir %1. %2").arg(QDir::toNativeSeparators(path), message));
    }
}

ScopedConnection::~ScopedConnection()
{
    {
        // The handle lives in its own scope, so it is gone before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QString ScopedConnection::uniqueName(const char *purpose)
{
    // Id128 gives the UUID as 32 hex digits without braces or dashes, so the name looks like
    // nidarel-job- followed by those digits.
    return QStringLiteral("nidarel-%1-%2").arg(QLatin1String(purpose), QUuid::createUuid().toString(QUuid::Id128));
}
