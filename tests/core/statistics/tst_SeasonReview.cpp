/*
 * Tests the season review: per-month, per-couple and per-season egg counts, care and show points,
 * and the table models that display them. initTestCase builds one hand-counted breeding, and the
 * read-only cases compare the review's results with figures traced by hand from it. The last case
 * swaps in a breeding generated from a fixed seed. It reads the stored rows back with SQL, sums
 * them itself for each year and aviary filter, and checks that the review agrees. The hand-counted
 * fixture is put back when that case ends.
 */
#include "core/common/Sql.h"
#include "core/printing/CsvExport.h"
#include "core/statistics/ProductionStatistics.h"
#include "core/statistics/SeasonReview.h"
#include "core/statistics/SeasonReviewModels.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <map>

// Registers EggCounts with the meta-type system, which QTest::addColumn<EggCounts> needs for the
// data-driven cases.
Q_DECLARE_METATYPE(SeasonDefinitions::EggCounts)

using EggCounts = SeasonDefinitions::EggCounts;
using Month = SeasonReview::Month;
using Filter = SeasonReview::Filter;

namespace {
// laid, pending, clear, dead, alive
EggCounts eggs(int laid, int pending, int clear, int dead, int alive)
{
    return EggCounts{laid, pending, clear, dead, alive};
}

// Formats all five counts as one string, so a failing QCOMPARE prints every field of both sides
// rather than just saying they differ.
QString show(const EggCounts &e)
{
    return QStringLiteral("pondus %1, en attente %2, clairs %3, morts %4, vivants %5")
        .arg(e.laid)
        .arg(e.pending)
        .arg(e.clear)
        .arg(e.dead)
        .arg(e.alive);
}

// Collects one column of the model, row by row, as text under the given role, so a whole ranked
// column can be compared in one QCOMPARE.
QStringList column(const QAbstractItemModel &model, int column, int role = Qt::DisplayRole)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data(role).toString();
    return cells;
}
} // namespace

