#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/BreedingEvents.h"
#include "core/common/NidarelError.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleStore.h"

#include "support/BreedingFixture.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>


// A server breeding whose connection breaks: the next statement says so in French, naming the
// server; the message offers to connect again, after which saves land and events flow; a writer
// killed inside its transaction leaves nothing of it; a statement kept waiting ends within the
// server's time limit. Runs on the test server only (the "_pg" run).
class tst_ServerConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_fixture;
    ServerAddress m_address; // the breeding's, kept after it is closed

    Session &session() { return m_fixture->session(); }
    ScriptedPrompter &prompter() { return m_fixture->env.prompter; }
    const ServerAddress &address() const { return m_address; }

    // A connection of the test's own to a database of the test server, as its superuser.
    struct Admin
    {
        explicit Admin(const QString &database)
            : name(ScopedConnection::uniqueName("admin")),
              db(ServerBreedings::connect(name, *TestEnvironment::testServer(database)))
        {}
        ~Admin()
        {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        QString name;
        QSqlDatabase db;
    };

    // Ends the server session behind the breeding's connection, as a server restart or a
    // network cut would.
    void cutConnection()
    {
        const QVariant pid = Sql::scalar(session().database.db(), QStringLiteral("SELECT pg_backend_pid()"));
        Admin admin(QStringLiteral("postgres"));
        QVERIFY(Sql::scalar(admin.db, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    }

    // New connections to the breeding's database refused (server away) or accepted again.
    void acceptConnections(bool accept)
    {
        Admin admin(QStringLiteral("postgres"));
        Sql::run(admin.db, QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                               .arg(ServerBreedings::quoted(address().database), accept ? u"true" : u"false"));
    }

    qint64 saveRecord(const QString &ring)
    {
        Record record;
        record.numeroBague = ring;
        record.anneeNaissance = 2024;
        return session().records().insert(record);
    }

    // What a screen does with a failure: shows its description through the session's prompter.
    QString failedSave(const QString &ring)
    {
        try {
            saveRecord(ring);
        } catch (const NidarelError &error) {
            session().prompter.information(error.description());
            return error.description();
        }
        return QString();
    }

private slots:
    void init()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        m_fixture = std::make_unique<BreedingFixture>();
        m_address = *session().database.server();
    }
    void cleanup()
    {
        if (m_fixture && TestEnvironment::testServer(QString()))
            acceptConnections(true);
        m_fixture.reset();
    }

    void aCutConnectionIsSaidThenMendedOnRetry()
    {
        saveRecord(QStringLiteral("FR-1"));
        cutConnection();
        prompter().answers.enqueue(true); // "Réessayer"
        const QString said = failedSave(QStringLiteral("FR-2"));

        // The program's own words, never the driver's.
        QCOMPARE(said, QStringLiteral("La connexion au serveur %1 est perdue : rien n'a été enregistré. Ce que vous "
                                      "avez saisi reste à l'écran ; une fois la connexion rétablie, enregistrez-le de "
                                      "nouveau.")
                           .arg(address().described()));
        QCOMPARE(prompter().shown.size(), 2);
        QVERIFY(prompter().shown[0].retry);
        QCOMPARE(prompter().shown[0].text, said);
        QCOMPARE(prompter().shown[1].text, QStringLiteral("La connexion au serveur %1 est rétablie : enregistrez de "
                                                          "nouveau ce qui ne l'a pas été.")
                                               .arg(address().described()));
        QVERIFY(!session().database.isLost());

        // The breeder saves again: it lands, once.
        saveRecord(QStringLiteral("FR-2"));
        QCOMPARE(m_fixture->count(QStringLiteral("Identites")), 2);
        QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM Identites WHERE NumeroBague = ?"),
                                  {QStringLiteral("FR-2")})
                     .toInt(),
                 1);
    }

    // While the server is away, the retry says so, every statement keeps saying the loss and the
    // breeding can still be closed; once the server is back, the next retry mends it.
    void aServerStillAwayKeepsTheBreedingUsable()
    {
        acceptConnections(false);
        cutConnection();
        prompter().answers << true << false; // "Réessayer", then "Annuler"
        const QString said = failedSave(QStringLiteral("FR-1"));
        QCOMPARE(prompter().shown.size(), 2);
        QVERIFY(prompter().shown[1].retry);
        QVERIFY2(prompter().shown[1].text.startsWith(
                     QStringLiteral("La connexion au serveur %1 n'a pas pu être rétablie.").arg(address().described())),
                 qPrintable(prompter().shown[1].text));
        QVERIFY(session().database.isLost());
        QVERIFY(session().database.isOpen());
        const QString readCount = QStringLiteral("SELECT COUNT(*) FROM Identites");
        QVERIFY_THROWS_EXCEPTION(NidarelError, Sql::scalar(session().database.db(), readCount));
        try {
            Sql::scalar(session().database.db(), readCount);
        } catch (const NidarelError &error) {
            QCOMPARE(error.description(), said);
        }

        acceptConnections(true);
        prompter().clear();
        prompter().answers.enqueue(true);
        session().prompter.information(said);
        QVERIFY(!session().database.isLost());
        QCOMPARE(Sql::scalar(session().database.db(), readCount).toInt(), 0);
        saveRecord(QStringLiteral("FR-1"));

        cutConnection();
        QVERIFY_THROWS_EXCEPTION(NidarelError, saveRecord(QStringLiteral("FR-2")));
        session().database.close();
        QVERIFY(!session().database.isOpen());
        QVERIFY(!session().database.isLost());
    }

    // After a reconnection the other workstations' events arrive again, and every kind is
    // emitted once so that screens read what may have changed meanwhile.
    void eventsFlowAgainAfterReconnecting()
    {
        BreedingDatabase other;
        other.openOnServer(address(), session().type, session().breed);
        BreedingEvents otherEvents;
        ServerEvents otherRelay(otherEvents);
        otherRelay.bind(other);

        cutConnection();
        prompter().answers.enqueue(true);
        failedSave(QStringLiteral("FR-1"));
        QVERIFY(!session().database.isLost());

        QSignalSpy caughtUp(&session().events, &BreedingEvents::careChanged);
        QSignalSpy records(&session().events, &BreedingEvents::recordsChanged);
        QSignalSpy sentOn(&otherEvents, &BreedingEvents::careChanged);
        QTRY_COMPARE(caughtUp.count(), 1);
        QCOMPARE(records.count(), 1);

        Record record;
        record.numeroBague = QStringLiteral("FR-2");
        record.anneeNaissance = 2024;
        RecordStore(other.db(), &otherEvents).insert(record);
        QTRY_COMPARE(records.count(), 2);
        // The catching up stays here: the other workstation was told nothing.
        QTest::qWait(300);
        QCOMPARE(sentOn.count(), 0);
    }

    // The writer of aWriterKilledInItsTransactionLeavesNoHalfGroup, run as a process of its own.
    void writer()
    {
        const QStringList keys = qEnvironmentVariable("NIDAREL_WRITER_KEYS").split(u',');
        if (keys.size() != 3)
            QSKIP("runs as the writer of aWriterKilledInItsTransactionLeavesNoHalfGroup");
        BreedingDatabase database;
        database.openOnServer(*TestEnvironment::testServer(qEnvironmentVariable("NIDAREL_WRITER_DATABASE")),
                              QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        RuleTerms terms;
        terms.currentYear = 2024;
        CoupleStore(database.db(), nullptr, terms)
            .createCouple(keys[0].toLongLong(), keys[1].toLongLong(),
                          {0, 1, 3, QStringLiteral("2024"), keys[2].toLongLong(), 1});
        QFAIL("the writer was meant to be killed half-way");
    }

    // A writer killed while its transaction is open (a couple written, its mating waiting)
    // leaves neither: the server rolls the transaction back.
    void aWriterKilledInItsTransactionLeavesNoHalfGroup()
    {
        const qint64 male = m_fixture->record(QStringLiteral("M-1"), 2023, QStringLiteral("Male"));
        const qint64 female = m_fixture->record(QStringLiteral("F-1"), 2023, QStringLiteral("Femelle"));
        const qint64 aviary = m_fixture->aviary(QStringLiteral("Volière"));

        // The mating's table held by another transaction: the writer stops half-way through.
        Admin holder(address().database);
        ServerBreedings::use(holder.db, session().database.serverBreeding());
        Sql::run(holder.db, QStringLiteral("BEGIN"));
        Sql::run(holder.db, QStringLiteral("LOCK TABLE DetailAccouplements IN EXCLUSIVE MODE"));

        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NIDAREL_WRITER_DATABASE"), address().database);
        env.insert(QStringLiteral("NIDAREL_WRITER_KEYS"), QStringLiteral("%1,%2,%3").arg(male).arg(female).arg(aviary));
        writer.setProcessEnvironment(env);
        writer.setProcessChannelMode(QProcess::MergedChannels);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("tst_ServerConnection"), QStringLiteral("writer")});
        QVERIFY(writer.waitForStarted());

        // Killed once its couple is written and its mating waits.
        // The server process of a connection waiting for the matings' table of this database.
        const QString waiting = QStringLiteral(
            "SELECT pid FROM pg_locks WHERE NOT granted AND relation = 'detailaccouplements'::regclass "
            "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
        QElapsedTimer waited;
        waited.start();
        while (!Sql::scalar(holder.db, waiting).isValid() && waited.elapsed() < 30000
               && writer.state() == QProcess::Running)
            QTest::qWait(20);
        const QVariant writerBackend = Sql::scalar(holder.db, waiting);
        const bool caughtHalfWay = writerBackend.isValid();
        writer.kill();
        QVERIFY(writer.waitForFinished(5000));
        Sql::rollback(holder.db);
        QVERIFY2(caughtHalfWay, writer.readAll().right(2000).constData());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        // The server notices the client gone and rolls back: no couple without its mating.
        QTRY_COMPARE_WITH_TIMEOUT(
            Sql::scalar(holder.db, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {writerBackend})
                .toInt(),
            0, 15000);
        QCOMPARE(m_fixture->count(QStringLiteral("Couples")), 0);
        QCOMPARE(m_fixture->count(QStringLiteral("DetailAccouplements")), 0);
    }

    // A statement kept waiting by another workstation's lock ends within the server's limit,
    // with a French message; nothing is written.
    void aWaitingStatementEndsWithinTheLimit()
    {
        Admin holder(address().database);
        ServerBreedings::use(holder.db, session().database.serverBreeding());
        Sql::run(holder.db, QStringLiteral("BEGIN"));
        Sql::run(holder.db, QStringLiteral("LOCK TABLE Identites IN EXCLUSIVE MODE"));
        QElapsedTimer took;
        took.start();
        QString said;
        try {
            saveRecord(QStringLiteral("FR-1"));
        } catch (const NidarelError &error) {
            said = error.description();
        }
        const qint64 elapsed = took.elapsed();
        Sql::rollback(holder.db);
        QVERIFY2(elapsed < (ServerBreedings::StatementTimeoutSeconds + 2) * 1000, qPrintable(QString::number(elapsed)));
        QVERIFY2(said.contains(QStringLiteral("rien n'a été enregistré")), qPrintable(said));
        QCOMPARE(m_fixture->count(QStringLiteral("Identites")), 0);
        QVERIFY(!session().database.isLost());
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_ServerConnection)
#include "tst_ServerConnection.moc"
