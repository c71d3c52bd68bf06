/*
 * Drives BreedingCopy in both directions between a generated SQLite breeding file and a PostgreSQL
 * schema. Tables are compared using the list and keys from BreedingDatabase::schemaTables.
 * initTestCase builds one season once with an external tool. For each test, init creates a fresh
 * fixture and a separately named server connection; cleanup closes and removes that connection,
 * drops the fixture, and deletes every file in the temporary folder whose name contains "back".
 * The progressed signal is watched both to check the progress figures and to cancel a copy
 * mid-way.
 */
#include "core/breeding/BreedingCopy.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"

#include "support/BreedingFixture.h"
#include "support/TestMain.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// A breeding copied from a file to a server and back: every table comes back value for value,
// keys kept, and new keys follow the largest; an existing target is refused unless replacing is
// asked; a copy cancelled half-way leaves the target as it was, and no work file or schema behind.
// Runs on the test server only (the "_pg" run).
class tst_BreedingCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built once, in initTestCase. Tests read from it or copy it, and they write their results to
    // other files.
    QString m_generated; // one generated season
    // Recreated in init and reset in cleanup, so each test starts from its own breeding.
    std::unique_ptr<BreedingFixture> m_fx;
    // Empty between tests. cleanup uses that to tell whether there is a connection to close.
    QString m_connection;

    // Passing false fetches the connection that init opened, without opening it again.
    QSqlDatabase server() const { return QSqlDatabase::database(m_connection, false); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Every row of every table, in key order, values as the file's engine gives them.
    static QList<QVariantList> contents(const QSqlDatabase &db, const QString &table)
    {
        QList<QVariantList> rows;
        // The table must be one of schemaTables, because its key gives the row order that makes
        // two dumps comparable.
        const BreedingDatabase::SchemaTable *found = nullptr;
        for (const auto &t : BreedingDatabase::schemaTables())
            if (t.name == table)
                found = &t;
        // Rows are compared as QVariant lists. The round-trip test compares two SQLite files, so
        // both sides convert values with the same engine.
        QSqlQuery query = Sql::run(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, found->key));
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < query.record().count(); ++c)
                row << query.value(c);
            rows << row;
        }
        return rows;
    }
    static QStringList tableNames()
    {
        QStringList names;
        // Keeps the order of schemaTables. The round-trip test expects progress to visit the
        // tables in exactly this order.
        for (const auto &t : BreedingDatabase::schemaTables())
            names << t.name;
        return names;
    }
    qint64 serverCount(const QString &schema, const QString &table) const
    {
        // The schema name needs quoting because names such as "Pigeons__Copie d'Été" contain
        // spaces and quotes. Table names are inserted as they are.
        return Sql::scalar(server(), QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(ServerBreedings::quoted(schema), table))
            .toLongLong();
    }
    QStringList schemas() const
    {
        // Lists every schema on the server, so a schema left behind by a cancelled copy shows up
        // as a difference.
        return Sql::rows<QString>(Sql::run(server(), QStringLiteral("SELECT nspname FROM pg_namespace ORDER BY 1")),
                                  [](const Sql::Row &r) { return r.text(0); });
    }
    // search_path tells which breeding schema the connection currently works on.
    QString searchPath() const { return Sql::scalar(server(), QStringLiteral("SHOW search_path")).toString(); }