// The season review on a breeding counted by hand, then on a generated one counted row by row.
class tst_SeasonReview : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> f;
    qint64 aviaryA = 0, aviaryB = 0;
    qint64 c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    qint64 m1 = 0, f1 = 0;

    // The statement is built from the table, the assignments and the key name, with each ? bound
    // in order; ref is appended last because the WHERE placeholder comes after all those in the
    // SET clause.
    void set(const QString &table, const QString &key, qint64 ref, const QString &assignments,
             const QVariantList &values)
    {
        // Table and column names come from this test only.
        Sql::run(f->db(), QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments, key),
                 values + QVariantList{ref});
    }
    // The fixture only records the egg count and the validated flag, so the clear, dead and alive
    // columns are written afterwards on the same row.
    qint64 laying(qint64 mating, const QDate &date, int eggs, bool validated, int clear, int dead, int alive)
    {
        const qint64 ref = f->laying(mating, date, eggs, validated);
        set("Pontes", "refPonte", ref, "oeufClair = ?, mort = ?, vivant = ?", {clear, dead, alive});
        return ref;
    }
    // Every bird is recorded for 2022; the strain column is written only when a strain is given,
    // so an empty strain leaves whatever the fixture stored.
    qint64 bird(const QString &ring, const QString &sex, const QString &strain = QString())
    {
        const qint64 ref = f->record(ring, 2022, sex);
        if (!strain.isEmpty())
            set("Identites", "refFiche", ref, "souche = ?", {strain});
        return ref;
    }
    // A new review is built on f's database at each call, so while the last case has swapped f,
    // every review reads the generated breeding.
    SeasonReview review() const { return SeasonReview(f->db()); }

    // The hand-counted breeding.
    //   2024, aviary A: C1 (M1 x F1) box 1: 5 March 4 eggs, 1 clear, 1 dead, 2 alive; 10 April 2
    //     eggs, 1 alive (one egg neither hatched nor clear); products P1, P2 (and one deleted).
    //     C3 (M3 x F3) box 3: 2 April 3 eggs, 3 alive.  C4 (M4 x F4) box 4: no laying.
    //   2024, aviary B: C1 box 5: 15 April 2 eggs, 1 clear, 1 alive.
    //     C2 (M2 x F2) box 2: 20 March 4 eggs, 1 clear, 2 alive; 25 April 2 eggs not validated
    //     (its counts, 2 alive, are not an outcome yet); product P4.
    //   2023, aviary A: C1: 1 May 4 eggs, 1 clear, 1 dead, 1 alive; product P3.
    //   2014, aviary A: C1: 1 April 2 eggs, 2 alive.
    void handCounted()
    {
        aviaryA = f->aviary("Volière A", 10);
        aviaryB = f->aviary("Volière B", 10);
        m1 = bird("M1", "Male", "Lignée A");
        f1 = bird("F1", "Femelle");
        const qint64 m2 = bird("M2", "Male"), f2 = bird("F2", "Femelle", "Lignée B");
        const qint64 m3 = bird("M3", "Male"), f3 = bird("F3", "Femelle");
        const qint64 m4 = bird("M4", "Male"), f4 = bird("F4", "Femelle");
        c1 = f->couple(m1, f1);
        c2 = f->couple(m2, f2);
        c3 = f->couple(m3, f3);
        c4 = f->couple(m4, f4);
        const qint64 c1a = f->mating(c1, 2024, aviaryA, 1);
        laying(c1a, QDate(2024, 3, 5), 4, true, 1, 1, 2);
        laying(c1a, QDate(2024, 4, 10), 2, true, 0, 0, 1);
        const qint64 p1 = bird("P1", "Male", "Lignée A");
        f->product(p1, c1, c1a);
        f->product(bird("P2", "Femelle"), c1, c1a);
        f->product(9998, c1, c1a); // a product deleted since: in no count
        laying(f->mating(c3, 2024, aviaryA, 3), QDate(2024, 4, 2), 3, true, 0, 0, 3);
        f->mating(c4, 2024, aviaryA, 4);
        laying(f->mating(c1, 2024, aviaryB, 5), QDate(2024, 4, 15), 2, true, 1, 0, 1);
        const qint64 c2b = f->mating(c2, 2024, aviaryB, 2);
        laying(c2b, QDate(2024, 3, 20), 4, true, 1, 0, 2);
        laying(c2b, QDate(2024, 4, 25), 2, false, 0, 0, 2);
        f->product(bird("P4", "Male"), c2, c2b);
        const qint64 c1in2023 = f->mating(c1, 2023, aviaryA, 1);
        laying(c1in2023, QDate(2023, 5, 1), 4, true, 1, 1, 1);
        f->product(bird("P3", "Male"), c1, c1in2023);
        laying(f->mating(c1, 2014, aviaryA, 1), QDate(2014, 4, 1), 2, true, 0, 0, 2);

        // Care: individual on the first day of the year, twice in March, twice in June (F2 of
        // aviary B, P1 of aviary A); collective in March and on the last day (A), in June (B).
        // Outside 2024, or of a bird no longer in the breeding: not counted.
        const qint64 care = f->care("Vermifuge");
        // The first day of the year must count as 2024, just as the collective treatment on 31
        // December must.
        f->treatment(care, m3, QDate(2024, 1, 1));
        f->treatment(care, m1, QDate(2024, 3, 10));
        f->treatment(care, m1, QDate(2024, 3, 25));
        f->treatment(care, f2, QDate(2024, 6, 1));
        f->treatment(care, p1, QDate(2024, 6, 15));
        f->treatment(care, m1, QDate(2023, 12, 31));
        f->treatment(care, f3, QDate(2025, 1, 1));
        f->treatment(care, 9999, QDate(2024, 3, 12));
        f->collectiveTreatment(care, aviaryA, QDate(2024, 3, 1));
        f->collectiveTreatment(care, aviaryB, QDate(2024, 6, 20));
        f->collectiveTreatment(care, aviaryA, QDate(2024, 12, 31));
        f->collectiveTreatment(care, aviaryB, QDate(2023, 6, 20));

        // Shows: October, M1 10 points and P1 5.5 ("Lignée A"), F2 8 ("Lignée B"); November, M1
        // a result without points and M3 (no strain) 3 points; one of 2023.
        f->showResult(m1, "Rouen", "1er Prix", 10, QDate(2024, 10, 5));
        f->showResult(p1, "Lisieux", "3e Prix", 5.5, QDate(2024, 10, 20));
        f->showResult(f2, "Rouen", "2e Prix", 8, QDate(2024, 10, 12));
        const qint64 none = f->showResult(m1, "Caen", "Mention", 0, QDate(2024, 11, 2));
        set("ResultatExpositions", "refResultat", none, "pointObtenu = ?", {QVariant(QMetaType(QMetaType::Double))});
        f->showResult(m3, "Caen", "3e Prix", 3, QDate(2024, 11, 10));
        f->showResult(m1, "Caen", "1er Prix", 20, QDate(2023, 10, 10));
    }

