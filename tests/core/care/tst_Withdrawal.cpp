#include "care/CareStore.h"
#include "care/Periodicity.h"
#include "care/TreatmentRecall.h"
#include "care/Withdrawal.h"
#include "support/BreedingFixture.h"

#include <QtTest>

Q_DECLARE_METATYPE(Treatment)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDate>)

class tst_Withdrawal : public QObject
{
    Q_OBJECT

    static inline const QDate kToday{2024, 3, 15};

    static Treatment treatment(const QDate &start, const QString &periodicity, std::optional<int> delay,
                               bool finished = false, const QString &care = QStringLiteral("Soin"))
    {
        Treatment t;
        t.nomSoin = care;
        t.dateAdministration = start;
        t.periodicite = periodicity;
        t.delaiAttente = delay;
        t.fini = finished;
        return t;
    }

private slots:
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
        const Periodicity p = Periodicity::parse(periodicity);
        QCOMPARE(TreatmentRecall::lastAdministration(start, p.number, p.unit, kToday), last);
    }

    void concernOfAnAnimal_data()
    {
        QTest::addColumn<QList<Treatment>>("treatments");
        QTest::addColumn<QString>("care");   // empty: the animal may be eaten
        QTest::addColumn<QDate>("ends");
        QTest::addColumn<bool>("running");
        QTest::newRow("none") << QList<Treatment>{} << QString() << QDate() << false;
        QTest::newRow("dose with its period over")
            << QList<Treatment>{treatment(QDate(2024, 3, 1), "0", 10)} << QString() << QDate() << false;
        QTest::newRow("dose within its period")
            << QList<Treatment>{treatment(QDate(2024, 3, 10), "0", 5)} << "Soin" << QDate(2024, 3, 15) << false;
        QTest::newRow("dose without a period, given today")
            << QList<Treatment>{treatment(kToday, "0", std::nullopt)} << "Soin" << kToday << false;
        QTest::newRow("dose without a period, given before")
            << QList<Treatment>{treatment(QDate(2024, 3, 14), "0", std::nullopt)} << QString() << QDate() << false;
        QTest::newRow("running with recalls, counted from the last dose")
            << QList<Treatment>{treatment(QDate(2024, 3, 2), "J7", 3)} << "Soin" << QDate(2024, 3, 12) << true;
        QTest::newRow("finished, from its last scheduled dose")
            << QList<Treatment>{treatment(QDate(2024, 3, 2), "J7", 10, true)} << "Soin" << QDate(2024, 3, 19) << false;
        QTest::newRow("finished long ago")
            << QList<Treatment>{treatment(QDate(2023, 1, 2), "0", 28, true)} << QString() << QDate() << false;
        QTest::newRow("the one ending last")
            << QList<Treatment>{treatment(QDate(2024, 3, 10), "0", 30, false, "Antibiotique"),
                                treatment(QDate(2024, 3, 14), "0", 7, false, "Vermifuge")}
            << "Antibiotique" << QDate(2024, 4, 9) << false;
    }
    void concernOfAnAnimal()
    {
        QFETCH(QList<Treatment>, treatments);
        QFETCH(QString, care);
        QFETCH(QDate, ends);
        QFETCH(bool, running);
        const std::optional<Withdrawal::Concern> concern = Withdrawal::concern(treatments, kToday);
        QCOMPARE(concern.has_value(), !care.isEmpty());
        if (!concern)
            return;
        QCOMPARE(concern->care, care);
        QCOMPARE(concern->ends, ends);
        QCOMPARE(concern->running, running);
    }

    void questionNamesTheCareAndTheDate()
    {
        QCOMPARE(Withdrawal::question({"Antibiotique", QDate(2024, 4, 9), false}),
                 "Ce sujet a reçu le soin « Antibiotique » : son délai d'attente court jusqu'au 09/04/2024. "
                 "Voulez-vous quand même le déclarer consommé ?");
        QVERIFY(Withdrawal::question({"Vermifuge", QDate(2024, 3, 12), true})
                    .startsWith("Ce sujet est en cours de traitement avec le soin « Vermifuge » : son délai d'attente "
                                "court au moins jusqu'au 12/03/2024."));
    }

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
        std::optional<int> read = 99;
        QString error;
        QCOMPARE(Withdrawal::readTyped(text, &read, &error), accepted);
        if (accepted) {
            QCOMPARE(read, days);
            QVERIFY(error.isEmpty());
        } else {
            QCOMPARE(error, "Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la case vide s'il n'y en a pas).");
        }
    }

    void storeKeepsThePeriodAndReadsItWithTheTreatments()
    {
        BreedingFixture f;
        CareStore store = f.session().care();
        CareEntry entry;
        entry.nomSoin = "Antibiotique";
        entry.nbjourRappel = "0";
        entry.delaiAttente = 28;
        entry.refSoin = store.addCare(entry);
        const qint64 none = f.care("Vitamines", "0");
        const qint64 rabbit = f.record("L-1"), other = f.record("L-2");
        f.treatment(entry.refSoin, rabbit, QDate(2024, 3, 1), "0");
        f.treatment(none, rabbit, QDate(2024, 3, 2), "0");
        f.treatment(none, other, QDate(2024, 3, 2), "0");

        QCOMPARE(store.careNamed("Antibiotique")->delaiAttente, std::optional<int>(28));
        QCOMPARE(store.careNamed("Vitamines")->delaiAttente, std::optional<int>());
        const QList<Treatment> own = store.treatmentsOf(rabbit);
        QCOMPARE(own.size(), 2);
        QCOMPARE(own.at(0).delaiAttente, std::optional<int>(28));
        QCOMPARE(Withdrawal::endOf(own.at(0), kToday), std::optional<QDate>(QDate(2024, 3, 29)));
        QCOMPARE(Withdrawal::endOf(own.at(1), kToday), std::optional<QDate>());

        entry.delaiAttente.reset();
        store.updateCare(entry);
        QCOMPARE(store.careNamed("Antibiotique")->delaiAttente, std::optional<int>());
    }
};

QTEST_GUILESS_MAIN(tst_Withdrawal)
#include "tst_Withdrawal.moc"
