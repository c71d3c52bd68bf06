/*
 * Drives LayingStore, HatchingsModel and LayingRules against a BreedingFixture database. The local
 * Fixture adds a summer aviary, a ringed male and female, their couple and a 2024 mating in box 3.
 * Tests start from that mating and add layings, aviaries or matings as they need. Store tests read
 * back through raw SQL on the fixture and count layingsChanged signals with a QSignalSpy. The rule
 * tests are table-driven on typed text and compare the refusal reason with the value accepted.
 */
#include "core/common/Sql.h"
#include "core/reproduction/HatchingsModel.h"
#include "core/reproduction/LayingRules.h"
#include "core/reproduction/LayingStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

// Layings and hatchings on a real breeding file: the look-ups, the month and pending lists,
// the outcome writes and the save rules.
class tst_LayingStore : public QObject
{
    Q_OBJECT

    struct Fixture : BreedingFixture
    {
        // Members are initialised in declaration order, so each can use the keys made by those
        // above it.
        qint64 aviary1 = aviary(QStringLiteral("Volière d'été"));
        qint64 male = record(QStringLiteral("FR'M1"), 2022, QStringLiteral("Male"));
        qint64 female = record(QStringLiteral("FR'F1"), 2022, QStringLiteral("Femelle"));
        qint64 pair = couple(male, female);
        qint64 mating1 = mating(pair, 2024, aviary1, 3);
        LayingStore store() { return session().layings(); }
    };

    // Reduces layings to their ISO laying dates so that lists compare as plain strings.
    static QStringList laidDates(const QList<LayingStore::Laying> &layings)
    {
        QStringList out;
        for (const auto &l : layings)
            out << l.laid.toString(Qt::ISODate);
        return out;
    }

private slots:
    void findsTheMatingOfABox()
    {
        Fixture f;
        const qint64 other = f.aviary(QStringLiteral("Nord"));
        f.mating(f.pair, 2023, f.aviary1, 3);
        f.mating(f.pair, 2024, other, 3);
        LayingStore s = f.store();
        // Only the 2024 mating in box 3 of the summer aviary with these two rings is found; the
        // 2023 mating and the one in Nord are not.
        QCOMPARE(s.matingsInBox(QStringLiteral("2024"), f.aviary1, 3, QStringLiteral("FR'M1"), QStringLiteral("FR'F1")),
                 QList<qint64>{f.mating1});
        QVERIFY(s.matingsInBox(QStringLiteral("2024"), f.aviary1, 4, QStringLiteral("FR'M1"), QStringLiteral("FR'F1"))
                    .isEmpty());
        // Male and female are not interchangeable.
        QVERIFY(s.matingsInBox(QStringLiteral("2024"), f.aviary1, 3, QStringLiteral("FR'F1"), QStringLiteral("FR'M1"))
                    .isEmpty());
        // parentsOf gives the male first and the female second, each with its ring and the year
        // given to its record.
        const auto parents = s.parentsOf(f.mating1);
        QVERIFY(parents);
        QCOMPARE(parents->first.ring, QStringLiteral("FR'M1"));
        QCOMPARE(parents->second.ring, QStringLiteral("FR'F1"));
        QCOMPARE(parents->first.year, std::optional<int>(2022));
    }

    void addsALayingAndAnnouncesIt()
    {
        Fixture f;
        QSignalSpy spy(&f.session().events, &BreedingEvents::layingsChanged);
        const qint64 ref = f.store().addLaying(f.mating1, QDate(2024, 3, 1), 3);
        QCOMPARE(spy.count(), 1);
        // The egg count reads back as 3.0 and the validation flag as 0, so a new laying starts
        // unvalidated.
        QCOMPARE(f.fields(QStringLiteral("SELECT refDetailAccouplement, datePonte, nombreOeuf, ConfirmationEclosion "
                                         "FROM Pontes WHERE refPonte = ?"),
                          {ref}),
                 QStringLiteral("%1|2024-03-01|3.0|0").arg(f.mating1));
    }

    void keysAbove16Bits()
    {
        Fixture f;
        // Moves the mating's key beyond 32 bits, to show that the laying and the pending list keep
        // the full 64-bit key.
        Sql::run(f.db(), QStringLiteral("UPDATE DetailAccouplements SET refLiaisonCouple = 5000000000"));
        const qint64 ref = f.store().addLaying(5000000000LL, QDate(2024, 3, 1), 2);
        QCOMPARE(f.store().pending(18).first().refPonte, ref);
        QCOMPARE(f.store().pending(18).first().refMating, 5000000000LL);
    }

