/*
 * Moves every row of a breeding between a SQLite breeding file and a schema on a PostgreSQL
 * server. toServer and fromServer prepare the target, either a fresh schema under a random name or
 * a work file made from the template. They hold one read snapshot of the source and call copyRows,
 * which empties each target table, inserts the source rows in groups and compares the counts. The
 * target takes its final name only after all of this succeeds. The *At variants wrap the same
 * calls in a connection opened and removed for that call alone. m_cancelled is reset at the start
 * of each copy and tested by copyRows after each group.
 */
#include "core/breeding/BreedingCopy.h"

#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QUuid>

#include <optional>

namespace {

// Values bound per INSERT: rows go by groups, each group one statement (one round trip to a
// server), well under the engines' limits on bound values.
constexpr int ValuesPerStatement = 1000;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void removeWork(const QString &work)
{
    // The work file goes, together with the journal, WAL and shared-memory files SQLite may leave
    // beside it; a file that is not there is simply not removed.
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(work + suffix);
}

// "INSERT INTO table (a, b) VALUES (?, ?), (?, ?)" for that many rows.
QString insertOf(const QString &table, const QStringList &columns, int rows)
{
    // One row's placeholder group is repeated rows times: for columns a, b and 3 rows this gives
    // "VALUES (?, ?), (?, ?), (?, ?)".
    const QString row = u'(' + Sql::placeholders(columns.size()) + u')';
    QStringList groups(rows, row);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(QStringLiteral(", ")),
                                                              groups.join(QStringLiteral(", ")));
}

qint64 countOf(const QSqlDatabase &db, const QString &table)
{
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

} // namespace

void BreedingCopy::copyRows(const QSqlDatabase &from, const QSqlDatabase &to)
{
    // Both sides must report the same schema version, checked before any row is deleted or
    // written.
    const int version = SqlDialect::of(from).schemaVersion(from), expected = SqlDialect::of(to).schemaVersion(to);
    if (version != expected)
        throw NidarelError(QStringLiteral("L'élevage à copier n'est pas de la version de ce programme (version %1 au "
                                          "lieu de %2) : ouvrez-le d'abord dans cette version de Nidarel, puis "
                                          "recommencez.")
                               .arg(version)
                               .arg(expected));
    const QList<BreedingDatabase::SchemaTable> &tables = BreedingDatabase::schemaTables();
    QList<qint64> counts;
    qint64 all = 0;
    for (const BreedingDatabase::SchemaTable &table : tables) {
        // Each table's source count is kept for the check after its copy, and their sum is the
        // total that progress reports.
        all += counts.emplace_back(countOf(from, table.name));
        Sql::run(to, QStringLiteral("DELETE FROM %1").arg(table.name)); // a new breeding's own rows (Params)
    }

    qint64 done = 0;
    // The signal is emitted first and the flag tested after it, so a slot of progressed that calls
    // cancel stops the copy at once. The throw leaves through the caller's transaction, which then
    // rolls back.
    const auto progress = [&](const QString &table) {
        emit progressed(table, done, all);
        if (m_cancelled)
            throw NidarelError(QStringLiteral("La copie a été annulée : rien n'a été copié."));
    };
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const BreedingDatabase::SchemaTable &table = tables[t];
        // Rows are read in key order, so they are inserted in key order.
        QSqlQuery rows = Sql::run(from, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table.name, table.key));
        const QSqlRecord record = rows.record();
        QStringList columns;
        for (int c = 0; c < record.count(); ++c)
            columns << record.fieldName(c);
        // With 8 columns a group is 1000 / 8 = 125 rows, or 1000 bound values. A table of more
        // than 1000 columns still gets one row per statement.
        const int perStatement = qMax(1, ValuesPerStatement / int(columns.size()));
        // The full-group statement is prepared only when a table first fills a group; a table
        // smaller than one group never prepares it.
        std::optional<Sql::Prepared> whole; // prepared once, for every full group
        QVariantList values;
        int pending = 0;
        while (rows.next()) {
            for (int c = 0; c < columns.size(); ++c)
                values << rows.value(c);
            // Values pile up until pending reaches perStatement; only then is a statement run.
            if (++pending < perStatement)
                continue;
            if (!whole)
                whole.emplace(to, insertOf(table.name, columns, perStatement));
            whole->run(values);
            values.clear();
            // std::exchange adds the group to done and resets pending to 0 in one step.
            done += std::exchange(pending, 0);
            progress(table.name);
        }
        Sql::checkEnd(rows);
        // The remainder, always fewer rows than a full group, gets a statement built for its exact
        // count and run once.
        if (pending > 0) {
            Sql::run(to, insertOf(table.name, columns, pending), values);
            done += pending;
        }
        // Progress is reported once more per table, so even an empty table is announced and can be
        // cancelled.
        progress(table.name);
        // Rows that went missing in the copy are caught here, per table, before the next table
        // starts.
        const qint64 stored = countOf(to, table.name);
        if (stored != counts[t])
            throw NidarelError(QStringLiteral("La table %1 de la copie compte %2 lignes au lieu de %3 : rien n'a été "
                                              "copié.")
                                   .arg(table.name)
                                   .arg(stored)
                                   .arg(counts[t]));
        // The rows kept their source keys, so the target's key generation is moved to follow them.
        SqlDialect::of(to).keysFollowRows(to, table.name, table.key);
    }
}

