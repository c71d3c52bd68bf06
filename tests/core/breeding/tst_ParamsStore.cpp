/*
 * Tests of the store that reads and writes the breeding's Params row. The store is reached through
 * the fixture session, and each test starts with a fresh breeding. The tests cover reading when
 * extra rows exist, creating a row when the table is empty, and the layingsChanged signal each
 * save emits.
 */
#include "core/breeding/ParamsStore.h"
#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

class tst_ParamsStore : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsTheFirstRow()
    {
        BreedingFixture f;
        Sql::run(f.db(), "INSERT INTO Params (DelaiEclosion, prevenirEclosion, prevenirTraitement) VALUES (30, 0, 0)");
        // The row inserted above comes after the one the fixture breeding already holds. Getting
        // 18 with both reminders on shows load reads that earlier row.
        const auto params = f.session().params().load();
        QVERIFY(params.has_value());
        QCOMPARE(params->delay, 18);
        QVERIFY(params->remindHatching);
        QVERIFY(params->remindTreatment);
        QVERIFY(!params->delayEmpty);
    }

    void saveCreatesOrUpdatesTheFirstRow()
    {
        BreedingFixture f;
        Sql::run(f.db(), "DELETE FROM Params");
        ParamsStore store = f.session().params();
        // With the table emptied, load has nothing to return.
        QVERIFY(!store.load().has_value());
        QSignalSpy changed(&f.session().events, &BreedingEvents::layingsChanged);
        store.save(21, false);
        store.save(19, false);
        // The first save creates the row and the second updates it. Each emits layingsChanged, and
        // the table still holds one row.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(f.count("Params"), 1);
        const auto params = store.load();
        QCOMPARE(params->delay, 19);
        QVERIFY(!params->remindHatching);
    }

    void saveLeavesTheTreatmentReminder()
    {
        BreedingFixture f;
        Sql::run(f.db(), "UPDATE Params SET prevenirTraitement = 0");
        // save sets the delay and the hatching reminder only, so prevenirTraitement keeps the 0
        // set above.
        f.session().params().save(25, true);
        const auto params = f.session().params().load();
        QCOMPARE(params->delay, 25);
        QVERIFY(params->remindHatching);
        QVERIFY(!params->remindTreatment);
    }
};

NIDAREL_TEST_MAIN(tst_ParamsStore)
#include "tst_ParamsStore.moc"
