#pragma once

#include "core/common/Checked.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

struct ServerAddress;

// Copies a whole breeding between a breeding file and a breeding on a PostgreSQL server, either
// way: every table, every row with its key, so every link holds and new keys follow the largest.
//
// Nothing half-done. To the server, everything runs in one transaction that builds the breeding
// in a schema of its own and gives it the breeding's name only at the end; to a file, the rows go
// into a work file "<base>..copie.sqlite" that takes the file's name once checked (SQLite's
// integrity check). Both ways, each table must hold as many rows as the source's. A failure, a
// cancel or a crash leaves the target as it was.
//
// An existing target is refused unless Existing::Replace is given (once the user agreed): the old
// breeding then goes only when the copy has succeeded.
class BreedingCopy : public QObject
{
    Q_OBJECT
public:
    enum class Existing { Refuse, Replace };

    explicit BreedingCopy(QObject *parent = nullptr) : QObject(parent) {}

    // The breeding file at filePath becomes the breeding type/breed of serverDb's database. On
    // success serverDb points at the new breeding; otherwise it is left as it was.
    Verdict toServer(const QString &filePath, const QSqlDatabase &serverDb, const QString &type, const QString &breed,
                     Existing existing = Existing::Refuse);
    // The server breeding serverDb points at (its search_path) becomes the breeding file at
    // filePath. The rows are read as one snapshot, whatever other workstations save meanwhile.
    Verdict fromServer(const QSqlDatabase &serverDb, const QString &filePath, Existing existing = Existing::Refuse);

    // The same through a connection of their own to the server at address (for the screens,
    // which hold no connection); a server that cannot be reached is refused in French.
    Verdict toServerAt(const QString &filePath, const ServerAddress &address, const QString &password,
                       const QString &type, const QString &breed, Existing existing = Existing::Refuse);
    Verdict fromServerAt(const ServerAddress &address, const QString &password, const QString &type,
                         const QString &breed, const QString &filePath, Existing existing = Existing::Refuse);

    // Stops the copy under way at its next group of rows (from a slot of progressed, say).
    void cancel() { m_cancelled = true; }

signals:
    // The table being copied; the rows copied so far and those of the whole breeding.
    void progressed(const QString &table, qint64 rowsDone, qint64 rowsInAll);

private:
    void copyRows(const QSqlDatabase &from, const QSqlDatabase &to);

    bool m_cancelled = false;
};
