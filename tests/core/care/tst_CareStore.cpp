/*
 * Checks the care store and the views built on it: individual treatments following a record's
 * alive status, the care catalogue matched by exact name, a bird's health record looked up by
 * ring, the individual and collective follow-up grids, the reminders counted at opening, and speed
 * on large data. Each test builds its own BreedingFixture, which supplies a database, helpers that
 * insert records, cares, aviaries, couples, matings, layings and treatments, and a session. The
 * session hands out a CareStore and the BreedingEvents object that the store signals on.
 */
#include "core/breeding/OpeningReminders.h"
#include "core/care/CareStore.h"
#include "core/care/TreatmentFollowUpModel.h"
#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QElapsedTimer>
#include <QSignalSpy>

#include <QtTest>

namespace {

// Collects the display text of column c for every row in order, so a grid can be compared with a
// QStringList.
QStringList column(const TreatmentFollowUpModel &model, int c)
{
    QStringList values;
    for (int r = 0; r < model.rowCount(); ++r)
        values << model.data(model.index(r, c)).toString();
    return values;
}

} // namespace

class tst_CareStore : public QObject
{
    Q_OBJECT

    struct State
    {
        // finishedOn stays a QVariant so that a NULL end date can be told apart from a date.
        int finished;
        int remind;
        QVariant finishedOn;
    };
    // Snapshot of one SoinIndividuel row, read by its key in three separate queries.
    static State stateOf(const BreedingFixture &f, qint64 treatment)
    {
        return {
            f.value("SELECT TraitementFini FROM SoinIndividuel WHERE detailSoinIndividuel = ?", {treatment}).toInt(),
            f.value("SELECT prevenir FROM SoinIndividuel WHERE detailSoinIndividuel = ?", {treatment}).toInt(),
            f.value("SELECT dateFin FROM SoinIndividuel WHERE detailSoinIndividuel = ?", {treatment})};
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
        CareStore store = f.session().care();
        // own1 is finished before the spy exists, so the spy counts only the signals emitted by
        // followAliveStatus.
        store.finishIndividual(own1, QDate(2024, 2, 10));
        QSignalSpy changed(&f.session().events, &BreedingEvents::careChanged);

        // Dead: the running treatment ends that day, the one finished before keeps its day.
        store.followAliveStatus(bird, false, QDate(2024, 3, 15));
        QCOMPARE(changed.count(), 1);
        // Death stops both of the bird's treatments and their reminders. own1 keeps its earlier
        // end of 10 February, while own2 gets the death day of 15 March. The other bird's
        // treatment and the aviary's collective one are left alone.
        for (const qint64 t : {own1, own2}) {
            QCOMPARE(stateOf(f, t).finished, 1);
            QCOMPARE(stateOf(f, t).remind, 0);
        }
        QCOMPARE(stateOf(f, own1).finishedOn.toString(), QStringLiteral("2024-02-10"));
        QCOMPARE(stateOf(f, own2).finishedOn.toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(stateOf(f, others).finished, 0);
        QCOMPARE(stateOf(f, others).remind, 1);
        QCOMPARE(
            f.value("SELECT TraitementFini FROM SoinCollectif WHERE detailSoinCollectif = ?", {collective}).toInt(), 0);

        // Alive again: every treatment of the record resumes with its reminder.
        store.followAliveStatus(bird, true, QDate(2024, 3, 16));
        QCOMPARE(changed.count(), 2);
        // Coming back alive resumes own1 as well, although it was finished before the death, and
        // it clears its end date.
        for (const qint64 t : {own1, own2}) {
            QCOMPARE(stateOf(f, t).finished, 0);
            QCOMPARE(stateOf(f, t).remind, 1);
            QVERIFY(stateOf(f, t).finishedOn.isNull());
        }
    }

    void catalogueByExactName()
    {
        BreedingFixture f;
        CareStore store = f.session().care();
        QVERIFY(store.catalogueEmpty());
        // The apostrophe, double quotes and emoji test that the name is matched exactly, not
        // merely bound. The second entry differs only by a lower-case "v" and must remain a
        // separate care.
        const QString name = QStringLiteral("Vermifuge d'été \"fort\" 💊");
        // A key of 0 is passed in, and the key the store assigns comes back from addCare.
        const qint64 key = store.addCare({0, name, QStringLiteral("J21"), false, QStringLiteral("Dans l'eau")});
        store.addCare({0, QStringLiteral("vermifuge d'été \"fort\" 💊"), QStringLiteral("M1"), true, {}});
        QCOMPARE(store.careNamed(name)->refSoin, key);
        QCOMPARE(store.careNamed(name)->detailAdministration, QStringLiteral("Dans l'eau"));
        // A prefix of a name finds nothing, because the lookup is exact.
        QVERIFY(!store.careNamed(QStringLiteral("Vermifuge")));

        CareEntry changed = *store.careNamed(name);
        changed.nbjourRappel = QStringLiteral("M2");
        store.updateCare(changed);
        QCOMPARE(store.careNamed(name)->nbjourRappel, QStringLiteral("M2"));
        QCOMPARE(store.catalogue().size(), 2);
        store.removeCare(key);
        QCOMPARE(store.catalogue().size(), 1);
        QVERIFY(!store.careNamed(name));
    }

    // Ring look-ups bind the text: an apostrophe is a character like any other.
    void healthRecordListsNewestFirst()
    {
        BreedingFixture f;
        const qint64 bird = f.record(QStringLiteral("FR'24-1"));
        const qint64 other = f.record(QStringLiteral("FR-2"));
        const qint64 wormer = f.care(QStringLiteral("Vermifuge"));
        const qint64 vaccine = f.care(QStringLiteral("Vaccin"));
        f.treatment(wormer, bird, QDate(2024, 1, 5));
        const qint64 latest = f.treatment(vaccine, bird, QDate(2024, 3, 1));
        f.treatment(vaccine, other, QDate(2024, 3, 2));
        CareStore store = f.session().care();

        // The records come newest first: the 1 March vaccine before the 5 January wormer. The
        // other bird's 2 March treatment is not included.
        const QList<Treatment> running = store.treatmentsOfRing(QStringLiteral("FR'24-1"), false);
        QCOMPARE(running.size(), 2);
        QCOMPARE(running.first().key, latest);
        QCOMPARE(running.first().nomSoin, QStringLiteral("Vaccin"));

        // The running list fetched earlier is a snapshot: finishing latest afterwards leaves its
        // dateFin invalid in that list. With true the finished treatment is listed first, with 20
        // March as its end.
        store.finishIndividual(latest, QDate(2024, 3, 20));
        QCOMPARE(store.treatmentsOfRing(QStringLiteral("FR'24-1"), false).size(), 1);
        QCOMPARE(store.treatmentsOfRing(QStringLiteral("FR'24-1"), true).first().key, latest);
        QCOMPARE(store.treatmentsOfRing(QStringLiteral("FR'24-1"), true).first().dateFin, QDate(2024, 3, 20));
        QVERIFY(!running.first().dateFin.isValid());

        // individualExists matches care, bird and exact date, whether the treatment is running or
        // finished.
        QVERIFY(store.individualExists(wormer, bird, QDate(2024, 1, 5)));
        QVERIFY(!store.individualExists(wormer, bird, QDate(2024, 1, 6)));
        QVERIFY(store.individualExists(vaccine, bird, QDate(2024, 3, 1))); // finished counts too
    }

    // The follow-up shows running treatments whose care and animal or aviary still exist;
    // with "today only" the due ones come first and blank rows remain.
    void followUpGrids()
    {
        BreedingFixture f; // today: 15 March 2024
        const qint64 a = f.record(QStringLiteral("A"));
        const qint64 b = f.record(QStringLiteral("B"));
        const qint64 gone = f.record(QStringLiteral("C"));
        const qint64 wormer = f.care(QStringLiteral("Vermifuge"));
        const qint64 dropped = f.care(QStringLiteral("Ancien"));
        f.treatment(wormer, a, QDate(2024, 3, 2), QStringLiteral("J7"));
        f.treatment(wormer, b, QDate(2024, 3, 1), QStringLiteral("J7"));
        f.treatment(wormer, gone, QDate(2024, 3, 1), QStringLiteral("J7"));
        f.treatment(dropped, a, QDate(2024, 3, 1), QStringLiteral("J7"));
        const qint64 finished = f.treatment(wormer, a, QDate(2024, 3, 15), QStringLiteral("J7"));
        CareStore store = f.session().care();
        store.finishIndividual(finished, QDate(2024, 3, 15));
        store.removeCare(dropped);
        Sql::run(f.db(), QStringLiteral("DELETE FROM Identites WHERE refFiche = ?"), {gone});

        // The grid leaves out the finished treatment, the one whose care was removed and the one
        // whose record was deleted, which leaves A and B. A started on 2 March every 7 days, so
        // after 9 March its next date is 16 March.
        TreatmentFollowUpModel individual(TreatmentFollowUpModel::Kind::Individual);
        individual.setTreatments(store.runningIndividual(), false, QDate(2024, 3, 15));
        QCOMPARE(column(individual, 0), (QStringList{"A", "B"}));
        QCOMPARE(column(individual, 3), (QStringList{"Tout les 7 Jours ", "Tout les 7 Jours "}));
        QCOMPARE(individual.data(individual.index(0, 4)).toString(),
                 QLocale().toString(QDate(2024, 3, 16), QStringLiteral("dddd d MMMM yyyy")));
        QCOMPARE(individual.headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("Date de la prochaine administration"));

        // With today only, B (1, 8, 15 March) is due on 15 March and A is not; the row count stays
        // two, and treatmentAt returns nothing for the blank row.
        individual.setTreatments(store.runningIndividual(), true, QDate(2024, 3, 15));
        QCOMPARE(column(individual, 0), (QStringList{"B", ""}));
        QVERIFY(!individual.treatmentAt(1));

        const qint64 aviary = f.aviary(QStringLiteral("Volière d'été"));
        const qint64 razed = f.aviary(QStringLiteral("Rasée"));
        const qint64 first = f.collectiveTreatment(wormer, aviary, QDate(2024, 3, 15), QStringLiteral("J10"));
        f.collectiveTreatment(wormer, aviary, QDate(2024, 3, 20), QStringLiteral("0"));
        f.collectiveTreatment(wormer, razed, QDate(2024, 3, 15), QStringLiteral("J10"));
        Sql::run(f.db(), QStringLiteral("DELETE FROM Volieres WHERE refVoliere = ?"), {razed});
        TreatmentFollowUpModel collective(TreatmentFollowUpModel::Kind::Collective);
        // The collective grid has six columns and leaves out the razed aviary. Its first column
        // shows the treatment's key. A period of "0" reads as no reminder, a start on 15 March
        // reads as today, and a start on 20 March as not yet given.
        collective.setTreatments(store.runningCollective(), false, QDate(2024, 3, 15));
        QCOMPARE(collective.columnCount(), 6);
        QCOMPARE(column(collective, 0).first(), QString::number(first));
        QCOMPARE(column(collective, 1), (QStringList{"Volière d'été", "Volière d'été"}));
        QCOMPARE(column(collective, 4).last(), QStringLiteral(" Pas de rappel "));
        QCOMPARE(column(collective, 5), (QStringList{"Aujourd'hui ", " Pas encore administré "}));
    }

    // Four opening results on a laying of 1 May with an 18-day delay, and a treatment
    // started on 1 May every 18 days.
    void openingReminders_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("remindTreatment");
        QTest::addColumn<bool>("remindHatching");
        QTest::addColumn<bool>("treatmentSwitch"); // the treatment's own switch
        QTest::addColumn<int>("result");
        QTest::newRow("18 May") << QDate(2024, 5, 18) << true << true << true << 0;
        QTest::newRow("19 May, both") << QDate(2024, 5, 19) << true << true << true << 3;
        QTest::newRow("20 May") << QDate(2024, 5, 20) << true << true << true << 0;
        QTest::newRow("hatchings off") << QDate(2024, 5, 19) << true << false << true << 1;
        QTest::newRow("treatments off") << QDate(2024, 5, 19) << false << true << true << 2;
        QTest::newRow("treatment not to remind") << QDate(2024, 5, 19) << true << true << false << 2;
        QTest::newRow("all off") << QDate(2024, 5, 19) << false << false << true << 0;
    }