Verdict BreedingCopy::toServer(const QString &filePath, const QSqlDatabase &serverDb, const QString &type,
                               const QString &breed, Existing existing)
{
    // The flag is cleared so that a cancel left from an earlier copy does not stop this one.
    m_cancelled = false;
    for (const Verdict &verdict : {checkBreedingName(type, breed), ServerBreedings::checkSchemaName(type, breed)})
        if (!verdict)
            return verdict;
    const QString target = ServerBreedings::schemaOf(type, breed);
    try {
        // With Refuse, an existing breeding is turned away before anything is read. With Replace,
        // the old schema is dropped only inside the transaction, after every row has arrived.
        if (existing == Existing::Refuse && ServerBreedings::exists(serverDb, type, breed))
            return Verdict::refused(
                QStringLiteral("L'élevage %1 existe déjà sur le serveur : il n'est pas remplacé.").arg(target));
        ScopedConnection file(filePath, true);
        // Built under a name of its own, unseen until the transaction ends; it takes the
        // breeding's name (and the old breeding goes) only once every table is copied.
        const QString work = QStringLiteral("nidarel_copie_") + QUuid::createUuid().toString(QUuid::Id128);
        Sql::begin(file.db()); // one snapshot of the file, should the program write it meanwhile
        try {
            // Schema creation, copy, drop and rename form one server transaction: a throw anywhere
            // undoes all four, and the old breeding stays.
            Sql::transaction(serverDb, [&] {
                ServerBreedings::createSchema(serverDb, work);
                copyRows(file.db(), serverDb);
                if (existing == Existing::Replace && ServerBreedings::exists(serverDb, type, breed))
                    Sql::run(serverDb, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(ServerBreedings::quoted(target)));
                Sql::run(serverDb, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                                       .arg(ServerBreedings::quoted(work), ServerBreedings::quoted(target)));
                // On success serverDb is left pointing at the new breeding.
                ServerBreedings::use(serverDb, target);
            });
        } catch (...) {
            Sql::rollback(file.db());
            throw;
        }
        Sql::rollback(file.db());
        // New tables have no statistics until the server's autovacuum comes by: without them
        // the first screens opened on the copy would be planned blind.
        for (const QString &table : SqlDialect::of(serverDb).tables(serverDb))
            Sql::run(serverDb, QStringLiteral("ANALYZE %1").arg(ServerBreedings::quoted(table)));
    } catch (const NidarelError &error) {
        // Only NidarelError becomes a refusal; any other exception goes on to the caller.
        return Verdict::refused(error.description());
    }
    return Accepted{};
}

