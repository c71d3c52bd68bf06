/*
 * Tests CoupleStore's reads and its bulk delete on a BreedingFixture database: couples by ordered
 * pair or by either bird, matings for a year or every year, mating keys, and deleting couples.
 * Each test builds records, couples, aviaries and matings through the fixture, takes a CoupleStore
 * from the fixture's session, and compares its answers with the keys the fixture returned.
 */
#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"
#include "core/reproduction/CoupleStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

class tst_CoupleStore : public QObject
{
    Q_OBJECT

private slots:
    // couplesOf matches male and female in the order given: the reversed pair and the pair with
    // another bird are left out, and two couples of the same pair come back in creation order.
    void couplesOfKeepsTheOrderOfTheBirds()
    {
        BreedingFixture f;
        const qint64 male = f.record("M"), female = f.record("F"), other = f.record("O");
        const qint64 first = f.couple(male, female);
        const qint64 second = f.couple(male, female);
        f.couple(female, male);
        f.couple(male, other);
        CoupleStore store = f.session().couples();
        QCOMPARE(store.couplesOf(male, female), (QList<qint64>{first, second}));
        // Swapping the arguments of the existing pair (male, other) finds nothing.
        QCOMPARE(store.couplesOf(other, male), QList<qint64>{});
    }

    // couplesOfRecord finds a couple whether the record is its male or its female; d appears once,
    // as the female of (c, d).
    void couplesOfRecordFindsItAsMaleOrFemale()
    {
        BreedingFixture f;
        const qint64 a = f.record("A"), b = f.record("B"), c = f.record("C"), d = f.record("D");
        const qint64 ab = f.couple(a, b);
        const qint64 ca = f.couple(c, a);
        f.couple(c, d);
        CoupleStore store = f.session().couples();
        QCOMPARE(store.couplesOfRecord(a), (QList<qint64>{ab, ca}));
        QCOMPARE(store.couplesOfRecord(d).size(), 1);
        // A record in no couple yields an empty list.
        QCOMPARE(store.couplesOfRecord(f.record("E")), QList<qint64>{});
    }

    void deleteCouplesRemovesOnlyTheCouplesRows()
    {
        BreedingFixture f;
        const qint64 a = f.record("A"), b = f.record("B"), child = f.record("P");
        const qint64 gone = f.couple(a, b);
        const qint64 kept = f.couple(b, a);
        // A couple of a bird with itself is still deleted by its key.
        const qint64 gone2 = f.couple(a, a);
        const qint64 aviary = f.aviary("Nord");
        const qint64 mating = f.mating(gone, 2024, aviary, 1);
        f.laying(mating, QDate(2024, 3, 1));
        f.product(child, gone, mating);

        // A single couplesChanged signal is expected for the whole batch, not one per couple.
        QSignalSpy changed(&f.session().events, &BreedingEvents::couplesChanged);
        f.session().couples().deleteCouples({gone, gone2});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.count("Couples"), 1);
        QCOMPARE(f.value("SELECT refCouple FROM Couples").toLongLong(), kept);
        // Matings, layings and product links are left as they were.
        QCOMPARE(f.count("DetailAccouplements"), 1);
        QCOMPARE(f.count("Pontes"), 1);
        QCOMPARE(f.count("EnfantsParents"), 1);
        // The three records a, b and child are all kept.
        QCOMPARE(f.count("Identites"), 3);
    }

    // matings names each mating's aviary; a mating whose aviary row was deleted is left out of
    // both the one-year and the every-year lists.
    void matingsByYearOrEveryYearInExistingAviaries()
    {
        BreedingFixture f;
        const qint64 couple = f.couple(f.record("A"), f.record("B"));
        const qint64 other = f.couple(f.record("C"), f.record("D"));
        const qint64 nord = f.aviary("Nord"), sud = f.aviary("Sud"), removed = f.aviary("Ancienne");
        const qint64 m2023 = f.mating(couple, 2023, sud, 4, 12, 5);
        // The arguments after the aviary are box, day and month: box 2 on 3 February, as the
        // checks below read back.
        const qint64 m2024 = f.mating(couple, 2024, nord, 2, 3, 2);
        f.mating(couple, 2024, removed, 1);
        f.mating(other, 2024, nord, 3);
        Sql::run(f.db(), "DELETE FROM Volieres WHERE refVoliere = ?", {removed});
        CoupleStore store = f.session().couples();

        const QList<CoupleStore::Mating> year = store.matings(couple, QStringLiteral("2024"));
        QCOMPARE(year.size(), 1);
        QCOMPARE(year[0].refLiaisonCouple, m2024);
        QCOMPARE(year[0].refCouple, couple);
        QCOMPARE(year[0].jourAccouplement, 3);
        QCOMPARE(year[0].moisAccouplement, 2);
        QCOMPARE(year[0].annee, QStringLiteral("2024"));
        QCOMPARE(year[0].nomVoliere, QStringLiteral("Nord"));
        QCOMPARE(year[0].numeroCase, 2);

        // nullopt asks for every year; the 2023 mating is expected before the 2024 one.
        const QList<CoupleStore::Mating> all = store.matings(couple, std::nullopt);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].refLiaisonCouple, m2023);
        QCOMPARE(all[0].nomVoliere, QStringLiteral("Sud"));
        QCOMPARE(all[1].refLiaisonCouple, m2024);

        // A year with no mating gives an empty list.
        QVERIFY(store.matings(couple, QStringLiteral("2022")).isEmpty());
    }

    // Unlike matings, matingKeys keeps a mating whose aviary row is gone, and still filters by
    // year.
    void matingKeysIgnoreTheAviary()
    {
        BreedingFixture f;
        const qint64 couple = f.couple(f.record("A"), f.record("B"));
        const qint64 nord = f.aviary("Nord"), removed = f.aviary("Ancienne");
        const qint64 first = f.mating(couple, 2024, nord, 1);
        const qint64 second = f.mating(couple, 2024, removed, 2);
        f.mating(couple, 2023, nord, 1);
        Sql::run(f.db(), "DELETE FROM Volieres WHERE refVoliere = ?", {removed});
        CoupleStore store = f.session().couples();
        QCOMPARE(store.matingKeys(couple, QStringLiteral("2024")), (QList<qint64>{first, second}));
        QCOMPARE(store.matingKeys(couple, QStringLiteral("2025")), QList<qint64>{});
    }
};

NIDAREL_TEST_MAIN(tst_CoupleStore)
#include "tst_CoupleStore.moc"
