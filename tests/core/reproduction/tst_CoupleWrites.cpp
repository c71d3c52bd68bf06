/*
 * Tests CoupleStore's writes and aviary reads on a BreedingFixture database: creating a couple
 * with its first mating, adding matings, the last mating year, the couples placed in one box,
 * deletions and the aviary list. Each write test counts couplesChanged signals with a QSignalSpy
 * to pin down when a change is announced, then reads back through the store or through raw table
 * counts. failedCreationWritesNothing has the fixture refuse inserts into DetailAccouplements, to
 * show that a couple is not kept without its mating.
 */
#include "core/common/Checked.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/reproduction/CoupleStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

class tst_CoupleWrites : public QObject
{
    Q_OBJECT
private slots:
    void createCoupleWritesBothRows();
    void failedCreationWritesNothing();
    void addMatingToAnExistingCouple();
    void lastMatingYearIsTheGreatest_data();
    void lastMatingYearIsTheGreatest();
    void couplesInBox();
    void deletionsTouchOnlyTheRowsNamed();
    void aviaries();
};

void tst_CoupleWrites::createCoupleWritesBothRows()
{
    BreedingFixture fx;
    // Keys beyond 16 bits.
    Sql::run(fx.db(), "INSERT INTO Couples (refCouple, refMale, refFemelle) VALUES (40000, 0, 0)");
    // The couple created next is expected to take key 40001, one past the seeded row.
    fx.keysFollowRows("Couples", "refCouple");
    const qint64 aviary = fx.aviary("Volière d'été");
    const qint64 male = fx.record("M1", 2022, "Male");
    const qint64 female = fx.record("F1", 2022, "Femelle");
    QSignalSpy announced(&fx.session().events, &BreedingEvents::couplesChanged);
    CoupleStore store = fx.session().couples();
    // The mating value gives day 12, month 3, the year, the aviary and box 4, as read back below;
    // its first field is 0 here, while addMating passes the couple key in that place.
    const qint64 couple = store.createCouple(male, female, {0, 12, 3, "2024", aviary, 4});
    QCOMPARE(couple, 40001);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(store.couplesOf(male, female), QList<qint64>{couple});
    const QList<CoupleStore::Mating> matings = store.matings(couple, std::nullopt);
    QCOMPARE(matings.size(), 1);
    QCOMPARE(matings[0].jourAccouplement, 12);
    QCOMPARE(matings[0].moisAccouplement, 3);
    QCOMPARE(matings[0].annee, QStringLiteral("2024"));
    QCOMPARE(matings[0].nomVoliere, QStringLiteral("Volière d'été"));
    QCOMPARE(matings[0].numeroCase, 4);
}

void tst_CoupleWrites::failedCreationWritesNothing()
{
    BreedingFixture fx;
    // The mating cannot be written: the couple must not stay alone.
    fx.refuseWrites("DetailAccouplements", "INSERT");
    const qint64 aviary = fx.aviary("Nord");
    const qint64 male = fx.record("M1", 2022, "Male");
    const qint64 female = fx.record("F1", 2022, "Femelle");
    QSignalSpy announced(&fx.session().events, &BreedingEvents::couplesChanged);
    CoupleStore store = fx.session().couples();
    // The failure must reach the test as a NidarelError that is not a RuleRefusal; catching
    // RuleRefusal first tells a rule's refusal apart from the database's.
    try {
        store.createCouple(male, female, {0, 0, 0, "2024", aviary, 1});
        QFAIL("the mating was written");
    } catch (const RuleRefusal &) {
        QFAIL("refused by a rule, not by the database");
    } catch (const NidarelError &) {
    }
    // Neither row is left and no change is announced.
    QCOMPARE(fx.count("Couples"), 0);
    QCOMPARE(fx.count("DetailAccouplements"), 0);
    QCOMPARE(announced.count(), 0);
}

void tst_CoupleWrites::addMatingToAnExistingCouple()
{
    BreedingFixture fx;
    const qint64 aviary = fx.aviary("Nord");
    const qint64 couple = fx.couple(1, 2);
    fx.mating(couple, 2023, aviary, 1);
    QSignalSpy announced(&fx.session().events, &BreedingEvents::couplesChanged);
    CoupleStore store = fx.session().couples();
    // addMating writes only a mating row: the couple count stays at one, and matingCount covers
    // both the 2023 and the 2024 matings.
    const qint64 mating = store.addMating({couple, 0, 0, "2024", aviary, 2});
    QCOMPARE(announced.count(), 1);
    QCOMPARE(fx.count("Couples"), 1);
    QCOMPARE(store.matingKeys(couple, "2024"), QList<qint64>{mating});
    QCOMPARE(store.matingCount(couple), 2);
}

void tst_CoupleWrites::lastMatingYearIsTheGreatest_data()
{
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QString>("last");
    // The last year is empty when the couple has no mating.
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"2021"} << "2021";
    // The greatest year wins even when it was not the last one written.
    QTest::newRow("greatest, not latest written") << QStringList{"2022", "2024", "2023"} << "2024";
    // As text, "999" would sort after "2010"; the expected 2010 shows the years are compared as
    // numbers.
    QTest::newRow("compared as numbers") << QStringList{"2010", "999"} << "2010";
}

