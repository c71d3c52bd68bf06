#pragma once

#include "core/breeding/ServerBreedings.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// One open breeding file: a named SQLite connection that every store uses.
class BreedingDatabase
{
public:
    static constexpr auto Extension = ".sqlite";

    BreedingDatabase();
    ~BreedingDatabase();
    BreedingDatabase(const BreedingDatabase &) = delete;
    BreedingDatabase &operator=(const BreedingDatabase &) = delete;

    // Opens an existing breeding file; raises NidarelError when it is not one. The file is
    // checked first (its tables, then SQLite's integrity check): a damaged one is opened for
    // reading only, every write on it refused, and damageNotice() tells the user.
    // knownGoodStamp: the stamp() the file had after its last good check; while the file still
    // has it, the integrity check (0.2 s on twenty seasons, 0.5 s when the file is not in the
    // system's cache) is skipped.
    // A sound file of an older schema is brought up to date; beforeUpgrade runs first (a backup
    // of it, say). A file or folder the program cannot write into is opened for reading only,
    // as readOnlyNotice() tells.
    void open(const QString &path, const QString &knownGoodStamp = QString(),
              const std::function<void()> &beforeUpgrade = {});
    // Opens a breeding kept on a PostgreSQL server (ServerBreedings); raises NidarelError when
    // the server cannot be reached or has no such breeding. A user the server lets only read
    // gets a read-only breeding, as readOnlyNotice() tells. path() is then empty.
    void openOnServer(const ServerAddress &address, const QString &type, const QString &breed,
                      const QString &password = QString());
    bool isOnServer() const { return m_server.has_value(); }
    // A server breeding whose connection was found lost (a statement failed so): every statement
    // fails with lostNotice() (French, naming the server) until reconnect() succeeds.
    bool isLost() const { return !m_lostNotice.isEmpty(); }
    QString lostNotice() const { return m_lostNotice; }
    // Connects again to the server breeding, within the connection's time limit, pointed at the
    // breeding with its rights checked again; onClosing, onOpened, then onReconnected run around
    // it. Raises NidarelError (French) when the server is still away: the breeding stays lost.
    void reconnect();
    std::function<void()> onReconnected;
    // The server's address and the breeding's schema there, while one is open.
    std::optional<ServerAddress> server() const { return m_server; }
    QString serverBreeding() const { return m_serverBreeding; }
    // The file's size and modification time, as text (empty when it does not exist).
    static QString stamp(const QString &path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    // Non-empty (French) when the open file failed its check and is read-only.
    QString damageNotice() const { return m_damageNotice; }
    bool isDamaged() const { return !m_damageNotice.isEmpty(); }
    // Non-empty (French) when the open file or its folder is protected against writing.
    QString readOnlyNotice() const { return m_readOnlyNotice; }
    // The open file found damaged after its opening (a read met the damage, a copy of it failed
    // its check): from now on it is read-only as a file found damaged at opening, and
    // onDamageFound runs. False when it was known damaged already.
    bool markDamaged(const QString &detail);
    std::function<void()> onDamageFound;
    // Run once a breeding is open (a failure closes it again and is raised), and just before
    // its connection closes: what follows the open breeding (the other workstations' events).
    std::function<void()> onOpened;
    std::function<void()> onClosing;
    // Why writes are refused on the open file (French), or empty.
    QString writeRefusal() const;
    QSqlDatabase db() const;

    // type + "__" + breed + ".sqlite"
    static QString fileName(const QString &type, const QString &breed);
    // Writes the template from the compiled-in schema when it is missing.
    static void ensureTemplate(const QString &templatePath);
    // A new breeding file is a byte-for-byte copy of the template.
    static void createFromTemplate(const QString &templatePath, const QString &path);
    // Rewrites "<base>.sqlite" compactly through its work file. The database is replaced only
    // once the copy is complete and checked; on failure it is untouched. beforeReplace runs once
    // the copy is checked, just before it takes the database's place, and is given the copy.
    static void compact(const QString &pathWithoutExtension,
                        const std::function<void(const QString &checkedCopy)> &beforeReplace = {});
    // "<base>..optimisation.sqlite": breeding names cannot hold "..", so no breeding has this name.
    static QString compactionWorkFile(const QString &pathWithoutExtension)
    {
        return pathWithoutExtension + QStringLiteral("..optimisation") + QLatin1String(Extension);
    }
    // "<base>..importation.sqlite": where an Access file is converted before it becomes <base>.sqlite.
    static QString importWorkFile(const QString &pathWithoutExtension)
    {
        return pathWithoutExtension + QStringLiteral("..importation") + QLatin1String(Extension);
    }

    // "<base>..copie.sqlite": where a breeding copied from a server is written before it becomes <base>.sqlite.
    static QString copyWorkFile(const QString &pathWithoutExtension)
    {
        return pathWithoutExtension + QStringLiteral("..copie") + QLatin1String(Extension);
    }
    // Moves a finished work file onto target in one step, replacing what is there; raises
    // NidarelError (French) when it cannot.
    static void replaceWith(const QString &work, const QString &target);

    // The text of schema.sql, as compiled into the program.
    static QString schemaSource();
    // The tables of a breeding, as schema.sql creates them, each with its key column.
    struct SchemaTable
    {
        QString name;
        QString key;
    };
    static const QList<SchemaTable> &schemaTables();

    // Writes a consistent copy of a breeding file (open or not) to target, then checks it as
    // checkCopy does; on failure nothing is left at target.
    static void copyChecked(const QString &source, const QString &target);
    // Raises NidarelError unless the file passes SQLite's integrity check and is a breeding.
    static void checkCopy(const QString &path);
    // What SQLite's integrity check finds wrong with a file (opened apart, read-only), in the
    // engine's words; empty when the file is sound or cannot be opened at all.
    static QString damageOfFile(const QString &path);

private:
    // An opening that failed half-way: its connection is dropped and nothing of it kept.
    void abandon(QSqlDatabase &db);
    void opened();
    // Points a new connection at a server breeding: its schema, its tables, and what the user may do.
    void markLost();
    void enterServerBreeding(const QSqlDatabase &db, const ServerAddress &address, const QString &schema);

    QString m_connection;
    QString m_path;
    QString m_damageNotice;
    QString m_readOnlyNotice;
    std::optional<ServerAddress> m_server;
    QString m_serverBreeding;
    QString m_lostNotice;
};