    void openingReminders()
    {
        QFETCH(QDate, today);
        QFETCH(bool, remindTreatment);
        QFETCH(bool, remindHatching);
        QFETCH(bool, treatmentSwitch);
        QFETCH(int, result);
        BreedingFixture f;
        const qint64 male = f.record(QStringLiteral("M"));
        const qint64 female = f.record(QStringLiteral("F"));
        const qint64 aviary = f.aviary(QStringLiteral("V1"));
        const qint64 mating = f.mating(f.couple(male, female), 2024, aviary, 1);
        f.laying(mating, QDate(2024, 5, 1));
        f.laying(mating, QDate(2024, 5, 1).addDays(-1), 2, true); // confirmed: never announced
        const qint64 care = f.care(QStringLiteral("Vermifuge"));
        f.treatment(care, male, QDate(2024, 5, 1), QStringLiteral("J18"), treatmentSwitch);
        // The female's J1 treatment starts and finishes on the test day, so a finished treatment
        // is shown not to count even when its date matches.
        const qint64 done = f.treatment(care, female, today, QStringLiteral("J1"));
        f.session().care().finishIndividual(done, today);
        // The braces give the delay and the two reminder switches in the order delay, hatchings,
        // treatments.
        QCOMPARE(OpeningReminders::RechercheNow(f.db(), today, {18, remindHatching, remindTreatment}), result);
    }

