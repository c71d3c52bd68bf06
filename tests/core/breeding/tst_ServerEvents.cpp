#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerEvents.h"
#include "core/common/BreedingEvents.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"

#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

using Signal = void (BreedingEvents::*)();
Q_DECLARE_METATYPE(Signal)

// Two workstations on one server breeding: the session of the test environment, bound as the
// program binds it when it opens a breeding, and a second connection with events of its own.
// What one saves reaches the other as the same event, once, and only once it is committed.
// Runs on the test server only (the "_pg" run).
class tst_ServerEvents : public QObject
{
    Q_OBJECT

    static constexpr int Quiet = 300; // ms a notification would need on the local server, many times over

    struct Workstation
    {
        BreedingDatabase database;
        BreedingEvents events;
        ServerEvents relay{events};
    };

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Workstation> m_other;

    static QList<std::pair<const char *, Signal>> kinds()
    {
        return {{"recordsChanged", &BreedingEvents::recordsChanged}, {"couplesChanged", &BreedingEvents::couplesChanged},
                {"layingsChanged", &BreedingEvents::layingsChanged}, {"careChanged", &BreedingEvents::careChanged},
                {"showsChanged", &BreedingEvents::showsChanged},     {"listsChanged", &BreedingEvents::listsChanged},
                {"searchesChanged", &BreedingEvents::searchesChanged}};
    }

    // One spy per kind of event.
    struct Spies
    {
        explicit Spies(BreedingEvents &events)
        {
            for (const auto &[name, signal] : kinds())
                spies.emplace_back(std::make_unique<QSignalSpy>(&events, signal));
        }
        // How many times each kind was emitted, by name, leaving out those never emitted.
        QMap<QString, int> counts() const
        {
            QMap<QString, int> result;
            const auto all = kinds();
            for (size_t i = 0; i < spies.size(); ++i)
                if (spies[i]->count())
                    result.insert(QString::fromLatin1(all[i].first), spies[i]->count());
            return result;
        }
        std::vector<std::unique_ptr<QSignalSpy>> spies;
    };

    RecordStore records() { return m_env->session.records(); }
    qint64 saveRecord()
    {
        Record record;
        record.numeroBague = QStringLiteral("FR-1");
        record.jourNaissance = 1;
        record.moisNaissance = 3;
        record.anneeNaissance = 2024;
        return records().insert(record);
    }

private slots:
    void init()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        m_env = std::make_unique<TestEnvironment>();
        m_env->openBreeding();
        m_other = std::make_unique<Workstation>();
        m_other->database.openOnServer(*m_env->session.database.server(), m_env->session.type, m_env->session.breed);
        m_other->relay.bind(m_other->database);
    }
    void cleanup()
    {
        m_other.reset();
        m_env.reset();
    }

    void aSavedRecordReachesTheOtherOnce()
    {
        QVERIFY(m_env->session.serverEvents.isBound());
        Spies here(m_env->session.events);
        Spies there(m_other->events);
        saveRecord();
        QTRY_COMPARE(there.counts(), (QMap<QString, int>{{QStringLiteral("recordsChanged"), 1}}));
        QCOMPARE(Sql::scalar(m_other->database.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt(), 1);
        // Neither our own notification nor the other's relaying comes back as a second event.
        QTest::qWait(Quiet);
        QCOMPARE(here.counts(), (QMap<QString, int>{{QStringLiteral("recordsChanged"), 1}}));
        QCOMPARE(there.counts(), (QMap<QString, int>{{QStringLiteral("recordsChanged"), 1}}));
    }

    void eachKindCrossesBothWays_data()
    {
        QTest::addColumn<Signal>("signal");
        for (const auto &[name, signal] : kinds())
            QTest::newRow(name) << signal;
    }
    void eachKindCrossesBothWays()
    {
        QFETCH(Signal, signal);
        const QMap<QString, int> once{{QString::fromLatin1(QTest::currentDataTag()), 1}};
        Spies here(m_env->session.events);
        Spies there(m_other->events);
        // As a store announces its write.
        emit(m_env->session.events.*signal)();
        QTRY_COMPARE(there.counts(), once);
        emit(m_other->events.*signal)();
        QTRY_COMPARE(here.counts(), (QMap<QString, int>{{once.firstKey(), 2}}));
        QTest::qWait(Quiet);
        QCOMPARE(there.counts(), (QMap<QString, int>{{once.firstKey(), 2}}));
    }

    void aRolledBackWriteSendsNothing()
    {
        const qint64 ref = saveRecord();
        Spies there(m_other->events);
        QTRY_COMPARE(there.counts().value(QStringLiteral("recordsChanged")), 1);

        const QSqlDatabase db = m_env->session.database.db();
        QVERIFY_THROWS_EXCEPTION(NidarelError, Sql::transaction(db, [&] {
                                     records().setSex(ref, QStringLiteral("Male"));
                                     throw NidarelError(QStringLiteral("Écriture interrompue."));
                                 }));
        QTest::qWait(Quiet);
        QCOMPARE(there.counts().value(QStringLiteral("recordsChanged")), 1);
        // Committed, the same write is announced at its commit.
        Sql::transaction(db, [&] {
            records().setSex(ref, QStringLiteral("Male"));
            QTest::qWait(Quiet);
            QCOMPARE(there.counts().value(QStringLiteral("recordsChanged")), 1);
        });
        QTRY_COMPARE(there.counts().value(QStringLiteral("recordsChanged")), 2);
    }

    // Closing the breeding stops the sharing; opening it again starts it anew.
    void followsTheOpenBreeding()
    {
        m_env->session.database.close();
        QVERIFY(!m_env->session.serverEvents.isBound());
        emit m_env->session.events.careChanged(); // no breeding open: nothing to send, nothing raised
        m_env->openBreeding();
        QVERIFY(m_env->session.serverEvents.isBound());
        Spies here(m_env->session.events);
        emit m_other->events.careChanged();
        QTRY_COMPARE(here.counts(), (QMap<QString, int>{{QStringLiteral("careChanged"), 1}}));
    }

    void channelsAreSafeAndApart()
    {
        const QString channel = ServerEvents::channelOf(QStringLiteral("Pigeons__Le \"Mondain\" d'Été"));
        QVERIFY(channel.size() <= 63);
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9_]+$")).match(channel).hasMatch());
        QVERIFY(channel != ServerEvents::channelOf(QStringLiteral("Pigeons__Le \"Mondain\" d'Ete")));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_ServerEvents)
#include "tst_ServerEvents.moc"