    // Delay 18, March: layings of 12 February to 13 March only, of the chosen validation.
    void listsTheMonthsHatchings()
    {
        Fixture f;
        f.laying(f.mating1, QDate(2024, 2, 11));
        f.laying(f.mating1, QDate(2024, 3, 13));
        f.laying(f.mating1, QDate(2024, 2, 12));
        f.laying(f.mating1, QDate(2024, 3, 14)); // hatches 1 April
        // The trailing true marks this laying, of 2 eggs, as validated.
        f.laying(f.mating1, QDate(2024, 3, 1), 2, true);
        const qint64 elsewhere = f.mating(f.pair, 2024, f.aviary(QStringLiteral("Nord")), 1);
        f.laying(elsewhere, QDate(2024, 3, 1));
        LayingStore s = f.store();
        // false asks for unvalidated layings only: 11 February hatches on 29 February and 14 March
        // on 1 April, so both fall outside March, and the laying in Nord is left out.
        const auto open = s.expectedInMonth(QStringLiteral("Volière d'été"), 2024, 3, false, 18);
        QCOMPARE(laidDates(open), (QStringList{"2024-02-12", "2024-03-13"}));
        // expected is the laying day plus 18: 12 February plus 18 is 1 March.
        QCOMPARE(open.first().expected, QDate(2024, 3, 1));
        QCOMPARE(open.first().box, 3);
        // true lists only the validated laying.
        QCOMPARE(laidDates(s.expectedInMonth(QStringLiteral("Volière d'été"), 2024, 3, true, 18)),
                 QStringList{"2024-03-01"});
        QCOMPARE(laidDates(s.expectedInMonth(QStringLiteral("Volière d'été"), 2024, 4, false, 18)),
                 QStringList{"2024-03-14"});
        // Another delay moves the window.
        QCOMPARE(laidDates(s.expectedInMonth(QStringLiteral("Volière d'été"), 2024, 3, false, 21)),
                 (QStringList{"2024-02-11", "2024-02-12"}));
    }

