/*
 * Checks the withdrawal-period rules against a fixed today, kToday (15/03/2024), so each expected
 * date can be worked out by hand from it. Rows build Treatment values with the local helpers,
 * which set only the fields the rules read: care name, first dose day, periodicity text and period
 * in days, plus a finish day or an aviary name where needed. Periodicity::parse turns the text
 * into a count and a unit for TreatmentRecall::lastAdministration, which finds the latest dose not
 * after today. Withdrawal::concern and Withdrawal::endOf add the period to that dose. The last
 * test uses CareStore on a fixture database to show that the period is stored with a care and
 * copied into the treatments read back.
 */
#include "core/care/CareStore.h"
#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"
#include "core/care/Withdrawal.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

// Registers the types used as data columns, since QTest::addColumn and QFETCH need them to store
// values in a row.
Q_DECLARE_METATYPE(Treatment)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDate>)

class tst_Withdrawal : public QObject
{
    Q_OBJECT

    static inline const QDate kToday{2024, 3, 15};

    // Sets only the fields the rules read. A std::nullopt delay is a care with no withdrawal
    // period, and rows that name no care get "Soin" back as the concern's care.
    static Treatment treatment(const QDate &start, const QString &periodicity, std::optional<int> delay,
                               const QString &care = QStringLiteral("Soin"))
    {
        Treatment t;
        t.nomSoin = care;
        t.dateAdministration = start;
        t.periodicite = periodicity;
        t.delaiAttente = delay;
        return t;
    }
    // The same, finished on that day (an invalid day: finished on a day not known).
    static Treatment finished(Treatment t, const QDate &day)
    {
        t.fini = true;
        t.dateFin = day;
        return t;
    }
    // Collective rows carry the aviary's name in targetName, and concern copies it into the
    // result's aviary when a collective treatment is the one chosen.
    static Treatment givenTo(Treatment t, const QString &aviary)
    {
        t.targetName = aviary;
        return t;
    }

private slots:
    // Doses fall on the start and at each period after it, and the expected value is the latest
    // one not after kToday. Weekly from 2 March gives 2, 9 and 16 March, so 9 March. Every two
    // months from 15 November gives 15 January and then 15 March, which is today itself. A start
    // after today has no dose yet, and "0" is a single dose, so the start is the answer.
    void lastAdministration_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<std::optional<QDate>>("last");
        QTest::newRow("not begun") << QDate(2024, 3, 20) << "J7" << std::optional<QDate>();
        QTest::newRow("single dose") << QDate(2024, 1, 2) << "0" << std::optional<QDate>(QDate(2024, 1, 2));
        QTest::newRow("every 7 days, today") << QDate(2024, 3, 1) << "J7" << std::optional<QDate>(kToday);
        QTest::newRow("every 7 days, between") << QDate(2024, 3, 2) << "J7"
                                               << std::optional<QDate>(QDate(2024, 3, 9));
        // The 31st runs short in February and stays short.
        QTest::newRow("monthly from the 31st") << QDate(2023, 12, 31) << "M1"
                                               << std::optional<QDate>(QDate(2024, 2, 29));
        QTest::newRow("monthly, today") << QDate(2023, 11, 15) << "M2" << std::optional<QDate>(kToday);
    }
    void lastAdministration()
    {
        QFETCH(QDate, start);
        QFETCH(QString, periodicity);
        QFETCH(std::optional<QDate>, last);
        // parse splits the text into the count and the unit, which lastAdministration takes
        // separately.
        const Periodicity p = Periodicity::parse(periodicity);
        QCOMPARE(TreatmentRecall::lastAdministration(start, p.number, p.unit, kToday), last);
    }

    // An empty care column means no concern is expected, and then the other columns are not
    // checked. A treatment concerns the animal while its end, the last dose plus the period, is
    // today or later. 10 March plus 5 ends on 15 March and still counts; 1 March plus 10 ends on
    // 11 March and does not.
    void concernOfAnAnimal_data()
    {
        QTest::addColumn<QList<Treatment>>("own");
        QTest::addColumn<QList<Treatment>>("collective");
        QTest::addColumn<QString>("care"); // empty: the animal may be eaten
        QTest::addColumn<QDate>("ends");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("aviary");
        using L = QList<Treatment>;
        QTest::newRow("none") << L{} << L{} << QString() << QDate() << false << QString();
        QTest::newRow("dose with its period over")
            << L{treatment(QDate(2024, 3, 1), "0", 10)} << L{} << QString() << QDate() << false << QString();
        QTest::newRow("dose within its period")
            << L{treatment(QDate(2024, 3, 10), "0", 5)} << L{} << "Soin" << QDate(2024, 3, 15) << false << QString();
        // The finish day does not move the end of a single dose, which is still 10 March plus 5.
        QTest::newRow("single dose finished later, from the dose")
            << L{finished(treatment(QDate(2024, 3, 10), "0", 5), QDate(2024, 3, 12))} << L{} << "Soin"
            << QDate(2024, 3, 15) << false << QString();
        // With no period, a dose given today still concerns the animal for today, while a dose
        // given the day before does not.
        QTest::newRow("dose without a period, given today")
            << L{treatment(kToday, "0", std::nullopt)} << L{} << "Soin" << kToday << false << QString();
        QTest::newRow("dose without a period, given before")
            << L{treatment(QDate(2024, 3, 14), "0", std::nullopt)} << L{} << QString() << QDate() << false << QString();
        // Weekly from 2 March, the last dose by today is 9 March, and plus 3 days gives 12 March.
        // That day is past, yet a treatment not finished stays a concern and is flagged as
        // running.
        QTest::newRow("running with recalls, counted from the last dose")
            << L{treatment(QDate(2024, 3, 2), "J7", 3)} << L{} << "Soin" << QDate(2024, 3, 12) << true << QString();
        // A treatment not yet begun is counted from its start, 20 March plus 3.
        QTest::newRow("running, not begun: from its start")
            << L{treatment(QDate(2024, 3, 20), "J7", 3)} << L{} << "Soin" << QDate(2024, 3, 23) << true << QString();
        // Weekly from 5 January, stopped on 20 February: the last dose was on 16 February.
        QTest::newRow("periodic stopped, from its last dose before stopping")
            << L{finished(treatment(QDate(2024, 1, 5), "J7", 28), QDate(2024, 2, 20))} << L{} << "Soin"
            << QDate(2024, 3, 15) << false << QString();
        // Monthly from 31 December, the doses fall on 31 January and 29 February. Stopping on 29
        // February keeps that dose, and plus 20 days gives 20 March.
        QTest::newRow("periodic stopped on a dose day, that dose counts")
            << L{finished(treatment(QDate(2023, 12, 31), "M1", 20), QDate(2024, 2, 29))} << L{} << "Soin"
            << QDate(2024, 3, 20) << false << QString();
        QTest::newRow("periodic stopped long ago")
            << L{finished(treatment(QDate(2023, 1, 2), "J7", 28), QDate(2023, 6, 1))} << L{} << QString() << QDate()
            << false << QString();
        // Stopped on 8 March, before its first dose on 10 March, it never gave a dose, so there is
        // no concern.
        QTest::newRow("stopped before its first dose")
            << L{finished(treatment(QDate(2024, 3, 10), "J7", 10), QDate(2024, 3, 8))} << L{} << QString() << QDate()
            << false << QString();
        // An invalid finish day counts as today. The last weekly dose is then 9 March, plus 10
        // gives 19 March, and running is false because the treatment is finished.
        QTest::newRow("stopped on a day not known: as if today")
            << L{finished(treatment(QDate(2024, 3, 2), "J7", 10), QDate())} << L{} << "Soin" << QDate(2024, 3, 19)
            << false << QString();
        // Of 10 March plus 30 (9 April) and 14 March plus 7 (21 March), the later end is chosen.
        QTest::newRow("the one ending last")
            << L{treatment(QDate(2024, 3, 10), "0", 30, "Antibiotique"), treatment(QDate(2024, 3, 14), "0", 7, "Vermifuge")}
            << L{} << "Antibiotique" << QDate(2024, 4, 9) << false << QString();
        QTest::newRow("collective within its period")
            << L{} << L{givenTo(treatment(QDate(2024, 3, 10), "0", 7, "Coccidiostatique"), "Nord")}
            << "Coccidiostatique" << QDate(2024, 3, 17) << false << "Nord";
        // Weekly from 1 March, the last collective dose is today, and plus 2 gives 17 March.
        QTest::newRow("collective running with recalls")
            << L{} << L{givenTo(treatment(QDate(2024, 3, 1), "J7", 2), "Nord")} << "Soin" << QDate(2024, 3, 17) << true
            << "Nord";
        // A collective care without a period is no concern, even with a dose given today.
        QTest::newRow("collective whose care has no period")
            << L{} << L{givenTo(treatment(QDate(2024, 3, 1), "J7", std::nullopt), "Nord")} << QString() << QDate()
            << false << QString();
        // Both end on 17 March (10 plus 7 and 12 plus 5). On a tie the animal's own treatment is
        // chosen and the aviary stays empty.
        QTest::newRow("own and collective ending the same day: own")
            << L{treatment(QDate(2024, 3, 10), "0", 7, "Antibiotique")}
            << L{givenTo(treatment(QDate(2024, 3, 12), "0", 5, "Coccidiostatique"), "Nord")} << "Antibiotique"
            << QDate(2024, 3, 17) << false << QString();
        // One more day on the collective period, 12 plus 6 giving 18 March, makes the collective
        // one the concern.
        QTest::newRow("collective ending after own")
            << L{treatment(QDate(2024, 3, 10), "0", 7, "Antibiotique")}
            << L{givenTo(treatment(QDate(2024, 3, 12), "0", 6, "Coccidiostatique"), "Nord")} << "Coccidiostatique"
            << QDate(2024, 3, 18) << false << "Nord";
    }
    void concernOfAnAnimal()
    {
        QFETCH(QList<Treatment>, own);
        QFETCH(QList<Treatment>, collective);
        QFETCH(QString, care);
        QFETCH(QDate, ends);
        QFETCH(bool, running);
        QFETCH(QString, aviary);
        const std::optional<Withdrawal::Concern> concern = Withdrawal::concern(own, collective, kToday);
        // Whether a concern exists is checked first, so a row expecting none returns before any
        // field is read.
        QCOMPARE(concern.has_value(), !care.isEmpty());
        if (!concern)
            return;
        QCOMPARE(concern->care, care);
        QCOMPARE(concern->ends, ends);
        QCOMPARE(concern->running, running);
        QCOMPARE(concern->aviary, aviary);
    }

    // The health record's date: nothing without a period or without a dose.
    void endOfOneTreatment_data()
    {
        QTest::addColumn<Treatment>("treatment");
        QTest::addColumn<std::optional<QDate>>("ends");
        QTest::newRow("no period") << treatment(QDate(2024, 3, 10), "0", std::nullopt) << std::optional<QDate>();
        // Unlike concern, endOf gives the end even when it is long past: 2 January plus 28 days is
        // 30 January 2023.
        QTest::newRow("ended long ago") << treatment(QDate(2023, 1, 2), "0", 28)
                                        << std::optional<QDate>(QDate(2023, 1, 30));
        // The weekly doses run to 16 February, the last one before stopping on 20 February, and
        // plus 28 gives 15 March.
        QTest::newRow("periodic stopped") << finished(treatment(QDate(2024, 1, 5), "J7", 28), QDate(2024, 2, 20))
                                          << std::optional<QDate>(QDate(2024, 3, 15));
        QTest::newRow("stopped before its first dose")
            << finished(treatment(QDate(2024, 3, 10), "J7", 10), QDate(2024, 3, 8)) << std::optional<QDate>();
    }
    void endOfOneTreatment()
    {
        QFETCH(Treatment, treatment);
        QFETCH(std::optional<QDate>, ends);
        QCOMPARE(Withdrawal::endOf(treatment, kToday), ends);
    }

    // The date is written as dd/MM/yyyy. A running concern says the period lasts at least until
    // that date, and one with an aviary names the collective care and its aviary. The braces fill
    // Concern in the order care, ends, running, aviary.
    void questionNamesTheCareAndTheDate()
    {
        QCOMPARE(Withdrawal::question({"Antibiotique", QDate(2024, 4, 9), false}),
                 "Ce sujet a reçu le soin « Antibiotique » : son délai d'attente court jusqu'au 09/04/2024. "
                 "Voulez-vous quand même le déclarer consommé ?");
        QVERIFY(Withdrawal::question({"Vermifuge", QDate(2024, 3, 12), true})
                    .startsWith("Ce sujet est en cours de traitement avec le soin « Vermifuge » : son délai d'attente "
                                "court au moins jusqu'au 12/03/2024."));
        QCOMPARE(Withdrawal::question({"Coccidiostatique", QDate(2024, 3, 18), false, "Nord"}),
                 "Le soin collectif « Coccidiostatique » donné à « Nord » a un délai d'attente qui court jusqu'au "
                 "18/03/2024, et ce sujet a pu le recevoir. Voulez-vous quand même le déclarer consommé ?");
        QVERIFY(Withdrawal::question({"Coccidiostatique", QDate(2024, 3, 18), true, "Nord"})
                    .startsWith("Le soin collectif « Coccidiostatique » est en cours pour « Nord » : son délai "
                                "d'attente court au moins jusqu'au 18/03/2024"));
    }

    // Blank text (here two spaces) is accepted as no period, and whole numbers from 0 to 3650 are
    // accepted as days. Everything else, including signs, decimals and words, is refused with a
    // single sentence.
    void typedPeriods_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<std::optional<int>>("days");
        QTest::newRow("empty") << "  " << true << std::optional<int>();
        QTest::newRow("zero") << "0" << true << std::optional<int>(0);
        QTest::newRow("28") << "28" << true << std::optional<int>(28);
        QTest::newRow("limit") << "3650" << true << std::optional<int>(3650);
        QTest::newRow("beyond") << "3651" << false << std::optional<int>();
        QTest::newRow("negative") << "-3" << false << std::optional<int>();
        QTest::newRow("decimal") << "2.5" << false << std::optional<int>();
        QTest::newRow("word") << "dix" << false << std::optional<int>();
    }
    void typedPeriods()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(std::optional<int>, days);
        // Checked holds either the value or a refusal reason, and the value is read only when ok.
        const Checked<std::optional<int>> read = Withdrawal::readTyped(text);
        QCOMPARE(read.ok(), accepted);
        if (accepted)
            QCOMPARE(read.value(), days);
        else
            QCOMPARE(read.reason(),
                     "Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la case vide s'il n'y en a pas).");
    }

    void storeKeepsThePeriodAndReadsItWithTheTreatments()
    {
        BreedingFixture f;
        CareStore store = f.session().care();
        CareEntry entry;
        entry.nomSoin = "Antibiotique";
        entry.nbjourRappel = "0";
        entry.delaiAttente = 28;
        // refSoin takes the key that addCare returns, so the later treatments and updateCare refer
        // to this same care.
        entry.refSoin = store.addCare(entry);
        // f.care makes a care with no period, to check that an absent period reads back as empty.
        const qint64 none = f.care("Vitamines", "0");
        const qint64 rabbit = f.record("L-1"), other = f.record("L-2");
        f.treatment(entry.refSoin, rabbit, QDate(2024, 3, 1), "0");
        f.treatment(none, rabbit, QDate(2024, 3, 2), "0");
        f.treatment(none, other, QDate(2024, 3, 2), "0");

        QCOMPARE(store.careNamed("Antibiotique")->delaiAttente, std::optional<int>(28));
        QCOMPARE(store.careNamed("Vitamines")->delaiAttente, std::optional<int>());
        // Only the rabbit's two treatments come back; the dose given to the other record is left
        // out. The checks expect the Antibiotique one first.
        const QList<Treatment> own = store.treatmentsOf(rabbit);
        QCOMPARE(own.size(), 2);
        QCOMPARE(own.at(0).delaiAttente, std::optional<int>(28));
        // 1 March plus the care's 28 days is 29 March.
        QCOMPARE(Withdrawal::endOf(own.at(0), kToday), std::optional<QDate>(QDate(2024, 3, 29)));
        QCOMPARE(Withdrawal::endOf(own.at(1), kToday), std::optional<QDate>());

        // Collective treatments are read with their care's period and their aviary.
        const qint64 north = f.aviary("Nord");
        f.collectiveTreatment(entry.refSoin, north, QDate(2024, 3, 3), "0");
        // This collective treatment keeps its own J7 periodicity while its care, having no period,
        // gives it none.
        f.collectiveTreatment(none, north, QDate(2024, 3, 4), "J7");
        const QList<Treatment> collective = store.collectiveTreatments();
        QCOMPARE(collective.size(), 2);
        QCOMPARE(collective.at(0).nomSoin, QStringLiteral("Antibiotique"));
        QCOMPARE(collective.at(0).targetName, QStringLiteral("Nord"));
        QCOMPARE(collective.at(0).dateAdministration, QDate(2024, 3, 3));
        QCOMPARE(collective.at(0).delaiAttente, std::optional<int>(28));
        QCOMPARE(collective.at(1).delaiAttente, std::optional<int>());
        QCOMPARE(collective.at(1).periodicite, QStringLiteral("J7"));

        // Resetting the period and updating the care clears the stored value, which then reads
        // back as empty.
        entry.delaiAttente.reset();
        store.updateCare(entry);
        QCOMPARE(store.careNamed("Antibiotique")->delaiAttente, std::optional<int>());
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Withdrawal)
#include "tst_Withdrawal.moc"
