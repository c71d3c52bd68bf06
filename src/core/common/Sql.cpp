/*
 * Runs SQL statements for the stores and turns failures into a NidarelError that carries a French
 * sentence and the engine's own words. Statements go through run or Prepared, which check that the
 * connection is open, pick forward-only reading from the connection's dialect, and pass any failed
 * prepare or exec to fail. A failure is reported in this order: the write refusal recorded for the
 * connection, then the damage or loss watcher registered for its driver, then describe's generic
 * sentence. One mutex guards the refusal table and both watcher tables, which are process-wide
 * statics shared by every thread. Transactions open through begin and end through commit, and any
 * failure between them goes to rollback.
 */
#include "core/common/Sql.h"

#include "core/common/NidarelError.h"
#include "core/common/SqlDialect.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

namespace {

// Connections on which every write is refused, with the reason told instead.
QMutex refusedMutex;
// Built on first call and keyed by connection name, so every QSqlDatabase handle to the same
// connection shares one entry until allowWrites removes it.
QHash<QString, QString> &refusedWrites()
{
    static QHash<QString, QString> reasons;
    return reasons;
}

// Empty when no refusal is recorded, because QHash::value gives a default QString for a missing
// key.
QString refusalOf(const QSqlDatabase &db)
{
    QMutexLocker lock(&refusedMutex);
    return refusedWrites().value(db.connectionName());
}

// Watchers of damage and of a lost connection, by the connection's driver (which a query knows
// as well as its connection).
using Watchers = QHash<const QSqlDriver *, std::function<QString(const QString &)>>;
// Keyed by driver pointer so that checkEnd, which has only a query's driver, can still reach the
// watcher. Each driver has one watcher, and a second insert replaces the first.
Watchers &damageWatchers()
{
    static Watchers watchers;
    return watchers;
}
Watchers &lossWatchers()
{
    static Watchers watchers;
    return watchers;
}

// What the watcher of that driver answers for the engine's words; empty without a watcher.
QString told(const Watchers &watchers, const QSqlDriver *driver, const QString &detail)
{
    // The watcher is copied out under the lock and called after the lock is released. QMutex is
    // not recursive, so a watcher that registers, unregisters or refuses writes would otherwise
    // deadlock, and a slow watcher does not hold up other threads.
    std::function<QString(const QString &)> watcher;
    {
        QMutexLocker lock(&refusedMutex);
        watcher = watchers.value(driver);
    }
    return watcher ? watcher(detail) : QString();
}

// A statement tried on a closed connection: a lost server connection says so, as its failure did.
[[noreturn]] void notOpen(const QSqlDatabase &db)
{
    // The detail is empty because no engine error exists here. With no watcher, or a watcher that
    // answers empty, the generic no-breeding-open sentence is thrown.
    const QString lost = told(lossWatchers(), db.driver(), QString());
    throw NidarelError(lost.isEmpty() ? QStringLiteral("Aucune base d'élevage n'est ouverte.") : lost);
}

// Prefers the engine's own message and falls back to Qt's combined text when the driver gave none.
QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// The error a failure raises: a damaged file is first told to its connection's watcher.
NidarelError errorFor(const QSqlDriver *driver, const QSqlError &error)
{
    using enum SqlDialect::Failure;
    // SqlDialect::of throws for an unknown driver, so an error from an unsupported engine surfaces
    // as that complaint instead.
    const SqlDialect &dialect = SqlDialect::of(driver);
    const SqlDialect::Failure failure = dialect.failure(error);
    // Only these three failures consult a watcher: Lost uses the loss table and the two damage
    // kinds use the damage table. Every other failure, and any watcher answering empty, falls
    // through to describe, and the engine text is kept as the error's second part.
    if (failure == Corrupt || failure == NotADatabase || failure == Lost) {
        const QString notice = told(failure == Lost ? lossWatchers() : damageWatchers(), driver, engineText(error));
        if (!notice.isEmpty())
            return NidarelError(notice, engineText(error));
    }
    return NidarelError(Sql::describe(error, dialect), engineText(error));
}

[[noreturn]] void fail(const QSqlDatabase &db, const QSqlError &error)
{
    // A read-only failure on a connection passed to refuseWrites reports the recorded reason
    // alone, with no engine detail. A read-only failure with no recorded reason gets the ordinary
    // description.
    if (SqlDialect::of(db).failure(error) == SqlDialect::Failure::ReadOnly) {
        const QString refusal = refusalOf(db);
        if (!refusal.isEmpty())
            throw NidarelError(refusal);
    }
    throw errorFor(db.driver(), error);
}

} // namespace