    void findsTheLayingOfABoxAndDay()
    {
        Fixture f;
        const qint64 ref = f.laying(f.mating1, QDate(2024, 3, 1), 4);
        LayingStore s = f.store();
        // expectedOn takes the hatching day, not the laying day: 1 March plus 18 is 19 March.
        const auto found = s.expectedOn(QStringLiteral("Volière d'été"), 3, QDate(2024, 3, 19), false, 18);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().laying.refPonte, ref);
        QCOMPARE(found.first().laying.eggs, std::optional<int>(4));
        QCOMPARE(found.first().male.ring, QStringLiteral("FR'M1"));
        QCOMPARE(found.first().female.ring, QStringLiteral("FR'F1"));
        // The same day finds nothing among validated layings, nor in box 4.
        QVERIFY(s.expectedOn(QStringLiteral("Volière d'été"), 3, QDate(2024, 3, 19), true, 18).isEmpty());
        QVERIFY(s.expectedOn(QStringLiteral("Volière d'été"), 4, QDate(2024, 3, 19), false, 18).isEmpty());
    }

    // Today is 15 March; delay 18: a laying of 26 February is due today.
    void pendingHatchings()
    {
        Fixture f;
        f.laying(f.mating1, QDate(2024, 1, 2));           // overdue
        f.laying(f.mating1, QDate(2024, 2, 26));          // due today
        f.laying(f.mating1, QDate(2024, 3, 10));          // to come
        f.laying(f.mating1, QDate(2024, 2, 26), 2, true); // validated
        LayingStore s = f.store();
        const QDate today(2024, 3, 15);
        // With no span, every unvalidated laying is pending, whatever its date.
        QCOMPARE(laidDates(s.pending(18)), (QStringList{"2024-01-02", "2024-02-26", "2024-03-10"}));
        // OnDay keeps layings that hatch on the given day, FromDay those that hatch on it or
        // later: 10 March plus 18 is 28 March.
        QCOMPARE(laidDates(s.pending(18, LayingStore::Span::OnDay, today)), QStringList{"2024-02-26"});
        QCOMPARE(laidDates(s.pending(18, LayingStore::Span::FromDay, today)),
                 (QStringList{"2024-02-26", "2024-03-10"}));
        // With 21 days, the laying of 23 February is the one due today.
        QVERIFY(s.pending(21, LayingStore::Span::OnDay, today).isEmpty());
        // This laying is added after s was taken, and the next call sees it.
        f.laying(f.mating1, QDate(2024, 2, 23));
        QCOMPARE(laidDates(s.pending(21, LayingStore::Span::OnDay, today)), QStringList{"2024-02-23"});

        HatchingsModel model;
        // The headers are given to the model; the one read back below is the second.
        model.setHeaders({QStringLiteral("Volières"), QStringLiteral("Numéros de Cases"), QStringLiteral("Dates")});
        // The model shows each laying's aviary, box and expected date in its own column.
        model.setLayings(s.pending(18, LayingStore::Span::OnDay, today));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, HatchingsModel::Aviary).data().toString(), QStringLiteral("Volière d'été"));
        QCOMPARE(model.index(0, HatchingsModel::Box).data().toString(), QStringLiteral("3"));
        // The Expected column uses the long French form, here of 26 February plus 18.
        QCOMPARE(model.index(0, HatchingsModel::Expected).data().toString(), QStringLiteral("vendredi 15 mars 2024"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Numéros de Cases"));
    }

    // The opening reminder's question: a hatching not validated, of a mating that exists, due
    // on that day, whatever its aviary.
    void hatchingDueOn()
    {
        Fixture f;
        f.laying(f.mating1, QDate(2024, 3, 1));
        f.laying(f.mating1, QDate(2024, 3, 2), 2, true);
        f.laying(9999, QDate(2024, 3, 3)); // its mating is gone
        // A mating placed in aviary key 9999, which has no row; its laying of 4 March still
        // counts.
        f.laying(f.mating(f.pair, 2024, 9999, 1), QDate(2024, 3, 4));
        LayingStore s = f.store();
        // 1 March plus 18 is 19 March; on 18 March nothing is due.
        QVERIFY(s.hatchingDueOn(QDate(2024, 3, 19), 18));
        QVERIFY(!s.hatchingDueOn(QDate(2024, 3, 18), 18));
        QVERIFY(!s.hatchingDueOn(QDate(2024, 3, 20), 18)); // validated
        QVERIFY(!s.hatchingDueOn(QDate(2024, 3, 21), 18)); // no mating
        QVERIFY(s.hatchingDueOn(QDate(2024, 3, 22), 18));  // no aviary
        // With 21 days, 1 March falls due on 22 March, so that day is due under both delays.
        QVERIFY(s.hatchingDueOn(QDate(2024, 3, 22), 21));
    }

    // The breeding book's validations: the hatching of a box and day (written only when exactly
    // one laying is found), every one, or back for a year; a laying without mating stays as it is.
    void validatesHatchings()
    {
        Fixture f;
        const qint64 north = f.aviary(QStringLiteral("Nord"));
        // twin is another couple's mating in box 4 of the summer aviary; it gets two layings on
        // the same day.
        const qint64 twin =
            f.mating(f.couple(f.record(QStringLiteral("M2")), f.record(QStringLiteral("F2"))), 2024, f.aviary1, 4);
        const qint64 l1 = f.laying(f.mating1, QDate(2024, 3, 1));
        f.laying(twin, QDate(2024, 3, 1));
        f.laying(twin, QDate(2024, 3, 1));
        // An already validated 2023 laying, which the year reset below must leave alone.
        f.laying(f.mating1, QDate(2023, 5, 1), 2, true);
        const qint64 orphan = f.laying(9999, QDate(2024, 3, 1));
        LayingStore s = f.store();
        QSignalSpy changed(&f.session().events, &BreedingEvents::layingsChanged);

        // The hatching day is matched, not the laying day: 1 March plus 18 is 19 March, so 20
        // March finds none.
        QCOMPARE(s.validateHatching(f.aviary1, 3, QDate(2024, 3, 20), 18).size(), 0); // another day
        QCOMPARE(s.validateHatching(north, 3, QDate(2024, 3, 19), 18).size(), 0);     // another aviary
        // Box 4 has two layings due that day: both keys are returned, but nothing is written and
        // nothing announced.
        QCOMPARE(s.validateHatching(f.aviary1, 4, QDate(2024, 3, 19), 18).size(), 2); // several: nothing written
        QCOMPARE(changed.count(), 0);
        // With 21 days, 22 March finds l1 alone and validates it.
        QCOMPARE(s.validateHatching(f.aviary1, 3, QDate(2024, 3, 22), 21), QList<qint64>{l1});
        QCOMPARE(f.value(QStringLiteral("SELECT ConfirmationEclosion FROM Pontes WHERE refPonte = ?"), {l1}).toInt(),
                 1);
        QCOMPARE(changed.count(), 1);

        // validateAll validates the two twin layings left and skips the orphan, whose mating is
        // gone; a second call finds nothing to do.
        QCOMPARE(s.validateAll(), 2);
        QCOMPARE(s.validateAll(), 0);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM Pontes WHERE ConfirmationEclosion = 0")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT refPonte FROM Pontes WHERE ConfirmationEclosion = 0")).toLongLong(),
                 orphan);
        // unvalidateYear resets l1 and the two twin layings, leaving only the 2023 one validated.
        QCOMPARE(s.unvalidateYear(2024), 3);
        QCOMPARE(s.unvalidateYear(2024), 0);
        QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM Pontes WHERE ConfirmationEclosion = 1")).toInt(), 1);
        // Three announcements: one for each call that changed rows, and none for the calls that
        // changed nothing.
        QCOMPARE(changed.count(), 3);
    }

    void savesAndDeletesOutcomes()
    {
        Fixture f;
        const qint64 ref = f.laying(f.mating1, QDate(2024, 3, 1));
        const qint64 other = f.laying(f.mating1, QDate(2024, 3, 2));
        QSignalSpy spy(&f.session().events, &BreedingEvents::layingsChanged);
        LayingStore s = f.store();
        // The outcome gives eggs, alive, dead, clear and the validation flag, in the order the
        // columns read back.
        s.saveOutcome(ref, {4, 2, 1, 1, true});
        QCOMPARE(f.fields(QStringLiteral("SELECT nombreOeuf, vivant, mort, oeufClair, ConfirmationEclosion FROM Pontes "
                                         "WHERE refPonte = ?"),
                          {ref}, u','),
                 QStringLiteral("4.0,2.0,1.0,1.0,1"));
        // Only the laying named is updated.
        QCOMPARE(f.value(QStringLiteral("SELECT ConfirmationEclosion FROM Pontes WHERE refPonte = ?"), {other}).toInt(),
                 0);
        QVERIFY(s.deleteLaying(ref));
        QVERIFY(!s.deleteLaying(ref));
        QCOMPARE(f.count(QStringLiteral("Pontes")), 1);
        // The save and the one successful delete are announced; the failed delete is not.
        QCOMPARE(spy.count(), 2);
    }

    // The laying screen's save checks, in their order.
    void layingChecks_data()
    {
        QTest::addColumn<qint64>("mating");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("eggs");
        QTest::addColumn<QString>("problem");
        const QString invalid = QStringLiteral("La date de Ponte n'est pas valide, et ne peut être enregistrée");
        // Without a couple the refusal comes first, even with every date field empty and the eggs
        // invalid.
        QTest::newRow("no couple first") << qint64(0) << ""
                                         << ""
                                         << ""
                                         << "x"
                                         << " Le couple est indefini, Impossible d'enregistrer la Ponte";
        // Missing fields are reported day first, then month, then year.
        QTest::newRow("day") << qint64(1) << ""
                             << ""
                             << ""
                             << ""
                             << "Vous devez préciser le Jour de Ponte !";
        QTest::newRow("month") << qint64(1) << "1"
                               << ""
                               << ""
                               << ""
                               << "Vous devez préciser le Mois de Ponte !";
        QTest::newRow("year") << qint64(1) << "1"
                              << "3"
                              << ""
                              << ""
                              << "Vous devez préciser l'Année de Ponte !";
        const QString badYear = QStringLiteral(" n'est pas valable : choisissez-la dans la liste ou tapez-la avec "
                                               "quatre chiffres, de 1995 à 2025.");
        // The year checks share the mating year's message and range, with 2024 as the current
        // year.
        QTest::newRow("two-digit year") << qint64(1) << "1"
                                        << "3"
                                        << "24"
                                        << "" << "L'année de Ponte « 24 »" + badYear;
        QTest::newRow("year in words") << qint64(1) << "1"
                                       << "3"
                                       << "deux"
                                       << "" << "L'année de Ponte « deux »" + badYear;
        QTest::newRow("year beyond the lists") << qint64(1) << "1"
                                               << "3"
                                               << "2026"
                                               << "" << "L'année de Ponte « 2026 »" + badYear;
        // A complete but impossible date gets the general invalid-date message.
        QTest::newRow("30 February") << qint64(1) << "30"
                                     << "2"
                                     << "2024"
                                     << "" << invalid;
        QTest::newRow("day 0") << qint64(1) << "0"
                               << "3"
                               << "2024"
                               << "" << invalid;
        QTest::newRow("letters") << qint64(1) << "a"
                                 << "3"
                                 << "2024"
                                 << "" << invalid;
        // The egg count must be a whole number from 0 to 99, so 100 and 2.5 are both refused.
        QTest::newRow("eggs 100") << qint64(1) << "1"
                                  << "3"
                                  << "2024"
                                  << "100"
                                  << "Les nombres d'oeufs et de poussins doivent être des nombres entiers compris "
                                     "entre 0 et 99.";
        QTest::newRow("eggs 2.5") << qint64(1) << "1"
                                  << "3"
                                  << "2024"
                                  << "2.5"
                                  << "Les nombres d'oeufs et de poussins doivent être des nombres entiers compris "
                                     "entre 0 et 99.";
        // Empty eggs read as 0, and 29 February 2024 is accepted.
        QTest::newRow("fine, empty eggs") << qint64(1) << "1"
                                          << "3"
                                          << "2024"
                                          << ""
                                          << "";
        QTest::newRow("fine, 99 eggs") << qint64(1) << "29"
                                       << "2"
                                       << "2024"
                                       << "99"
                                       << "";
    }
    void layingChecks()
    {
        QFETCH(qint64, mating);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, eggs);
        QFETCH(QString, problem);
        // Ponte is the label written into the messages, and 2024 is the current year.
        const auto check = LayingRules::checkLaying({mating, day, month, year, eggs}, QStringLiteral("Ponte"), 2024);
        QCOMPARE(check.reason(), problem);
        if (problem.isEmpty()) {
            QCOMPARE(check->date, QDate(year.toInt(), month.toInt(), day.toInt()));
            // An accepted check carries the parsed date and the egg count, 0 when left empty.
            QCOMPARE(check->eggs, eggs.isEmpty() ? 0 : eggs.toInt());
        }
    }

    void outcomeChecks_data()
    {
        QTest::addColumn<QStringList>("counts"); // eggs, alive, dead, clear
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QString>("problem");
        const QString bad = QStringLiteral(
            "Les nombres d'oeufs et de poussins doivent être des nombres entiers compris entre 0 et 99.");
        QTest::newRow("exact") << QStringList{"4", "2", "1", "1"} << true << "";
        QTest::newRow("empty reads 0") << QStringList{"", "", "", ""} << true << "";
        QTest::newRow("99") << QStringList{"99", "99", "0", "0"} << true << "";
        // When validating, alive, dead and clear total 2+1+1=4, more than the 3 eggs; the message
        // quotes both numbers.
        QTest::newRow("above eggs, validated")
            << QStringList{"3", "2", "1", "1"} << true
            << "Le total des vivants, des morts et des oeufs clairs (4) dépasse le nombre d'oeufs (3) : cette "
               "éclosion ne peut pas être validée.";
        // Left unvalidated, the same counts pass.
        QTest::newRow("above eggs, not validated") << QStringList{"3", "2", "1", "1"} << false << "";
        // An egg count left empty (stored 0) is not known: the hatching may be validated.
        QTest::newRow("eggs left empty, validated") << QStringList{"", "2", "1", "1"} << true << "";
        QTest::newRow("eggs stored 0, validated") << QStringList{"0", "3", "0", "0"} << true << "";
        // Each count must be a whole number from 0 to 99; the message is the one the laying checks
        // use.
        QTest::newRow("100") << QStringList{"100", "0", "0", "0"} << false << bad;
        QTest::newRow("negative") << QStringList{"4", "-1", "0", "0"} << false << bad;
        QTest::newRow("letters") << QStringList{"4", "deux", "0", "0"} << false << bad;
    }
    void outcomeChecks()
    {
        QFETCH(QStringList, counts);
        QFETCH(bool, validated);
        QFETCH(QString, problem);
        const auto check =
            LayingRules::checkOutcome(LayingRules::OutcomeInput{counts[0], counts[1], counts[2], counts[3], validated});
        QCOMPARE(check.reason(), problem);
        // On acceptance, eggs is the first count parsed, 0 when it is empty.
        if (problem.isEmpty())
            QCOMPARE(check->eggs, counts[0].toInt());
    }
};

NIDAREL_TEST_MAIN(tst_LayingStore)
#include "tst_LayingStore.moc"