    void collectiveTreatmentsAnnouncedToo()
    {
        BreedingFixture f;
        const qint64 care = f.care(QStringLiteral("Vermifuge"));
        const qint64 aviary = f.aviary(QStringLiteral("V1"));
        f.collectiveTreatment(care, aviary, QDate(2024, 3, 5), QStringLiteral("J10"));
        // A collective J10 treatment started on 5 March is due on 15 March and counts as a
        // treatment; on the 16th nothing is due.
        QCOMPARE(OpeningReminders::RechercheNow(f.db(), QDate(2024, 3, 15), {18, true, true}), 1);
        QCOMPARE(OpeningReminders::RechercheNow(f.db(), QDate(2024, 3, 16), {18, true, true}), 0);
    }

    // 20,000 individual and 2,000 collective treatments: the opening search and both grid
    // fills stay within what a breeder notices.
    void manyTreatmentsStayQuick()
    {
        BreedingFixture f;
        const qint64 care = f.care(QStringLiteral("Vermifuge"));
        const qint64 aviary = f.aviary(QStringLiteral("V1"));
        // One transaction holds all 22,000 inserts.
        Sql::transaction(f.db(), [&] {
            for (int i = 0; i < 20000; ++i) {
                const qint64 bird = f.record(QStringLiteral("R%1").arg(i));
                // Monthly from the 2nd: never due on the 15th, so every row is looked at.
                f.treatment(care, bird, QDate(1995 + i % 29, 1 + i % 12, 2), QStringLiteral("M%1").arg(1 + i % 24));
            }
            // The collective treatments start on the 3rd, with periods of 1 to 24 months, so none
            // of them is due on 15 March either.
            for (int i = 0; i < 2000; ++i)
                f.collectiveTreatment(care, aviary, QDate(1995 + i % 29, 1 + i % 12, 3),
                                      QStringLiteral("M%1").arg(1 + i % 24));
        });
        CareStore store = f.session().care();
        // Best of three: the figure is the program's, not the busy machine's.
        qint64 search = LLONG_MAX, individualFill = LLONG_MAX, collectiveFill = LLONG_MAX;
        int result = -1;
        TreatmentFollowUpModel individual(TreatmentFollowUpModel::Kind::Individual);
        TreatmentFollowUpModel collective(TreatmentFollowUpModel::Kind::Collective);
        // restart returns the time elapsed and starts again, so each of the three steps is timed
        // on its own, and qMin keeps the best of the three runs.
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            result = OpeningReminders::RechercheNow(f.db(), QDate(2024, 3, 15), {18, true, true});
            search = qMin(search, timer.restart());
            individual.setTreatments(store.runningIndividual(), true, QDate(2024, 3, 15));
            individualFill = qMin(individualFill, timer.restart());
            collective.setTreatments(store.runningCollective(), true, QDate(2024, 3, 15));
            collectiveFill = qMin(collectiveFill, timer.restart());
        }
        qInfo("opening search %lld ms (result %d), individual grid %lld ms, collective grid %lld ms", search, result,
              individualFill, collectiveFill);
        // Nothing is due, yet both grids keep every row with today only, since rows that are not
        // due remain as blank rows.
        QCOMPARE(result, 0);
        QCOMPARE(individual.rowCount(), 20000);
        QCOMPARE(collective.rowCount(), 2000);
#ifndef NIDAREL_SANITIZED
        // Optimised builds are held to the figures breeders feel; a debug build only to
        // catching a query per row (which costs seconds here).
#ifdef NDEBUG
        const qint64 slack = 1;
#else
        // Debug builds get four times the limits, and sanitized builds skip the timing limits
        // entirely.
        const qint64 slack = 4;
#endif
        QVERIFY2(search < 30 * slack, "opening search too slow");
        QVERIFY2(individualFill < 50 * slack, "individual grid too slow");
        QVERIFY2(collectiveFill < 50 * slack, "collective grid too slow");
#endif
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_CareStore)
#include "tst_CareStore.moc"