Verdict BreedingCopy::fromServer(const QSqlDatabase &serverDb, const QString &filePath, Existing existing)
{
    m_cancelled = false;
    const auto refusedAsExisting = [&] {
        return Verdict::refused(QStringLiteral("Le fichier %1 existe déjà : il n'est pas remplacé.").arg(native(filePath)));
    };
    // With Refuse, an existing file is turned away before anything is written; it is tested again
    // before the rename.
    if (existing == Existing::Refuse && QFileInfo::exists(filePath))
        return refusedAsExisting();
    // The extension is taken off so that the work file is named from the same base; a path without
    // the extension is used whole.
    QString base = filePath;
    if (base.endsWith(QLatin1String(BreedingDatabase::Extension)))
        base.chop(qsizetype(qstrlen(BreedingDatabase::Extension)));
    const QString work = BreedingDatabase::copyWorkFile(base);
    try {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        removeWork(work); // what a copy cut short by a crash left
        // The work file starts as a copy of the current template, so it has the latest schema.
        // copyRows then deletes its own rows, Params among them.
        BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
        BreedingDatabase::createFromTemplate(ProgramFolder::templatePath(), work);
        {
            // The block closes the work file's connection before checkCopy reopens it and the
            // rename moves it.
            ScopedConnection file(work, false);
            // One snapshot of the breeding, whatever other workstations save meanwhile.
            Sql::run(serverDb, QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            try {
                // The file's inserts commit together or not at all.
                Sql::transaction(file.db(), [&] { copyRows(serverDb, file.db()); });
            } catch (...) {
                Sql::rollback(serverDb);
                throw;
            }
            Sql::rollback(serverDb); // it only read
        }
        // The full integrity check runs before the work file can take the target's name.
        BreedingDatabase::checkCopy(work);
        // Replace renames over the file in one step. Otherwise a file that appeared during the
        // copy is still refused, and the work file goes.
        if (existing == Existing::Replace)
            BreedingDatabase::replaceWith(work, filePath);
        else if (QFileInfo::exists(filePath)) {
            removeWork(work);
            return refusedAsExisting();
        } else if (!QFile::rename(work, filePath))
            throw NidarelError(QStringLiteral("La copie n'a pas pu prendre le nom %1.").arg(native(filePath)));
    } catch (const NidarelError &error) {
        // Any failure removes the work file and its journals; the target is never touched before
        // the rename.
        removeWork(work);
        return Verdict::refused(error.description());
    }
    return Accepted{};
}

namespace {
template <class Work>
Verdict onOwnConnection(const ServerAddress &address, const QString &password, Work &&work)
{
    // Each call gets its own connection name, so several copies can run at once.
    const QString name = ScopedConnection::uniqueName("copy");
    std::optional<Verdict> verdict;
    try {
        // The database handle lives only inside the try block, so no handle remains when the
        // connection is removed below.
        const QSqlDatabase db = ServerBreedings::connect(name, address, password);
        verdict = work(db);
    } catch (const NidarelError &error) {
        verdict = Verdict::refused(error.description());
    }
    // The handle is fetched without opening it, closed, then released before removeDatabase; this
    // holds even when connect threw.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return *verdict;
}
} // namespace

Verdict BreedingCopy::toServerAt(const QString &filePath, const ServerAddress &address, const QString &password,
                                 const QString &type, const QString &breed, Existing existing)
{
    return onOwnConnection(address, password,
                           [&](const QSqlDatabase &db) { return toServer(filePath, db, type, breed, existing); });
}

Verdict BreedingCopy::fromServerAt(const ServerAddress &address, const QString &password, const QString &type,
                                   const QString &breed, const QString &filePath, Existing existing)
{
    // The breeding must exist, and the search path is set to it, because fromServer reads whatever
    // breeding the connection points at.
    return onOwnConnection(address, password, [&](const QSqlDatabase &db) {
        if (!ServerBreedings::exists(db, type, breed))
            return Verdict::refused(QStringLiteral("L'élevage %1 n'existe pas sur le serveur.")
                                        .arg(ServerBreedings::schemaOf(type, breed)));
        ServerBreedings::use(db, ServerBreedings::schemaOf(type, breed));
        return fromServer(db, filePath, existing);
    });
}
