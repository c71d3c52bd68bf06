/*
 * Connects to a PostgreSQL server through Qt's driver and manages the breedings kept there, one
 * schema per breeding, named type__breed. connect sets up a named connection and opens it through
 * reopen. reopen turns libpq's refusal text into advice via refusalOf, then sets per-session
 * limits. use, list, exists and create work on schemas marked by a relation named nidarelschema.
 * The *At variants run the same calls on a temporary, uniquely named connection, which is removed
 * when they return or throw.
 */
#include "core/breeding/ServerBreedings.h"

#include "core/breeding/BreedingDatabase.h"

#include "core/common/NidarelError.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include <QFile>
#include <QSqlError>

QString ServerAddress::connectOptions() const
{
    // Options are joined with ';'. The service is left out when empty, so libpq's other settings
    // and defaults decide the server.
    QStringList options;
    if (!service.isEmpty())
        options << QStringLiteral("service=%1").arg(service);
    // With prefer, an unencrypted server is still accepted; with require, a server without TLS
    // refuses, which refusalOf reports as TlsNotOffered.
    options << QStringLiteral("sslmode=%1").arg(requireTls ? QStringLiteral("require") : QStringLiteral("prefer"));
    // A server that does not answer is said within seconds, and a connection that dies is noticed:
    // keepalives while a statement waits for its answer, and a limit on data left unacknowledged
    // (a statement sent into a cut network would otherwise wait for TCP's retries, a quarter of an
    // hour), above the statement limit so that a slow statement ends on the server first.
    options << QStringLiteral("connect_timeout=5") << QStringLiteral("keepalives_idle=5")
            << QStringLiteral("keepalives_interval=2") << QStringLiteral("keepalives_count=2")
            << QStringLiteral("tcp_user_timeout=8000")
            << QStringLiteral("application_name=Nidarel");
    return options.join(u';');
}

QString ServerAddress::described() const
{
    // A service on its own names the server. Once a host is given, the host form is shown even if
    // a service is set too.
    if (!service.isEmpty() && host.isEmpty())
        return QStringLiteral("service %1").arg(service);
    QString text = user.isEmpty() ? QString() : user + u'@';
    // An empty host shows as localhost. For example, user "u", no host, port 5433 and database "b"
    // give "u@localhost:5433/b".
    text += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        text += QStringLiteral(":%1").arg(port);
    if (!database.isEmpty())
        text += u'/' + database;
    return text;
}