namespace Sql {

// Shared by the Corrupt, NotADatabase and MissingPart sentences of describe.
QString damagedFileAdvice()
{
    return QStringLiteral("Remplacez-le par une copie saine : une copie de sauvegarde de votre élevage, ou l'une des "
                          "sauvegardes automatiques (menu Utilitaires, « Restaurer une sauvegarde »).");
}

// Maps the dialect's Failure to a fixed French sentence. The switch covers every enumerator, so
// sentence is always set before the return.
QString describe(const QSqlError &error, const SqlDialect &dialect)
{
    using enum SqlDialect::Failure;
    const QString engine = engineText(error);
    QString sentence;
    switch (dialect.failure(error)) {
    case Full:
        sentence = QStringLiteral("Le disque est plein : rien n'a été enregistré. Libérez de la place sur le disque, "
                                  "puis recommencez.");
        break;
    case ReadOnly:
        sentence = QStringLiteral("Le fichier de l'élevage est protégé en écriture : rien n'a été enregistré. "
                                  "Vérifiez que le fichier, son dossier et le support (clé USB, carte) ne sont pas en "
                                  "lecture seule, puis rouvrez l'élevage.");
        break;
    case Corrupt:
        sentence = QStringLiteral("Le fichier de l'élevage est endommagé : ses données ne peuvent pas être lues en "
                                  "entier. ") +
                   damagedFileAdvice();
        break;
    case NotADatabase:
        sentence = QStringLiteral("Ce fichier n'est pas une base d'élevage, ou il est trop endommagé pour être lu. ") +
                   damagedFileAdvice();
        break;
    case Busy:
        sentence = QStringLiteral("Le fichier de l'élevage est occupé par un autre programme (ou par Nidarel ouvert "
                                  "une seconde fois) : rien n'a été enregistré. Fermez cet autre programme, puis "
                                  "recommencez.");
        break;
    case CantOpen:
        sentence = QStringLiteral("Le fichier de l'élevage ne peut pas être ouvert : vérifiez qu'il existe toujours, "
                                  "que son dossier est accessible et n'est pas protégé en écriture, puis "
                                  "recommencez.");
        break;
    case IoError:
        sentence = QStringLiteral("Le disque n'a pas pu lire ou écrire le fichier de l'élevage : vérifiez que le "
                                  "support (clé USB, disque réseau) est bien branché, puis recommencez.");
        break;
    case MissingPart:
        sentence = QStringLiteral("Il manque une partie du fichier de l'élevage (une table ou une colonne) : il "
                                  "est endommagé ou vient d'un autre programme. ") +
                   damagedFileAdvice();
        break;
    case Lost:
        sentence = QStringLiteral("La connexion au serveur est perdue : rien n'a été enregistré. Vérifiez le réseau, "
                                  "puis fermez l'élevage et rouvrez-le (menu Utilitaires, « Changer d'élevage »).");
        break;
    case Other:
        sentence = QStringLiteral("La base de données a refusé l'opération : rien n'a été enregistré. Recommencez ; si "
                                  "elle est refusée de nouveau, fermez l'élevage et rouvrez-le (menu Utilitaires, "
                                  "« Changer d'élevage »).");
        break;
    }
    // Example: a Full failure with engine text E gives the Full sentence, a newline, then "Détail
    // : E". With no engine text the sentence stands alone.
    return engine.isEmpty() ? sentence : sentence + QStringLiteral("\nDétail : ") + engine;
}

// Runs the dialect's refuse statement first and only then records the reason under the
// connection's name.
void refuseWrites(const QSqlDatabase &db, const QString &reason)
{
    QSqlDatabase copy = db;
    QSqlQuery(copy).exec(SqlDialect::of(db).refuseWritesStatement(true));
    QMutexLocker lock(&refusedMutex);
    refusedWrites().insert(db.connectionName(), reason);
}

// The record is cleared before the connection is touched, so even a closed connection stops
// reporting a refusal. The accept statement runs only while the connection is open.
void allowWrites(const QSqlDatabase &db)
{
    {
        QMutexLocker lock(&refusedMutex);
        refusedWrites().remove(db.connectionName());
    }
    if (db.isOpen()) {
        QSqlDatabase copy = db;
        QSqlQuery(copy).exec(SqlDialect::of(db).refuseWritesStatement(false));
    }
}

QString writeRefusal(const QSqlDatabase &db)
{
    return refusalOf(db);
}

// Registers under the connection's driver and replaces any earlier watcher for it. unwatchDamage
// removes the entry by the same key, and the loss pair below works the same way.
void watchDamage(const QSqlDatabase &db, const std::function<QString(const QString &detail)> &watcher)
{
    QMutexLocker lock(&refusedMutex);
    damageWatchers().insert(db.driver(), watcher);
}

void unwatchDamage(const QSqlDatabase &db)
{
    QMutexLocker lock(&refusedMutex);
    damageWatchers().remove(db.driver());
}

void watchLoss(const QSqlDatabase &db, const std::function<QString(const QString &detail)> &watcher)
{
    QMutexLocker lock(&refusedMutex);
    lossWatchers().insert(db.driver(), watcher);
}

void unwatchLoss(const QSqlDatabase &db)
{
    QMutexLocker lock(&refusedMutex);
    lossWatchers().remove(db.driver());
}

// A closed connection is caught before any query is built, so a lost server connection reports
// through notOpen and its loss watcher rather than through a driver error.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    if (!db.isOpen())
        notOpen(db);
    QSqlQuery query(db);
    query.setForwardOnly(SqlDialect::of(db).readsRowByRow());
    // A statement without values runs as it is: a server cannot prepare some (SET, CREATE ...).
    if (values.isEmpty()) {
        if (!query.exec(statement))
            fail(db, query.lastError());
        return query;
    }
    // With values, the statement is prepared and each value is bound by position, in list order,
    // to the "?" marks. A prepare or exec failure goes to fail, which never returns.
    if (!query.prepare(statement))
        fail(db, query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(db, query.lastError());
    // The query comes back positioned before its first row, and the caller steps through it with
    // next().
    return query;
}

// Prepares once in the constructor and throws if the connection is closed or the statement fails
// to prepare, so a constructed Prepared always holds a prepared query.
Prepared::Prepared(const QSqlDatabase &db, const QString &statement) : m_db(db), m_query(db)
{
    if (!db.isOpen())
        notOpen(db);
    m_query.setForwardOnly(SqlDialect::of(db).readsRowByRow());
    if (!m_query.prepare(statement))
        fail(db, m_query.lastError());
}

QSqlQuery &Prepared::run(const QVariantList &values)
{
    // finish releases the previous run's result set before new values are bound, so rows still
    // being read from the last run are no longer available after this call.
    m_query.finish();
    // Binds by index, so values[0] goes to the first "?" mark.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.bindValue(int(i), values[i]);
    if (!m_query.exec())
        fail(m_db, m_query.lastError());
    // Returned by reference to the member: it stays valid while the Prepared lives and is replaced
    // by the next run.
    return m_query;
}

void runScript(const QSqlDatabase &db, const QString &script)
{
    // A line whose trimmed text starts with "--" is dropped whole, while a "--" after code on the
    // same line stays. Example: "-- t\nCREATE TABLE a(b);\n" splits into "-- t\nCREATE TABLE a(b)"
    // and "\n". The first becomes "CREATE TABLE a(b)\n"; the second is blank and is skipped.
    for (const QString &statement : script.split(QLatin1Char(';'))) {
        QString text;
        for (const QString &line : statement.split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                text += line + QLatin1Char('\n');
        if (!text.trimmed().isEmpty())
            run(db, text);
    }
}

qint64 insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &keyColumn)
{
    const SqlDialect &dialect = SqlDialect::of(db);
    // The dialect may rewrite the INSERT so that it yields its key (SQLite keeps it unchanged),
    // and the key is then read back from the query that ran it.
    QSqlQuery query = run(db, dialect.insertGivingKey(statement, keyColumn), values);
    return dialect.insertedKey(query);
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = run(db, statement, values);
    // A false next() means either no row or a read error. checkEnd throws for the error, so an
    // invalid QVariant is returned only for an empty result.
    if (query.next())
        return query.value(0);
    checkEnd(query);
    return QVariant();
}

// Through statements rather than QSqlDatabase::transaction(), which drops SQLite's error code.
void begin(const QSqlDatabase &db)
{
    const QStringList statements = SqlDialect::of(db).beginStatements();
    // The first statement runs outside the try because if it fails no transaction is open and
    // there is nothing to roll back. A failure in any later statement rolls back the transaction
    // the first one opened, then rethrows.
    run(db, statements.first());
    try {
        for (qsizetype i = 1; i < statements.size(); ++i)
            run(db, statements[i]);
    } catch (...) {
        rollback(db);
        throw;
    }
}

void commit(const QSqlDatabase &db)
{
    // Goes through run so that a failed commit throws a described NidarelError, which
    // Sql::transaction then answers with a rollback.
    run(db, QStringLiteral("COMMIT"));
}

void rollback(const QSqlDatabase &db)
{
    // Uses a bare QSqlQuery and ignores its result rather than calling run. It is called from
    // catch blocks in begin and transaction, where a throw would replace the error being rethrown.
    // A closed connection returns at once.
    if (!db.isOpen())
        return;
    // Nothing to do when SQLite already ended the transaction on the error.
    QSqlQuery query(db);
    query.exec(QStringLiteral("ROLLBACK"));
}

std::optional<int> Row::optionalNumber(int column) const
{
    const QVariant v = m_query.value(column);
    // NULL gives nullopt. Any other value goes through toInt, so a non-numeric text reads as 0.
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<double> Row::optionalDecimal(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

std::optional<bool> Row::optionalFlag(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? std::nullopt : std::optional<bool>(v.toBool());
}

void checkEnd(const QSqlQuery &query)
{
    // next() returning false looks the same at the end of the rows and on a read failure;
    // lastError is valid only in the second case. Only the query's driver is at hand here, which
    // is why the watchers are keyed by driver.
    if (query.lastError().isValid())
        throw errorFor(query.driver(), query.lastError());
}

QVariant orNull(const std::optional<int> &value)
{
    // The empty case is a null QVariant typed int, so the driver binds a NULL of a known type. For
    // example, nullopt binds NULL and 5 binds 5.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QVariant orNull(const std::optional<bool> &value)
{
    // A flag binds as the integer 1 or 0, so true gives 1, and nullopt gives a NULL typed int as
    // in the number overload.
    return value ? QVariant(*value ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

QVariant orNull(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

} // namespace Sql

// Example: 3 gives "?,?,?" and 0 gives an empty string.
QString Sql::placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}
