#pragma once

#include "core/breeding/BreedingCatalog.h"

#include <QSqlDatabase>
#include <QString>

// Where a PostgreSQL server keeps breedings, as libpq finds it: a service of pg_service.conf, or
// a host, port, database and user; what is left empty takes libpq's own defaults (PGHOST, ...).
// The password is never kept here: it comes from ~/.pgpass, or is asked and passed for one
// connection only.
struct ServerAddress
{
    QString service;
    QString host;
    int port = 0;
    QString database;
    QString user;
    bool requireTls = false; // otherwise TLS is used when the server offers it

    // The libpq connection options Qt's driver passes on ("service=x;sslmode=prefer;...").
    QString connectOptions() const;
    // For the title and status bars: "user@host:port/database" or "service x"; never a password.
    QString described() const;
    bool operator==(const ServerAddress &) const = default;
};

// The breedings of one server database: one schema per breeding, named as a breeding file
// without its extension ("Pigeons__Cauchois"), holding the tables of a breeding.
namespace ServerBreedings {

// Seconds a statement may run before the server stops it: no screen waits longer.
constexpr int StatementTimeoutSeconds = 5;

// Why a connection was refused, read from libpq's words (English, or French when the desktop is).
enum class Refusal { None, PasswordNeeded, BadPassword, HostUnknown, NoServer, NoDatabase, UnknownUser, TlsNotOffered, Other };
Refusal refusalOf(const QString &libpqMessage);

// Opens a connection under that name; raises NidarelError (French, libpq's words as its
// detail) when the server cannot be reached or refuses the user.
QSqlDatabase connect(const QString &connectionName, const ServerAddress &address, const QString &password = {});
// Opens again a connection made by connect() and closed since (after it was lost), with the same
// address and password; raises NidarelError (French) as connect() does.
void reopen(QSqlDatabase &db, const ServerAddress &address);
// The schema of a breeding, and the same quoted for SQL; refused (French) when the server
// cannot hold so long a name.
QString schemaOf(const QString &type, const QString &breed);
Verdict checkSchemaName(const QString &type, const QString &breed);
QString quoted(const QString &identifier);
// Points the connection at a breeding's schema (the shared extensions stay reachable).
void use(const QSqlDatabase &db, const QString &schema);
// The breedings the database holds, as the selection lists files.
BreedingCatalog list(const QSqlDatabase &db);
bool exists(const QSqlDatabase &db, const QString &type, const QString &breed);
// Creates an empty breeding (its schema and tables, as a new breeding file is); raises
// NidarelError when it exists already or the user may not create it.
void create(const QSqlDatabase &db, const QString &type, const QString &breed);
// The same through a connection of their own to that server.
BreedingCatalog listAt(const ServerAddress &address, const QString &password = {});
bool existsAt(const ServerAddress &address, const QString &type, const QString &breed, const QString &password = {});
void createAt(const ServerAddress &address, const QString &type, const QString &breed, const QString &password = {});
// The schema and tables of a breeding under that name, inside the caller's transaction, the
// connection left pointed at it; no checks of the name.
void createSchema(const QSqlDatabase &db, const QString &schema);

} // namespace ServerBreedings
