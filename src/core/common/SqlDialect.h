#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class QSqlDriver;
class QSqlError;
class QSqlQuery;

// What one database engine does its own way. Stores write standard SQL with bound values and
// ask the dialect of their connection for the rest, so that another engine (PostgreSQL through
// Qt's QPSQL, say) is one more subclass rather than edits in every store. A dialect holds no
// state: one constant instance per engine.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // The dialect of a connection's driver; NidarelError for an engine the program has none for.
    static const SqlDialect &of(const QSqlDatabase &db);
    static const SqlDialect &of(const QSqlDriver *driver);
    // The engine of breeding files, their template, backups and compaction copies.
    static const SqlDialect &files();
    // The engine of breedings kept on a server (PostgreSQL).
    static const SqlDialect &server();

    // Connecting: the Qt SQL driver, and the connect options that open a database read-only.
    virtual QString driver() const = 0;
    virtual QString readOnlyOptions() const = 0;

    // What a failure means for the user, whatever the engine's own codes. Lost: the connection
    // to a server broke (server stopped or restarted, network cut, session ended by the server).
    enum class Failure { Other, Full, ReadOnly, Corrupt, NotADatabase, Busy, CantOpen, IoError, MissingPart, Lost };
    virtual Failure failure(const QSqlError &error) const = 0;

    // Whether a result may be read row by row while other statements run on the connection
    // (forward-only queries). A server connection reading row by row runs nothing else meanwhile,
    // and stores run statements inside their loops: there, results come whole.
    virtual bool readsRowByRow() const = 0;

    // The statements that open a transaction. The writers of one breeding take turns from there
    // to the commit, so that what a rule checked inside the transaction (a ring number free, a
    // box empty) still holds when its write lands, whoever else saves at the same time.
    virtual QStringList beginStatements() const = 0;

    // An INSERT whose new key is wanted: the statement to run, then the key read from it.
    virtual QString insertGivingKey(const QString &insert, const QString &keyColumn) const = 0;
    virtual qint64 insertedKey(QSqlQuery &query) const = 0;

    // Keys passed as one bound value, whatever their number: "x IN (" + keyListSelect() + ")"
    // bound with keyListValue(keys).
    virtual QString keyListSelect() const = 0;
    virtual QVariant keyListValue(const QList<qint64> &keys) const = 0;

    // A text column read as a whole number for sorting: its leading digits, 0 when none.
    virtual QString integerOf(const QString &column) const = 0;

    // The statement that makes the connection refuse (or accept again) every write.
    virtual QString refuseWritesStatement(bool refuse) const = 0;

    // The schema version a breeding database carries, and its tables.
    virtual int schemaVersion(const QSqlDatabase &db) const = 0;
    virtual void setSchemaVersion(const QSqlDatabase &db, int version) const = 0;
    virtual QStringList tables(const QSqlDatabase &db) const = 0;

    // What the engine finds wrong with the database; empty when it is sound. Quick checks the
    // pages and their links, Full also every index against its table.
    enum class Check { Quick, Full };
    virtual QStringList problems(const QSqlDatabase &db, Check depth) const = 0;

    // After rows were written with their own keys (a copy, an import), the next key given is
    // past the largest: keys are never reused.
    virtual void keysFollowRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn) const = 0;

    // The script creating a breeding's tables on this engine, from schema.sql (written for the
    // breeding files): one schema, each engine's own types.
    virtual QString schemaScript(const QString &fileSchema) const = 0;

    // Writes a compact, consistent copy of the database to a new file at target.
    virtual void copyTo(const QSqlDatabase &db, const QString &target) const = 0;

protected:
    // "1,2,3"
    static QString joinedKeys(const QList<qint64> &keys);
};