private slots:
    void initTestCase()
    {
        // Without a test server, nothing is generated. init then skips every test.
        if (!TestEnvironment::testServer(QString()))
            return;
        QVERIFY(m_dir.isValid());
        m_generated = path(QStringLiteral("generated.sqlite"));
        // A fixed seed gives the same generated season on every run.
        runTool(QStringLiteral(NIDAREL_MAKEBREEDING),
                {QStringLiteral("--seasons"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7"), m_generated});
    }
    void init()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        m_fx = std::make_unique<BreedingFixture>();
        m_connection = ScopedConnection::uniqueName("copy-test");
        // The connection uses the same server settings as the fixture's session.
        ServerBreedings::connect(m_connection, *m_fx->session().database.server());
    }
    void cleanup()
    {
        if (!m_connection.isEmpty()) {
            QSqlDatabase::database(m_connection, false).close();
            QSqlDatabase::removeDatabase(m_connection);
            m_connection.clear();
        }
        m_fx.reset();
        // Removes back.sqlite together with any journal or work file whose name contains "back".
        for (const QString &name : QDir(m_dir.path()).entryList({QStringLiteral("*back*")}))
            QFile::remove(path(name));
    }

    void toTheServerAndBackKeepsEveryValue()
    {
        BreedingCopy copy;
        qint64 lastDone = -1, lastAll = -1;
        QStringList tablesSeen;
        connect(&copy, &BreedingCopy::progressed, this, [&](const QString &table, qint64 done, qint64 all) {
            // done never decreases across tables, so it counts rows over the whole copy rather
            // than per table. That is why its last value must equal the sum over all tables.
            QVERIFY(done >= lastDone && done <= all);
            lastDone = done;
            lastAll = all;
            if (!tablesSeen.contains(table))
                tablesSeen << table;
        });
        const Verdict up = copy.toServer(m_generated, server(), QStringLiteral("Pigeons"), QStringLiteral("Copie d'Été"));
        QVERIFY2(up.ok(), qPrintable(up.reason()));
        QCOMPARE(tablesSeen, tableNames());
        // The connection now works on the new breeding.
        QCOMPARE(searchPath(), QStringLiteral("\"Pigeons__Copie d'Été\", public"));
        // Its tables have the statistics the planner needs from the first screen on.
        QCOMPARE(Sql::scalar(server(),
                             QStringLiteral("SELECT COUNT(*) FROM pg_class INNER JOIN pg_namespace "
                                            "ON pg_namespace.oid = pg_class.relnamespace WHERE nspname = ? "
                                            "AND relkind = 'r' AND reltuples < 0"),
                             {QStringLiteral("Pigeons__Copie d'Été")})
                     .toInt(),
                 0);

        qint64 inAll = 0;
        {
            ScopedConnection source(m_generated, true);
            for (const QString &table : tableNames()) {
                const qint64 count = Sql::scalar(source.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
                QCOMPARE(serverCount(QStringLiteral("Pigeons__Copie d'Été"), table), count);
                inAll += count;
            }
        }
        QVERIFY(inAll > 1000); // a real season, not a few rows
        QCOMPARE(lastAll, inAll);
        QCOMPARE(lastDone, inAll);

        const QString back = path(QStringLiteral("back.sqlite"));
        // Reset so the way back is checked on its own. Its final done value must again be the full
        // row count.
        lastDone = -1;
        const Verdict down = copy.fromServer(server(), back);
        QVERIFY2(down.ok(), qPrintable(down.reason()));
        QCOMPARE(lastDone, inAll);
        ScopedConnection source(m_generated, true), copied(back, true);
        for (const QString &table : tableNames())
            QVERIFY2(contents(copied.db(), table) == contents(source.db(), table), qPrintable(table));
        // No work file is left next to the target after a successful copy.
        QVERIFY(!QFileInfo::exists(BreedingDatabase::copyWorkFile(path(QStringLiteral("back")))));
    }

    // After the rows came with their keys, a new row of any table takes the key after the largest.
    void newKeysFollowTheLargest()
    {
        BreedingCopy copy;
        QVERIFY(copy.toServer(m_generated, server(), QStringLiteral("Pigeons"), QStringLiteral("Copie")).ok());
        const QString back = path(QStringLiteral("back.sqlite"));
        QVERIFY(copy.fromServer(server(), back).ok());
        ScopedConnection file(back, false);
        // Checks both the server schema and the copied file, because each engine assigns new keys
        // its own way.
        for (const QSqlDatabase &db : {server(), file.db()})
            for (const auto &table : BreedingDatabase::schemaTables()) {
                const qint64 largest =
                    Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(table.key, table.name)).toLongLong();
                const qint64 key = Sql::insert(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.name), {}, table.key);
                QVERIFY2(key == largest + 1, qPrintable(QStringLiteral("%1: %2 after %3").arg(table.name).arg(key).arg(largest)));
            }
    }

    void anExistingTargetIsReplacedOnlyWhenAsked()
    {
        // The fixture's own breeding Pigeons/Cauchois, one record in it.
        m_fx->record(QStringLiteral("FR-1"));
        BreedingCopy copy;
        const Verdict refused = copy.toServer(m_generated, server(), QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        QCOMPARE(refused.reason(), QStringLiteral("L'élevage Pigeons__Cauchois existe déjà sur le serveur : il n'est pas remplacé."));
        // The refused copy left the existing schema's single record in place.
        QCOMPARE(serverCount(QStringLiteral("Pigeons__Cauchois"), QStringLiteral("Identites")), 1);

        const QString existing = path(QStringLiteral("back.sqlite"));
        // The target file exists beforehand and already holds the generated season.
        QVERIFY(QFile::copy(m_generated, existing));
        // Switches the connection to the fixture's schema, so fromServer reads the breeding that
        // holds one record.
        ServerBreedings::use(server(), QStringLiteral("Pigeons__Cauchois"));
        const Verdict refusedFile = copy.fromServer(server(), existing);
        QCOMPARE(refusedFile.reason(),
                 QStringLiteral("Le fichier %1 existe déjà : il n'est pas remplacé.").arg(QDir::toNativeSeparators(existing)));
        {
            ScopedConnection file(existing, true);
            // The refused file still holds the whole generated season.
            QVERIFY(Sql::scalar(file.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt() > 1);
        }

        // Asked to replace: the file takes the server's one record, the server the file's season.
        QVERIFY(copy.fromServer(server(), existing, BreedingCopy::Existing::Replace).ok());
        {
            ScopedConnection file(existing, true);
            QCOMPARE(Sql::scalar(file.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt(), 1);
        }
        QVERIFY(copy.toServer(m_generated, server(), QStringLiteral("Pigeons"), QStringLiteral("Cauchois"),
                              BreedingCopy::Existing::Replace)
                    .ok());
        ScopedConnection source(m_generated, true);
        QCOMPARE(serverCount(QStringLiteral("Pigeons__Cauchois"), QStringLiteral("Identites")),
                 Sql::scalar(source.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toLongLong());
    }

    void aCancelLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<bool>("toServer");
        QTest::addColumn<bool>("replacing");
        // Covers both directions, each with and without Replace.
        QTest::newRow("vers le serveur") << true << false;
        QTest::newRow("vers le serveur, en remplaçant") << true << true;
        QTest::newRow("depuis le serveur") << false << false;
        QTest::newRow("depuis le serveur, en remplaçant") << false << true;
    }
    void aCancelLeavesTheTargetAsItWas()
    {
        QFETCH(bool, toServer);
        QFETCH(bool, replacing);
        BreedingCopy copy;
        // Source on the server: the generated season.
        QVERIFY(copy.toServer(m_generated, server(), QStringLiteral("Pigeons"), QStringLiteral("Source")).ok());
        const QString target = path(QStringLiteral("back.sqlite"));
        // Only the from-server replacing case needs an existing target file. The to-server
        // replacing case targets the existing Source schema instead.
        if (replacing && !toServer)
            QVERIFY(QFile::copy(m_generated, target));
        // A row the file does not have, so that a replaced breeding shows.
        Sql::run(server(), QStringLiteral("INSERT INTO Identites (numeroBague) VALUES (?)"), {QStringLiteral("FR-seul")});
        const QList<QVariantList> rowsBefore = contents(server(), QStringLiteral("Identites"));
        const QString pathBefore = searchPath();
        const QStringList schemasBefore = schemas();
        // An empty array stands for a target file that does not exist.
        const QByteArray fileBefore = [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        // Cancelled once half the rows are copied, the largest table well begun.
        connect(&copy, &BreedingCopy::progressed, this, [&](const QString &, qint64 done, qint64 all) {
            // Cancels once the cumulative count reaches half the total. With 10000 rows in all,
            // that happens at done 5000.
            if (done * 2 >= all)
                copy.cancel();
        });
        const auto existing = replacing ? BreedingCopy::Existing::Replace : BreedingCopy::Existing::Refuse;
        // Without Replace, the to-server case uses a new name, Autre, so a cancel must not leave a
        // new schema. With Replace, it overwrites Source itself.
        const Verdict verdict = toServer ? copy.toServer(m_generated, server(), QStringLiteral("Pigeons"),
                                                         replacing ? QStringLiteral("Source") : QStringLiteral("Autre"),
                                                         existing)
                                         : copy.fromServer(server(), target, existing);
        QCOMPARE(verdict.reason(), QStringLiteral("La copie a été annulée : rien n'a été copié."));

        // The set of schemas, the connection's search_path and the Identites rows are all
        // unchanged.
        QCOMPARE(schemas(), schemasBefore);
        QCOMPARE(searchPath(), pathBefore);
        QVERIFY(contents(server(), QStringLiteral("Identites")) == rowsBefore);
        QFile file(target);
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), fileBefore);
        // No work file carrying "..copie" in its name remains in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*..copie*")}), QStringList());
    }
};

NIDAREL_TEST_MAIN(tst_BreedingCopy)
#include "tst_BreedingCopy.moc"