namespace ServerBreedings {

namespace {

// PostgreSQL names hold at most 63 bytes.
constexpr qsizetype MaxIdentifier = 63;

QString schemaScript()
{
    // Built from the same schema source BreedingDatabase provides, rewritten by the server
    // dialect, so a server breeding gets the same tables.
    return SqlDialect::server().schemaScript(BreedingDatabase::schemaSource());
}

// What the user can do about each refusal.
QString refusalAdvice(Refusal refusal)
{
    // None and Other get no advice, so reopen falls back to Sql::describe's text for the error.
    switch (refusal) {
    case Refusal::PasswordNeeded:
        return QStringLiteral("Le serveur demande un mot de passe.");
    case Refusal::BadPassword:
        return QStringLiteral("Le mot de passe a été refusé par le serveur : vérifiez-le, ainsi que le nom "
                              "d'utilisateur.");
    case Refusal::HostUnknown:
        return QStringLiteral("Ce nom d'ordinateur est inconnu : vérifiez l'adresse du serveur.");
    case Refusal::NoServer:
        return QStringLiteral("Aucun serveur ne répond à cette adresse et à ce port : vérifiez-les, ou que le "
                              "serveur est bien démarré.");
    case Refusal::NoDatabase:
        return QStringLiteral("Cette base de données n'existe pas sur le serveur : vérifiez son nom.");
    case Refusal::UnknownUser:
        return QStringLiteral("Ce nom d'utilisateur est inconnu du serveur.");
    case Refusal::TlsNotOffered:
        return QStringLiteral("Le serveur ne propose pas de connexion chiffrée (TLS), alors qu'elle est "
                              "obligatoire : décochez la case ou demandez le chiffrement à l'administrateur du "
                              "serveur.");
    case Refusal::None:
    case Refusal::Other:
        break;
    }
    return QString();
}

} // namespace

Refusal refusalOf(const QString &message)
{
    // A case-insensitive substring test against any of the given phrases. The English and French
    // phrases cover both languages libpq may answer in.
    const auto has = [&](std::initializer_list<const char *> words) {
        for (const char *word : words)
            if (message.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                return true;
        return false;
    };
    // The tests run in order and the first match wins, so a message holding phrases of several
    // kinds takes the earliest kind.
    if (message.trimmed().isEmpty())
        return Refusal::None;
    if (has({"no password supplied"}))
        return Refusal::PasswordNeeded;
    if (has({"password authentication failed", "authentification par mot de passe a échoué"}))
        return Refusal::BadPassword;
    if (has({"could not translate host name", "n'a pas pu traduire le nom d'hôte"}))
        return Refusal::HostUnknown;
    if (has({"does not support SSL", "ne supporte pas SSL"}))
        return Refusal::TlsNotOffered;
    // A refused connection, a missing local socket, an expired timeout and an unreachable network
    // all mean nothing answered at that address and port.
    if (has({"Connection refused", "No such file or directory", "Connexion refusée", "Aucun fichier ou dossier",
             "timeout expired", "le délai est dépassé", "No route to host", "Network is unreachable"}))
        return Refusal::NoServer;
    // Both halves are required, since "does not exist" alone would also match a missing role,
    // which the next test handles.
    if (has({"database \"", "base de données"}) && has({"does not exist", "n'existe pas"}))
        return Refusal::NoDatabase;
    if (has({"role \"", "rôle «"}) && has({"does not exist", "n'existe pas"}))
        return Refusal::UnknownUser;
    return Refusal::Other;
}

QSqlDatabase connect(const QString &connectionName, const ServerAddress &address, const QString &password)
{
    const SqlDialect &dialect = SqlDialect::server();
    // addDatabase registers the name for the whole process. On failure it is removed again below,
    // so the name can be reused and no half-made connection remains.
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driver(), connectionName);
    db.setHostName(address.host);
    if (address.port > 0)
        db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(password);
    db.setConnectOptions(address.connectOptions());
    try {
        reopen(db, address);
    } catch (...) {
        // The handle is reset before removeDatabase, because Qt warns when a connection is removed
        // while a QSqlDatabase still refers to it. The exception then continues to the caller.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}

void reopen(QSqlDatabase &db, const ServerAddress &address)
{
    // The driver's raw text is both classified and kept as the error's detail; the user sees the
    // advice or, failing that, a generic description.
    if (!db.open()) {
        const QString words = db.lastError().databaseText();
        QString message = refusalAdvice(refusalOf(words));
        if (message.isEmpty())
            message = Sql::describe(db.lastError(), SqlDialect::server());
        throw NidarelError(QStringLiteral("Impossible de se connecter au serveur %1. %2").arg(address.described(), message),
                           words);
    }
    // Session settings end with the connection, so they are set again on every reopen.
    // StatementTimeoutSeconds of 5 becomes 5000 milliseconds.
    Sql::run(db, QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutSeconds * 1000));
    // A breeding is small beside the server's memory: its pages are read from the cache, not the
    // disk, and the planner told so reaches for the indexes (a few running treatments among twenty
    // years of them, a record by its key) rather than reading whole tables.
    Sql::run(db, QStringLiteral("SET random_page_cost = 1.1"));
}

Verdict checkSchemaName(const QString &type, const QString &breed)
{
    // The limit counts UTF-8 bytes, not characters: an accented letter takes two bytes, and the
    // two underscores count too. So fewer than 63 letters fit.
    if (schemaOf(type, breed).toUtf8().size() > MaxIdentifier)
        return Verdict::refused(QStringLiteral("Le nom de l'élevage et celui de la race sont trop longs pour un "
                                               "élevage sur un serveur : raccourcissez-les (au plus 60 lettres à eux "
                                               "deux environ)."));
    return Accepted{};
}

QString schemaOf(const QString &type, const QString &breed)
{
    // list splits on this double underscore to recover the type and the breed.
    return type + QStringLiteral("__") + breed;
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    // The standard SQL way to quote an identifier: a"b becomes "a""b", with the outer quotes
    // added.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// Unqualified table names then resolve in the breeding's schema first, and only then in public.
void use(const QSqlDatabase &db, const QString &schema)
{
    // An identifier cannot be bound: it is quoted, every double quote in it doubled.
    Sql::run(db, QStringLiteral("SET search_path TO %1, public").arg(quoted(schema)));
}

BreedingCatalog list(const QSqlDatabase &db)
{
    // A schema counts as a breeding only if it holds a relation named nidarelschema; all other
    // schemas on the server are skipped.
    const QStringList schemas = Sql::rows<QString>(
        Sql::run(db, QStringLiteral("SELECT n.nspname FROM pg_namespace n WHERE EXISTS (SELECT 1 FROM pg_class c "
                                    "WHERE c.relnamespace = n.oid AND c.relname = 'nidarelschema') ORDER BY n.nspname")),
        [](const Sql::Row &row) { return row.text(0); });
    QList<BreedingCatalog::Name> names;
    for (const QString &schema : schemas) {
        // The split is at the first double underscore. A name without one, or starting with one
        // (split 0), is skipped. "A__B__C" gives type "A" and breed "B__C"; only the type is
        // trimmed.
        const qsizetype split = schema.indexOf(QStringLiteral("__"));
        if (split > 0)
            names.append({schema.left(split).trimmed(), schema.mid(split + 2)});
    }
    return BreedingCatalog::of(names);
}

bool exists(const QSqlDatabase &db, const QString &type, const QString &breed)
{
    // Here the schema name is a value compared against pg_namespace, so it can be bound, unlike in
    // use().
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = ? AND c.relname = 'nidarelschema'"),
                       {schemaOf(type, breed)})
               .toInt() > 0;
}

void create(const QSqlDatabase &db, const QString &type, const QString &breed)
{
    // Both name checks run before any query, and the first refusal is thrown with its reason.
    for (const Verdict &verdict : {checkBreedingName(type, breed), checkSchemaName(type, breed)})
        if (!verdict)
            throw NidarelError(verdict.reason());
    const QString schema = schemaOf(type, breed);
    // This check runs outside the transaction. A schema created in between by another session
    // would surface as CREATE SCHEMA's own error.
    if (exists(db, type, breed))
        throw NidarelError(QStringLiteral("L'élevage %1 existe déjà sur le serveur.").arg(schema));
    // The extension, the schema and the tables are created in one transaction. PostgreSQL DDL is
    // transactional, so a failing script leaves no half-made schema.
    Sql::transaction(db, [&] { createSchema(db, schema); });
}

void createSchema(const QSqlDatabase &db, const QString &schema)
{
    // Ring numbers compare whatever their case through citext, shared by the database's breedings.
    if (!Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'citext'")).toInt())
        Sql::run(db, QStringLiteral("CREATE EXTENSION citext SCHEMA public"));
    Sql::run(db, QStringLiteral("CREATE SCHEMA %1").arg(quoted(schema)));
    // The script's unqualified CREATE statements land in the new schema because use() put it first
    // on the search path. This also leaves the connection pointed at the new schema.
    use(db, schema);
    Sql::runScript(db, schemaScript());
}

namespace {
template <class Work>
auto onOwnConnection(const ServerAddress &address, const QString &password, Work &&work)
{
    // The unique name keeps this short-lived connection apart from the caller's own ones.
    const QString name = ScopedConnection::uniqueName("server");
    struct Removal
    {
        QString name;
        // Runs after work returns or throws. database(name, false) fetches the handle without
        // opening it, and that temporary is destroyed before removeDatabase is called.
        ~Removal()
        {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    } removal{name};
    // The connection returned by connect exists only as work's argument, so it is destroyed at the
    // end of this statement, before removal's destructor runs. If connect itself throws, it has
    // already removed the name.
    return work(connect(name, address, password));
}
} // namespace

BreedingCatalog listAt(const ServerAddress &address, const QString &password)
{
    return onOwnConnection(address, password, [](const QSqlDatabase &db) { return list(db); });
}

bool existsAt(const ServerAddress &address, const QString &type, const QString &breed, const QString &password)
{
    return onOwnConnection(address, password, [&](const QSqlDatabase &db) { return exists(db, type, breed); });
}

void createAt(const ServerAddress &address, const QString &type, const QString &breed, const QString &password)
{
    onOwnConnection(address, password, [&](const QSqlDatabase &db) { create(db, type, breed); });
}

} // namespace ServerBreedings
