#include "care/CareStore.h"
#include "common/BreedingEvents.h"
#include "support/BreedingFixture.h"

#include <QSignalSpy>
#include <QtTest>

class tst_CareStore : public QObject
{
    Q_OBJECT

    struct State
    {
        int finished;
        int remind;
    };
    static State stateOf(const BreedingFixture &f, qint64 treatment)
    {
        return {
            f.value("SELECT TraitementFini FROM SoinIndividuel WHERE detailSoinIndividuel = ?", {treatment}).toInt(),
            f.value("SELECT prevenir FROM SoinIndividuel WHERE detailSoinIndividuel = ?", {treatment}).toInt()};
    }

private slots:
    void treatmentsFollowTheAliveStatusOfTheirRecordOnly()
    {
        BreedingFixture f;
        const qint64 bird = f.record("A"), other = f.record("B");
        const qint64 care = f.care("Vermifuge");
        const qint64 own1 = f.treatment(care, bird, QDate(2024, 1, 1));
        const qint64 own2 = f.treatment(care, bird, QDate(2024, 2, 1), QStringLiteral("M1"), false);
        const qint64 others = f.treatment(care, other, QDate(2024, 1, 1));
        const qint64 collective = f.collectiveTreatment(care, f.aviary("Nord"), QDate(2024, 1, 1));
        QSignalSpy changed(&f.session().events, &BreedingEvents::careChanged);
        CareStore store = f.session().care();

        store.followAliveStatus(bird, false);
        QCOMPARE(changed.count(), 1);
        for (const qint64 t : {own1, own2}) {
            QCOMPARE(stateOf(f, t).finished, 1);
            QCOMPARE(stateOf(f, t).remind, 0);
        }
        QCOMPARE(stateOf(f, others).finished, 0);
        QCOMPARE(stateOf(f, others).remind, 1);
        QCOMPARE(
            f.value("SELECT TraitementFini FROM SoinCollectif WHERE detailSoinCollectif = ?", {collective}).toInt(), 0);

        // Alive again: every treatment of the record resumes with its reminder.
        store.followAliveStatus(bird, true);
        QCOMPARE(changed.count(), 2);
        for (const qint64 t : {own1, own2}) {
            QCOMPARE(stateOf(f, t).finished, 0);
            QCOMPARE(stateOf(f, t).remind, 1);
        }
    }
};

QTEST_MAIN(tst_CareStore)
#include "tst_CareStore.moc"