void tst_CoupleWrites::lastMatingYearIsTheGreatest()
{
    QFETCH(QStringList, years);
    QFETCH(QString, last);
    BreedingFixture fx;
    const qint64 aviary = fx.aviary("Nord");
    const qint64 couple = fx.couple(1, 2);
    const qint64 other = fx.couple(3, 2);
    // Another couple's 2030 mating must not leak into this couple's result.
    fx.mating(other, 2030, aviary, 1);
    for (const QString &year : years)
        fx.mating(couple, year.toInt(), aviary, 1);
    QCOMPARE(fx.session().couples().lastMatingYear(couple), last);
}

void tst_CoupleWrites::couplesInBox()
{
    BreedingFixture fx;
    const qint64 summer = fx.aviary("Volière d'été");
    const qint64 north = fx.aviary("Nord");
    const qint64 m1 = fx.record("M 1", 2022, "Male");
    const qint64 f1 = fx.record("F'1", 2022, "Femelle");
    const qint64 m2 = fx.record("M2", 2022, "Male");
    const qint64 a = fx.couple(m1, f1);
    const qint64 b = fx.couple(m2, f1);
    const qint64 ma = fx.mating(a, 2024, summer, 3);
    const qint64 mb = fx.mating(b, 2024, summer, 3);
    fx.mating(a, 2023, summer, 3); // another year
    fx.mating(b, 2024, summer, 4); // another box
    fx.mating(b, 2024, north, 3);  // another aviary
    // Only matings that match the year, the aviary name and the box all at once are returned, in
    // creation order, each with both rings.
    const QList<CoupleStore::PlacedCouple> found = fx.session().couples().couplesInBox("2024", "Volière d'été", 3);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].refLiaisonCouple, ma);
    // Rings with a blank or an apostrophe come back as written.
    QCOMPARE(found[0].maleRing, QStringLiteral("M 1"));
    QCOMPARE(found[0].femaleRing, QStringLiteral("F'1"));
    QCOMPARE(found[0].refVoliere, summer);
    QCOMPARE(found[0].numeroCase, 3);
    QCOMPARE(found[1].refLiaisonCouple, mb);
    QCOMPARE(found[1].maleRing, QStringLiteral("M2"));
    QVERIFY(fx.session().couples().couplesInBox("2024", "Volière d'été", 9).isEmpty());
}

void tst_CoupleWrites::deletionsTouchOnlyTheRowsNamed()
{
    BreedingFixture fx;
    const qint64 aviary = fx.aviary("Nord");
    const qint64 couple = fx.couple(1, 2);
    const qint64 kept = fx.mating(couple, 2023, aviary, 1);
    const qint64 gone = fx.mating(couple, 2024, aviary, 1);
    fx.laying(gone, QDate(2024, 3, 1));
    fx.product(5, couple, gone);
    QSignalSpy announced(&fx.session().events, &BreedingEvents::couplesChanged);
    CoupleStore store = fx.session().couples();

    // A second delete of the same key returns false and announces nothing, so the signal count
    // stays at one.
    QVERIFY(store.deleteMating(gone));
    QVERIFY(!store.deleteMating(gone));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(store.matingKeys(couple, "2023"), QList<qint64>{kept});
    // Deleting a mating leaves its laying and its product link in place.
    QCOMPARE(fx.count("Pontes"), 1);
    QCOMPARE(fx.count("EnfantsParents"), 1);

    QVERIFY(store.deleteCouple(couple));
    QVERIFY(!store.deleteCouple(couple));
    QCOMPARE(announced.count(), 2);
    QCOMPARE(fx.count("Couples"), 0);
    // Deleting the couple leaves its remaining 2023 mating row.
    QCOMPARE(fx.count("DetailAccouplements"), 1);
}

void tst_CoupleWrites::aviaries()
{
    BreedingFixture fx;
    // A new fixture lists no aviary.
    QVERIFY(fx.session().couples().aviaries().isEmpty());
    const qint64 north = fx.aviary("Nord", 0);
    fx.aviary("L'Est", 12);
    const QList<CoupleStore::Aviary> all = fx.session().couples().aviaries();
    QCOMPARE(all.size(), 2);
    // Aviaries come back in creation order with their box counts, 0 included.
    QCOMPARE(all[0].nomVoliere, QStringLiteral("Nord"));
    QCOMPARE(all[0].nombreMaxCase, 0);
    QCOMPARE(all[1].nombreMaxCase, 12);
    QCOMPARE(fx.session().couples().aviaryNamed("Nord")->refVoliere, north);
    QCOMPARE(fx.session().couples().aviaryNamed("L'Est")->nombreMaxCase, 12);
    // aviaryNamed matches case by case: "nord" finds nothing.
    QVERIFY(!fx.session().couples().aviaryNamed("nord"));
}

NIDAREL_TEST_MAIN(tst_CoupleWrites)
#include "tst_CoupleWrites.moc"
