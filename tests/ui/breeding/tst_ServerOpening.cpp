#include "core/breeding/ServerBreedings.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "ui/breeding/BreedingOpener.h"

#include "support/TestEnvironment.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QtTest>

// A breeding entered while the session works with a server is opened there, and made there
// when the breeder agrees, with the same question as for a file. Runs on the test server only
// (the "_pg" run).
class tst_ServerOpening : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
    }

    void aNewBreedingIsMadeOnTheServerWhenWanted_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("oui") << true;
        QTest::newRow("non") << false;
    }
    void aNewBreedingIsMadeOnTheServerWhenWanted()
    {
        QFETCH(bool, agreed);
        TestEnvironment env;
        const ServerAddress server = env.serverDatabase();
        env.session.server = server;
        env.session.type = QStringLiteral("Pigeons");
        env.session.breed = QStringLiteral("Cauchois");
        env.prompter.answers << agreed;
        QCOMPARE(BreedingOpener::OuvreBase(env.session), agreed);
        QCOMPARE(env.prompter.texts(),
                 QStringList{QStringLiteral("La race des Cauchois n'existe pas encore dans votre élevage de Pigeons "
                                            "souhaitez vous la creer ? ")});
        QCOMPARE(env.session.database.isOnServer(), agreed);
        QCOMPARE(ServerBreedings::existsAt(server, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")), agreed);
        // Nothing was made among the files.
        QVERIFY(!QFileInfo::exists(env.home() + QStringLiteral("/MesElevages/Pigeons__Cauchois.sqlite")));
        if (!agreed)
            return;
        env.session.records().insert([] {
            Record r;
            r.numeroBague = QStringLiteral("FR-1");
            r.anneeNaissance = 2024;
            return r;
        }());
        // Opened again, the breeding is found with its record and nothing is asked.
        BreedingOpener::FermeBase(env.session);
        QVERIFY(BreedingOpener::OuvreBase(env.session));
        QCOMPARE(env.prompter.texts().size(), 1);
        QCOMPARE(Sql::scalar(env.session.database.db(), QStringLiteral("SELECT numeroBague FROM Identites")).toString(),
                 QStringLiteral("FR-1"));
    }
};

NIDAREL_TEST_MAIN(tst_ServerOpening)
#include "tst_ServerOpening.moc"