private slots:
    // Every case but the last only reads: one breeding serves them all.
    void initTestCase()
    {
        // One fixture is built for the whole class, and every case before the last reads it
        // unchanged.
        f = std::make_unique<BreedingFixture>();
        handCounted();
    }
    void cleanupTestCase() { f.reset(); }

    void definitions_data()
    {
        QTest::addColumn<EggCounts>("counts");
        QTest::addColumn<int>("validated");
        QTest::addColumn<int>("fertile");
        QTest::addColumn<int>("hatched");
        QTest::addColumn<QString>("fertility");
        QTest::addColumn<QString>("hatching");
        QTest::addColumn<bool>("judged");
        // Traced: 10 laid − 4 pending = 6 validated, 6 − 2 clear = 4 fertile, 1 dead + 2 alive = 3
        // hatched; fertility 4/6 = 66,7 % and hatching 3/4 = 75,0 %.
        QTest::newRow("pending eggs stay out of the rates") << eggs(10, 4, 2, 1, 2) << 6 << 4 << 3 << "66,7 %"
                                                              << "75,0 %" << true;
        // Only 3 validated eggs give judged false, while the all-clear row with 4 validated is
        // judged: the threshold lies between 3 and 4.
        QTest::newRow("three validated eggs are too few") << eggs(7, 4, 0, 0, 3) << 3 << 3 << 3 << "100,0 %"
                                                            << "100,0 %" << false;
        // With 0 fertile eggs the hatching rate has no divisor, and its text is empty while
        // fertility shows 0,0 %.
        QTest::newRow("all clear: no hatching rate") << eggs(4, 0, 4, 0, 0) << 4 << 0 << 0 << "0,0 %" << ""
                                                      << true;
        // With all eggs pending both rates are empty text.
        QTest::newRow("nothing validated: no rate") << eggs(2, 2, 0, 0, 0) << 0 << 0 << 0 << "" << "" << false;
    }
    void definitions()
    {
        QFETCH(EggCounts, counts);
        QFETCH(int, validated);
        QCOMPARE(counts.validated(), validated);
        QTEST(counts.fertile(), "fertile");
        QTEST(counts.hatched(), "hatched");
        // Raised is alive, which is not the same as hatched, since hatched also counts the dead.
        QCOMPARE(counts.raised(), counts.alive);
        QTEST(SeasonDefinitions::rateText(counts.fertility()), "fertility");
        QTEST(SeasonDefinitions::rateText(counts.hatching()), "hatching");
        QTEST(counts.judged(), "judged");
    }

    void eggsByMonth_data()
    {
        QTest::addColumn<int>("aviary"); // 0 all, 1 A, 2 B
        QTest::addColumn<EggCounts>("march");
        QTest::addColumn<EggCounts>("april");
        QTest::newRow("every aviary") << 0 << eggs(8, 0, 2, 1, 4) << eggs(9, 2, 1, 0, 5);
        QTest::newRow("aviary A") << 1 << eggs(4, 0, 1, 1, 2) << eggs(5, 0, 0, 0, 4);
        QTest::newRow("aviary B") << 2 << eggs(4, 0, 1, 0, 2) << eggs(4, 2, 1, 0, 1);
    }
    void eggsByMonth()
    {
        QFETCH(int, aviary);
        QFETCH(EggCounts, march);
        QFETCH(EggCounts, april);
        // Maps the data column to a filter on 2024: 0 gives no aviary, 1 aviary A, 2 aviary B.
        const Filter filter{2024, aviary == 0 ? std::nullopt : std::optional<qint64>(aviary == 1 ? aviaryA : aviaryB)};
        const QList<SeasonReview::MonthEggs> rows = review().eggsByMonth(filter);
        // Only months with layings are returned. April (all aviaries) traced: C1 in A (2,0,0,0,1)
        // + C3 (3,0,0,0,3) + C1 in B (2,0,1,0,1) + C2's unvalidated laying, whose 2 eggs count
        // only as pending and whose 2 alive are dropped, gives (9,2,1,0,5).
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].month, (Month{2024, 3}));
        QCOMPARE(show(rows[0].eggs), show(march));
        QCOMPARE(rows[1].month, (Month{2024, 4}));
        QCOMPARE(show(rows[1].eggs), show(april));

        // The table: every month of the year, the two months found in their place.
        SeasonMonthsModel model;
        // Given the year, the model pads to twelve rows, one per month, so row index is month − 1:
        // March is row 2 and April row 3.
        model.setRows(rows, 2024);
        QCOMPARE(model.rowCount(), 12);
        QCOMPARE(model.monthAt(2), (Month{2024, 3}));
        QCOMPARE(model.index(2, SeasonMonthsModel::MonthColumn).data().toString(), QStringLiteral("Mars 2024"));
        // January has no laying, yet its row shows 0 rather than being absent.
        QCOMPARE(model.index(0, SeasonMonthsModel::Laid).data().toInt(), 0);
        // ValueRole gives the raw number behind a cell, as opposed to its display text.
        QCOMPARE(model.index(3, SeasonMonthsModel::Laid).data(SeasonTableModel::ValueRole), QVariant(april.laid));
        QCOMPARE(model.index(3, SeasonMonthsModel::Hatched).data().toInt(), april.hatched());
        QCOMPARE(model.index(3, SeasonMonthsModel::Pending).data().toInt(), april.pending);
        QCOMPARE(model.index(3, SeasonMonthsModel::Hatching).data().toString(),
                 SeasonDefinitions::rateText(april.hatching()));
        EggCounts total = march;
        total += april;
        QCOMPARE(show(model.totals()), show(total));
    }

    void seasonTotalsAndRates()
    {
        SeasonMonthsModel model;
        model.setRows(review().eggsByMonth({2024, {}}), 2024);
        const EggCounts t = model.totals();
        // The sum of the March and April rows. Hatched 10 is 1 dead + 9 alive, not fertile − dead,
        // which would give 11.
        QCOMPARE(show(t), show(eggs(17, 2, 3, 1, 9)));
        QCOMPARE(t.validated(), 15);
        QCOMPARE(t.fertile(), 12);
        QCOMPARE(t.hatched(), 10);
        // 12 fertile of 15 validated = 80,0 %; 10 hatched of 12 fertile = 83,3 %.
        QCOMPARE(SeasonDefinitions::rateText(t.fertility()), QStringLiteral("80,0 %"));
        QCOMPARE(SeasonDefinitions::rateText(t.hatching()), QStringLiteral("83,3 %"));
        // March: 8 validated, 2 clear, so 6/8 = 75,0 %. April: 7 validated, 1 clear, so 6/7 = 85,7
        // %.
        QCOMPARE(model.index(2, SeasonMonthsModel::Fertility).data().toString(), QStringLiteral("75,0 %"));
        QCOMPARE(model.index(3, SeasonMonthsModel::Fertility).data().toString(), QStringLiteral("85,7 %"));
        // A month with no validated eggs carries no rate value at all, not zero.
        QCOMPARE(model.index(0, SeasonMonthsModel::Fertility).data(SeasonTableModel::ValueRole), QVariant());
    }

    void couplesAreRanked()
    {
        const QList<SeasonReview::CoupleEggs> rows = review().couples({2024, {}});
        QCOMPARE(rows.size(), 4);
        std::map<qint64, SeasonReview::CoupleEggs> byCouple;
        for (const auto &c : rows)
            byCouple[c.refCouple] = c;
        // C1 sums both its 2024 matings, A (6,0,1,1,3) and B (2,0,1,0,1). Its products are P1 and
        // P2; the deleted ref 9998 and the 2023 product P3 are not counted.
        QCOMPARE(show(byCouple[c1].eggs), show(eggs(8, 0, 2, 1, 4)));
        QCOMPARE(byCouple[c1].products, 2);
        QCOMPARE(byCouple[c1].maleRing, QStringLiteral("M1"));
        QCOMPARE(byCouple[c1].femaleRing, QStringLiteral("F1"));
        QCOMPARE(show(byCouple[c2].eggs), show(eggs(6, 2, 1, 0, 2)));
        QCOMPARE(byCouple[c2].products, 1);
        QCOMPARE(show(byCouple[c3].eggs), show(eggs(3, 0, 0, 0, 3)));
        QCOMPARE(byCouple[c3].products, 0);
        // C4 was mated but laid nothing, and it still gets a row of zeros.
        QCOMPARE(show(byCouple[c4].eggs), show(eggs(0, 0, 0, 0, 0)));

        SeasonCouplesModel model;
        model.setRows(rows);
        // The default order follows alive, highest first (4, 3, 2, 0); ordering by eggs laid would
        // have put M2 before M3.
        QCOMPARE(column(model, SeasonCouplesModel::Male), (QStringList{"M1", "M3", "M2", "M4"}));
        QCOMPARE(column(model, SeasonCouplesModel::Alive), (QStringList{"4", "3", "2", "0"}));
        // C2: 4 validated, 1 clear, so 3 fertile and 2 hatched, giving 66,7 %. C4 has no fertile
        // egg, so its cell is empty.
        QCOMPARE(column(model, SeasonCouplesModel::Hatching), (QStringList{"83,3 %", "100,0 %", "66,7 %", ""}));
        const QString tooFew = SeasonCouplesModel::tooFewEggs();
        // C1 (8 validated) and C2 (4) are judged and get an empty judgement; C3 (3) and C4 (0) get
        // the too-few text.
        QCOMPARE(column(model, SeasonCouplesModel::Judgement), (QStringList{"", tooFew, "", tooFew}));
        QCOMPARE(column(model, SeasonCouplesModel::Products), (QStringList{"2", "0", "1", "0"}));
        // C3 hatched all its eggs, but on three: the judged couples come first.
        model.setRanking(SeasonCouplesModel::Ranking::Hatching);
        QCOMPARE(column(model, SeasonCouplesModel::Male), (QStringList{"M1", "M2", "M3", "M4"}));
        // coupleAt reads the row in the current ranking, so after re-ranking row 1 is C2, not C3.
        const SeasonCouplesModel::CoupleKey key = model.coupleAt(1);
        QCOMPARE(key.refCouple, c2);
        QCOMPARE(key.maleRing, QStringLiteral("M2"));
        QCOMPARE(key.femaleRing, QStringLiteral("F2"));

        // Aviary A: C1's mating there only, with its two products.
        const QList<SeasonReview::CoupleEggs> inA = review().couples({2024, aviaryA});
        // C1, C3 and C4 were mated in aviary A. C1's row holds only its A mating, so its aviary-B
        // laying of 15 April is left out.
        QCOMPARE(inA.size(), 3);
        QCOMPARE(inA[0].refCouple, c1);
        QCOMPARE(show(inA[0].eggs), show(eggs(6, 0, 1, 1, 3)));
        QCOMPARE(inA[0].products, 2);
    }

    void seasonsCompared()
    {
        // 2024 beside 2023; 2014 is one season too far back.
        const QList<SeasonReview::SeasonEggs> rows = review().seasons({2024, {}});
        // The chosen season comes last, and before it the nearest earlier season that has layings,
        // as the 2023 query shows.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].year, 2023);
        QCOMPARE(show(rows[0].eggs), show(eggs(4, 0, 1, 1, 1)));
        QCOMPARE(rows[1].year, 2024);
        QCOMPARE(show(rows[1].eggs), show(eggs(17, 2, 3, 1, 9)));
        // From 2023 the earlier season is 2014, nine years back, so the second season is not a
        // fixed one-year step; 2024, being later, is left out.
        const QList<SeasonReview::SeasonEggs> from2023 = review().seasons({2023, {}});
        QCOMPARE(from2023.size(), 2);
        QCOMPARE(from2023[0].year, 2014);
        QCOMPARE(show(from2023[0].eggs), show(eggs(2, 0, 0, 0, 2)));
        // Aviary B had no mating before 2024.
        const QList<SeasonReview::SeasonEggs> inB = review().seasons({2024, aviaryB});
        QCOMPARE(inB.size(), 1);
        // C1 box 5 (2,0,1,0,1) + C2 (4,0,1,0,2) + C2's unvalidated (2,2,0,0,0) = (8,2,2,0,3).
        QCOMPARE(show(inB[0].eggs), show(eggs(8, 2, 2, 0, 3)));

        SeasonComparisonModel model;
        model.setRows(rows);
        QCOMPARE(model.yearAt(0), 2023);
        QCOMPARE(column(model, SeasonComparisonModel::Year), (QStringList{"2023", "2024"}));
        QCOMPARE(column(model, SeasonComparisonModel::Hatched), (QStringList{"2", "10"}));
        QCOMPARE(column(model, SeasonComparisonModel::Alive), (QStringList{"1", "9"}));
        // 2023: 4 validated, 1 clear, so 3/4 = 75,0 %; 1 dead + 1 alive = 2 hatched of 3 fertile =
        // 66,7 %.
        QCOMPARE(column(model, SeasonComparisonModel::Fertility), (QStringList{"75,0 %", "80,0 %"}));
        QCOMPARE(column(model, SeasonComparisonModel::Hatching), (QStringList{"66,7 %", "83,3 %"}));
    }

    void careByMonth_data()
    {
        QTest::addColumn<int>("aviary");
        // "month:individual/collective" for each month with treatments
        QTest::addColumn<QStringList>("months");
        // March: M1 twice individually, while ref 9999 is not counted, plus A's collective on 1
        // March, giving 2/1. 2023 and 2025 dates fall outside.
        QTest::newRow("every aviary") << 0 << QStringList{"1:1/0", "3:2/1", "6:2/1", "12:0/1"};
        // A's birds are C1, C3 and C4's partners plus P1 and P2. So in June only P1 counts, and
        // B's collective does not.
        QTest::newRow("aviary A: its birds and products") << 1 << QStringList{"1:1/0", "3:2/1", "6:1/0", "12:0/1"};
        // M3 is only in aviary A, so January is absent. M1 counts here too, since C1 was also
        // mated in B (box 5).
        QTest::newRow("aviary B") << 2 << QStringList{"3:2/0", "6:1/1"};
    }
    void careByMonth()
    {
        QFETCH(int, aviary);
        QFETCH(QStringList, months);
        const Filter filter{2024, aviary == 0 ? std::nullopt : std::optional<qint64>(aviary == 1 ? aviaryA : aviaryB)};
        const QList<SeasonReview::MonthCare> rows = review().careByMonth(filter);
        QStringList found;
        for (const SeasonReview::MonthCare &m : rows) {
            QCOMPARE(m.month.year, 2024);
            found << QStringLiteral("%1:%2/%3").arg(m.month.month).arg(m.individual).arg(m.collective);
        }
        QCOMPARE(found, months);

        SeasonCareModel model;
        model.setRows(rows, 2024);
        QCOMPARE(model.rowCount(), 12);
        QCOMPARE(model.monthAt(5), (Month{2024, 6}));
        int individual = 0, collective = 0;
        for (const SeasonReview::MonthCare &m : rows) {
            individual += m.individual;
            collective += m.collective;
        }
        int shownIndividual = 0, shownCollective = 0;
        // The twelve padded rows must add up to the same totals as the returned rows, so no month
        // is lost or counted twice by the padding.
        for (int row = 0; row < 12; ++row) {
            shownIndividual += model.index(row, SeasonCareModel::Individual).data().toInt();
            shownCollective += model.index(row, SeasonCareModel::Collective).data().toInt();
        }
        QCOMPARE(shownIndividual, individual);
        QCOMPARE(shownCollective, collective);
    }

    void showPointsByStrain_data()
    {
        QTest::addColumn<int>("aviary");
        QTest::addColumn<QStringList>("rows"); // month|strain|points|results
        // October's Lignée A is M1's 10 + P1's 5,5 = 15,5 from 2 results. November's null result
        // counts as 1 result with 0 points. The row with no strain sorts before Lignée A.
        QTest::newRow("every aviary") << 0
                                      << QStringList{"10|Lignée A|15,5|2", "10|Lignée B|8|1", "11||3|1",
                                                     "11|Lignée A|0|1"};
        QTest::newRow("aviary A") << 1 << QStringList{"10|Lignée A|15,5|2", "11||3|1", "11|Lignée A|0|1"};
        // M1 appears because C1 was mated in B; P1 is a product of the aviary-A mating and is
        // excluded, as is M3.
        QTest::newRow("aviary B") << 2 << QStringList{"10|Lignée A|10|1", "10|Lignée B|8|1", "11|Lignée A|0|1"};
    }
    void showPointsByStrain()
    {
        QFETCH(int, aviary);
        const Filter filter{2024, aviary == 0 ? std::nullopt : std::optional<qint64>(aviary == 1 ? aviaryA : aviaryB)};
        SeasonShowsModel model;
        model.setRows(review().showPoints(filter));
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.monthAt(row).year, 2024);
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(model.monthAt(row).month)
                        .arg(model.strainAt(row), model.index(row, SeasonShowsModel::Points).data().toString(),
                             model.index(row, SeasonShowsModel::Results).data().toString());
        }
        QTEST(rows, "rows");
    }

    // Each table saved as the screen's "Exporter (CSV)" saves it: French headers, one line a row.
    void tablesExportAsCsv()
    {
        SeasonCouplesModel couples;
        couples.setRows(review().couples({2024, {}}));
        // The export's lines are split on CRLF, and the byte-order mark is removed from the header
        // before comparing.
        const QStringList lines = QString::fromUtf8(CsvExport::fromModel(couples)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0).remove(QChar(0xFEFF)),
                 QStringLiteral("Mâle;Femelle;Oeufs pondus;Oeufs clairs;Éclos;Vivants;Produits;Fertilité;"
                                "Taux d'éclosion;Appréciation"));
        // 5 is hatched (1 dead + 4 alive), and 75,0 % is 6 fertile of 8. The judgement field is
        // empty because C1 is judged.
        QCOMPARE(lines.value(1), QStringLiteral("M1;F1;8;2;5;4;2;75,0 %;83,3 %;"));
        QCOMPARE(lines.value(2), QStringLiteral("M3;F3;3;0;3;3;0;100,0 %;100,0 %;Trop peu d'oeufs pour juger"));
    }

    // A generated breeding: every figure the review sums, counted again here row by row.
    void generatedBreedingAgreesWithItsRows()
    {
        // Swaps a fresh fixture into f for this case only, keeping the hand-counted one aside.
        std::unique_ptr<BreedingFixture> handCounted = std::exchange(f, std::make_unique<BreedingFixture>());
        // The guard restores the hand-counted fixture on every exit, including the early return of
        // a failed QCOMPARE.
        const auto restore = qScopeGuard([&] { f = std::move(handCounted); });
        // A fixed seed makes every run generate the same breeding.
        QRandomGenerator random(20241214);
        const qint64 aviaries[2] = {f->aviary("Nord", 30), f->aviary("Sud", 30)};
        const QStringList strains{"Lignée A", "Lignée B", QString(), "lignée a"};
        QList<qint64> birds;
        // 24 birds: even indices male, odd female. Strains cycle through two names, none, and a
        // lower-case variant of the first, which is kept as a separate strain.
        for (int b = 0; b < 24; ++b)
            birds << bird(QStringLiteral("G%1").arg(b), b % 2 ? "Femelle" : "Male", strains[b % strains.size()]);
        const qint64 care = f->care("Vitamines");
        // Twelve couples, one per pair of birds: ten mated in 2023, eight of them again in 2024 with two new.
        QList<qint64> couples;
        for (int c = 0; c < 12; ++c)
            couples << f->couple(birds[2 * c], birds[2 * ((c + 5) % 12) + 1]);
        for (int year = 2023; year <= 2024; ++year) {
            for (int c = 0; c < 10; ++c) {
                // 2023 uses couples 0–9 and 2024 couples 2–11, so 2–9 are mated in both seasons,
                // 0–1 only in 2023 and 10–11 only in 2024.
                const qint64 couple = couples[(year - 2023) * 2 + c];
                // One couple in three is mated twice in the season (another box, maybe another aviary).
                for (int mating = 0; mating < (c % 3 == 0 ? 2 : 1); ++mating) {
                    // Box c + 1 + 10 × mating keeps the boxes distinct: c = 3 gets boxes 4 and 14.
                    // Each mating draws its aviary at random.
                    const qint64 ref = f->mating(couple, year, aviaries[random.bounded(2)], c + 1 + 10 * mating);
                    for (int l = random.bounded(5); l > 0; --l) {
                        const int eggs = 1 + random.bounded(3);
                        // Days stop at 28 so every month gives a valid date. About one laying in
                        // four is left unvalidated (bounded(4) == 0).
                        laying(ref, QDate(year, 1 + random.bounded(12), 1 + random.bounded(28)), eggs,
                               random.bounded(4) != 0, random.bounded(eggs + 1), random.bounded(2),
                               random.bounded(eggs + 1));
                    }
                    // Up to two products per mating. Each product ring is unique by year, couple
                    // index and p + 10 × mating, and the product joins birds so it can later
                    // receive care and show results.
                    for (int p = random.bounded(3); p > 0; --p) {
                        const qint64 chick = bird(QStringLiteral("P%1-%2-%3").arg(year).arg(c).arg(p + 10 * mating),
                                                  "Male", strains[random.bounded(strains.size())]);
                        f->product(chick, couple, ref);
                        birds << chick;
                    }
                }
            }
            // 30 rounds a year: rounds with t divisible by 3 give 10 collective treatments and the
            // rest 20 individual ones. Each round also adds one show result, worth 0 to 9,5 points
            // in half steps.
            for (int t = 0; t < 30; ++t) {
                const QDate given(year, 1 + random.bounded(12), 1 + random.bounded(28));
                if (t % 3 == 0)
                    f->collectiveTreatment(care, aviaries[random.bounded(2)], given);
                else
                    f->treatment(care, birds[random.bounded(int(birds.size()))], given);
                f->showResult(birds[random.bounded(int(birds.size()))], "Rouen", "Prix", random.bounded(20) / 2.0,
                              QDate(year, 1 + random.bounded(12), 1 + random.bounded(28)));
            }
        }

        // The rows as stored, one by one.
        struct LayingRow
        {
            Month month;
            int season;
            qint64 couple, aviary;
            EggCounts eggs;
        };
        // The season comes from the mating's year and the month from the laying date, the same
        // split the review is expected to use.
        const QList<LayingRow> layings = Sql::rows<LayingRow>(
            Sql::run(f->db(), "SELECT Pontes.datePonte, DetailAccouplements.Annee, DetailAccouplements.refCouple, "
                              "DetailAccouplements.refVoliere, Pontes.nombreOeuf, Pontes.ConfirmationEclosion, "
                              "Pontes.oeufClair, Pontes.mort, Pontes.vivant FROM Pontes, DetailAccouplements "
                              "WHERE DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement"),
            [](const Sql::Row &row) {
                const QDate laid = QDate::fromString(row.text(0), Qt::ISODate);
                const int n = row.number(4);
                const bool validated = row.number(5) != 0;
                EggCounts e;
                e.laid = n;
                // An unvalidated laying counts only as pending eggs and its outcome columns are
                // ignored, the rule C2's laying of 25 April showed.
                e.pending = validated ? 0 : n;
                e.clear = validated ? row.number(6) : 0;
                e.dead = validated ? row.number(7) : 0;
                e.alive = validated ? row.number(8) : 0;
                return LayingRow{{laid.year(), laid.month()}, row.text(1).toInt(), row.key(2), row.key(3), e};
            });
        // Guards that the seed produced enough layings, and some unvalidated ones, for the sums to
        // test something.
        QVERIFY(layings.size() > 30);
        QVERIFY(std::any_of(layings.begin(), layings.end(), [](const LayingRow &l) { return l.eggs.pending > 0; }));
        struct MatingRow
        {
            qint64 mating, couple, aviary;
            int season;
        };
        const QList<MatingRow> matings = Sql::rows<MatingRow>(
            Sql::run(f->db(), "SELECT refLiaisonCouple, refCouple, refVoliere, Annee FROM DetailAccouplements"),
            [](const Sql::Row &row) { return MatingRow{row.key(0), row.key(1), row.key(2), row.text(3).toInt()}; });
        const QList<std::pair<qint64, qint64>> products = Sql::rows<std::pair<qint64, qint64>>(
            Sql::run(f->db(), "SELECT refFicheEnfant, refDetailAccouplement FROM EnfantsParents"),
            [](const Sql::Row &row) { return std::pair{row.key(0), row.key(1)}; });

        for (int year = 2023; year <= 2024; ++year) {
            // Each year is checked three ways: all aviaries, Nord only and Sud only.
            for (const std::optional<qint64> aviary : {std::optional<qint64>(), std::optional<qint64>(aviaries[0]),
                                                       std::optional<qint64>(aviaries[1])}) {
                const Filter filter{year, aviary};
                const auto inFilter = [&](int season, qint64 where) {
                    return season == year && (!aviary || *aviary == where);
                };
                std::map<Month, EggCounts> byMonth;
                std::map<qint64, EggCounts> byCouple;
                EggCounts season;
                for (const LayingRow &l : layings)
                    if (inFilter(l.season, l.aviary)) {
                        byMonth[l.month] += l.eggs;
                        byCouple[l.couple] += l.eggs;
                        season += l.eggs;
                    }
                std::map<qint64, int> productsOf;
                QSet<qint64> aviaryBirds;
                for (const MatingRow &m : matings)
                    if (inFilter(m.season, m.aviary)) {
                        // Adding empty counts makes a mating without layings still produce a
                        // couple row, as C4 did.
                        byCouple[m.couple] += EggCounts{};
                        for (const auto &[child, mating] : products)
                            if (mating == m.mating) {
                                ++productsOf[m.couple];
                                aviaryBirds << child;
                            }
                        // The aviary's birds are the partners and products of every mating in the
                        // filter; a bird mated in both aviaries belongs to both.
                        aviaryBirds << Sql::scalar(f->db(), "SELECT refMale FROM Couples WHERE refCouple = ?",
                                                   {m.couple})
                                           .toLongLong()
                                    << Sql::scalar(f->db(), "SELECT refFemelle FROM Couples WHERE refCouple = ?",
                                                   {m.couple})
                                           .toLongLong();
                    }

                const QList<SeasonReview::MonthEggs> months = review().eggsByMonth(filter);
                // Only months with layings are returned, so the counts must match before each
                // month is compared.
                QCOMPARE(months.size(), qsizetype(byMonth.size()));
                for (const SeasonReview::MonthEggs &m : months)
                    QCOMPARE(show(m.eggs), show(byMonth[m.month]));

                const QList<SeasonReview::CoupleEggs> rows = review().couples(filter);
                QCOMPARE(rows.size(), qsizetype(byCouple.size()));
                for (const SeasonReview::CoupleEggs &c : rows) {
                    QCOMPARE(show(c.eggs), show(byCouple[c.refCouple]));
                    QCOMPARE(c.products, productsOf[c.refCouple]);
                }

                const QList<SeasonReview::SeasonEggs> seasons = review().seasons(filter);
                QVERIFY(!seasons.isEmpty());
                // Whatever earlier season comes back, the filter's own year is last and must equal
                // the row-by-row total.
                QCOMPARE(seasons.last().year, year);
                QCOMPARE(show(seasons.last().eggs), show(season));

                // Treatments and show results of the year, of the aviary's birds when one is chosen.
                std::map<Month, std::pair<int, int>> care;
                // Individual and collective treatments are read together, tagged 0 or 1; the
                // target is a bird ref for the first and an aviary ref for the second.
                for (const auto &row : Sql::rows<std::tuple<QString, qint64, bool>>(
                         Sql::run(f->db(), "SELECT dateAdministration, refFiche, 0 FROM SoinIndividuel UNION ALL "
                                           "SELECT dateAdministration, refVoliere, 1 FROM SoinCollectif"),
                         [](const Sql::Row &row) {
                             return std::tuple{row.text(0), row.key(1), row.number(2) != 0};
                         })) {
                    const auto &[date, target, collective] = row;
                    const QDate given = QDate::fromString(date, Qt::ISODate);
                    if (given.year() != year)
                        continue;
                    // With an aviary chosen, a collective treatment must target that aviary and an
                    // individual one must target one of its birds. Without one, every treatment of
                    // the year counts.
                    if (aviary && (collective ? target != *aviary : !aviaryBirds.contains(target)))
                        continue;
                    auto &counts = care[{year, given.month()}];
                    (collective ? counts.second : counts.first) += 1;
                }
                const QList<SeasonReview::MonthCare> careRows = review().careByMonth(filter);
                QCOMPARE(careRows.size(), qsizetype(care.size()));
                for (const SeasonReview::MonthCare &m : careRows) {
                    QCOMPARE(m.individual, care[m.month].first);
                    QCOMPARE(m.collective, care[m.month].second);
                }

                // Keyed by the exact strain text, so rows that differ only in case stay separate.
                std::map<std::pair<Month, QString>, std::pair<double, int>> points;
                for (const auto &row : Sql::rows<std::tuple<QString, qint64, double, QString>>(
                         Sql::run(f->db(), "SELECT ResultatExpositions.dateExpo, ResultatExpositions.refFiche, "
                                           "ResultatExpositions.pointObtenu, Identites.souche FROM ResultatExpositions, "
                                           "Identites WHERE Identites.refFiche = ResultatExpositions.refFiche"),
                         [](const Sql::Row &row) {
                             // A null point value converts to 0, matching the hand-counted result
                             // without points.
                             return std::tuple{row.text(0), row.key(1), row.value(2).toDouble(), row.text(3)};
                         })) {
                    const auto &[date, bird, won, strain] = row;
                    const QDate when = QDate::fromString(date, Qt::ISODate);
                    if (when.year() != year || (aviary && !aviaryBirds.contains(bird)))
                        continue;
                    auto &sum = points[{Month{year, when.month()}, strain}];
                    sum.first += won;
                    sum.second += 1;
                }
                const QList<SeasonReview::StrainPoints> pointRows = review().showPoints(filter);
                QCOMPARE(pointRows.size(), qsizetype(points.size()));
                for (const SeasonReview::StrainPoints &p : pointRows) {
                    const auto &expected = points[{p.month, p.strain}];
                    QCOMPARE(p.points, expected.first);
                    QCOMPARE(p.results, expected.second);
                }
            }
        }

        // Over all its seasons, a couple's products are those the production statistics list.
        for (const qint64 couple : couples) {
            int seasonProducts = 0;
            for (int year = 2023; year <= 2024; ++year)
                for (const SeasonReview::CoupleEggs &c : review().couples({year, {}}))
                    if (c.refCouple == couple)
                        seasonProducts += c.products;
            const qint64 male = Sql::scalar(f->db(), "SELECT refMale FROM Couples WHERE refCouple = ?", {couple}).toLongLong();
            const qint64 female =
                Sql::scalar(f->db(), "SELECT refFemelle FROM Couples WHERE refCouple = ?", {couple}).toLongLong();
            // The production statistics find the couple by its male and female, so both must come
            // from the Couples row.
            QCOMPARE(seasonProducts, int(ProductionStatistics(f->db())
                                             .products(ProductionStatistics::Scope::Couple, male, female)
                                             .size()));
        }
    }
};


NIDAREL_TEST_MAIN(tst_SeasonReview)
#include "tst_SeasonReview.moc"
