/*
 * Checks RecapListStore's queries against the breeding that season() builds: animal rows for one
 * birth year, mating rows for one year, and upcoming hatchings worked out from layings. The data
 * rows fill the boolean fields of AnimalSort, MatingSort and Exclusions by position, so the order
 * of those fields in the store decides what each row tests. The three types are registered as
 * metatypes so they can travel through QTest data columns.
 */
#include "core/breeding/ParamsStore.h"
#include "core/common/Sql.h"
#include "core/printing/RecapListStore.h"

#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

// The rows of the recap lists for each sort and exclusion choice (order included), and the
// upcoming hatchings counted with the breeding's own hatching delay.
class tst_RecapListStore : public QObject
{
    Q_OBJECT

    using Sort = RecapListStore::AnimalSort;
    using MatingSort = RecapListStore::MatingSort;
    using Exclusions = RecapListStore::Exclusions;

    // Builds one string per row from field a, with field b added after an x when b is given, for
    // example B-2xA-1 for a couple; a missing field reads as empty.
    static QStringList values(const QList<Report::Row> &rows, const QString &a, const QString &b = {})
    {
        QStringList result;
        for (const Report::Row &row : rows)
            result << row.value(a).toString() + (b.isEmpty() ? QString() : QLatin1Char('x') + row.value(b).toString());
        return result;
    }

    static void set(BreedingFixture &f, qint64 ref, const QString &field, const QVariant &value)
    {
        // The column name is put into the SQL text because placeholders can stand only for values;
        // the callers here pass only variete, vivant and vente.
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET %1 = ? WHERE refFiche = ?").arg(field), {value, ref});
    }

    // Five animals of 2024 and one of 2023; three matings of 2024 and one of 2023.
    static void season(BreedingFixture &f)
    {
        // The records are made in the order B-2, A-1, C-3, a-0, D-4, which is the order the
        // unsorted cases expect; D-4 gets no sex.
        const qint64 b2 = f.record(QStringLiteral("B-2"), 2024, QStringLiteral("Male"));
        const qint64 a1 = f.record(QStringLiteral("A-1"), 2024, QStringLiteral("Femelle"));
        const qint64 c3 = f.record(QStringLiteral("C-3"), 2024, QStringLiteral("Male"));
        const qint64 a0 = f.record(QStringLiteral("a-0"), 2024, QStringLiteral("Femelle"));
        const qint64 d4 = f.record(QStringLiteral("D-4"), 2024);
        f.record(QStringLiteral("Z-9"), 2023, QStringLiteral("Male"));
        for (const auto &[ref, variety] :
             {std::pair{b2, "Rouge"}, {a1, "Bleu"}, {c3, "Bleu"}, {a0, "Rouge"}, {d4, "Bleu"}})
            set(f, ref, QStringLiteral("variete"), QString::fromUtf8(variety));
        set(f, a1, QStringLiteral("vivant"), 0);
        set(f, c3, QStringLiteral("vente"), 1);

        // Volière 2 is created before Volière 1, so the aviaries' keys and their names sort in
        // opposite orders.
        const qint64 v2 = f.aviary(QStringLiteral("Volière 2"));
        const qint64 v1 = f.aviary(QStringLiteral("Volière 1"));
        f.mating(f.couple(b2, a0), 2024, v2, 3, 10, 4);
        f.mating(f.couple(c3, a0), 2024, v1, 3, 5, 3);
        f.mating(f.couple(b2, a1), 2024, v1, 1, 20, 3);
        // This 2023 mating of the B-2 and a-0 couple must stay out of every 2024 list.
        f.mating(f.couple(b2, a0), 2023, v1, 7, 1, 4);
    }

private slots:
    void animals_data()
    {
        QTest::addColumn<Sort>("sort");
        QTest::addColumn<Exclusions>("exclude");
        QTest::addColumn<QStringList>("rings");
        // Sort{} sorts by ring, and Sort{false} with the other fields left at their defaults sorts
        // by no key, which gives creation order.
        QTest::newRow("no key: key order")
            << Sort{false} << Exclusions{} << QStringList{"B-2", "A-1", "C-3", "a-0", "D-4"};
        // Ring order ignores case, so a-0 comes before A-1.
        QTest::newRow("ring, any case") << Sort{} << Exclusions{} << QStringList{"a-0", "A-1", "B-2", "C-3", "D-4"};
        // D-4, which has no sex, comes before the females and then the males.
        QTest::newRow("sex, none first") << Sort{false, true} << Exclusions{}
                                         << QStringList{"D-4", "A-1", "a-0", "B-2", "C-3"};
        // The Bleu rows (A-1, C-3, D-4) come before the Rouge rows (B-2, a-0); all were born in
        // 2024, so each variety stays in creation order.
        QTest::newRow("variety then birth year")
            << Sort{false, false, true, true} << Exclusions{} << QStringList{"A-1", "C-3", "D-4", "B-2", "a-0"};
        QTest::newRow("all keys") << Sort{true, true, true, true} << Exclusions{}
                                  << QStringList{"a-0", "A-1", "B-2", "C-3", "D-4"};
        // The first Exclusions field drops dead animals (A-1), and the second drops sold ones
        // (C-3, in the next row).
        QTest::newRow("living") << Sort{false} << Exclusions{true, false} << QStringList{"B-2", "C-3", "a-0", "D-4"};
        QTest::newRow("unsold") << Sort{} << Exclusions{false, true} << QStringList{"a-0", "A-1", "B-2", "D-4"};
        // Both exclusions leave Bleu D-4, then Rouge B-2 and a-0.
        QTest::newRow("living and unsold by variety")
            << Sort{false, false, true} << Exclusions{true, true} << QStringList{"D-4", "B-2", "a-0"};
    }
    void animals()
    {
        QFETCH(Sort, sort);
        QFETCH(Exclusions, exclude);
        QFETCH(QStringList, rings);
        BreedingFixture f;
        season(f);
        // Z-9, born in 2023, never appears because the year filters the rows.
        const QList<Report::Row> rows = RecapListStore(f.db()).animals(2024, sort, exclude);
        QCOMPARE(values(rows, QStringLiteral("numeroBague")), rings);
        // With this guard, an empty result fails on the ring comparison above instead of calling
        // first() on nothing.
        if (!rows.isEmpty())
            QCOMPARE(rows.first().keys(), (QStringList{"anneeNaissance", "numeroBague", "photographie", "refFiche",
                                                       "sexe", "souche", "variete", "vente", "vivant"}));
    }

    void matings_data()
    {
        QTest::addColumn<MatingSort>("sort");
        QTest::addColumn<Exclusions>("exclude");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("box then aviary") << MatingSort{} << Exclusions{}
                                         << QStringList{"B-2xA-1", "C-3xa-0", "B-2xa-0"};
        QTest::newRow("no key: key order")
            << MatingSort{false, false} << Exclusions{} << QStringList{"B-2xa-0", "C-3xa-0", "B-2xA-1"};
        QTest::newRow("mating date") << MatingSort{false, false, true} << Exclusions{}
                                     << QStringList{"C-3xa-0", "B-2xA-1", "B-2xa-0"};
        // Dropping the dead removes B-2xA-1 because A-1 is dead; sorting by aviary then puts
        // C-3xa-0 in Volière 1 before B-2xa-0 in Volière 2.
        QTest::newRow("aviary, both partners living")
            << MatingSort{false, true} << Exclusions{true, false} << QStringList{"C-3xa-0", "B-2xa-0"};
        // Also dropping the sold removes C-3xa-0 because C-3 is sold.
        QTest::newRow("both partners living and unsold")
            << MatingSort{} << Exclusions{true, true} << QStringList{"B-2xa-0"};
    }
    void matings()
    {
        QFETCH(MatingSort, sort);
        QFETCH(Exclusions, exclude);
        QFETCH(QStringList, pairs);
        BreedingFixture f;
        season(f);
        const QList<Report::Row> rows = RecapListStore(f.db()).matings(QStringLiteral("2024"), sort, exclude);
        QCOMPARE(values(rows, QStringLiteral("bagueMale"), QStringLiteral("bagueFemelle")), pairs);
        for (const QString &column : {"nomVoliere", "numeroCase", "jourAccouplement", "moisAccouplement", "Annee",
                                      "varieteMale", "anneeNaissanceFemelle", "soucheMale", "vivantFemelle"})
            QVERIFY2(rows.first().contains(column), qPrintable(column));
        // An empty year string gives no rows at all rather than every year.
        QVERIFY(RecapListStore(f.db()).matings(QString(), sort, exclude).isEmpty());
    }

    void upcomingHatchings_data()
    {
        QTest::addColumn<int>("delay"); // 0: the breeding has no parameters row
        QTest::addColumn<QList<QDate>>("laid");
        QTest::addColumn<QList<QDate>>("expected");
        const QDate today(2024, 3, 15);
        // With a 21-day delay, 10 March hatches on 31 March and 23 February on 15 March, which is
        // today and kept; 22 February would hatch on 14 March, already past, so it is dropped, and
        // the results come in hatching order.
        QTest::newRow("breeding delay 21") << 21 << QList<QDate>{{2024, 3, 10}, {2024, 2, 23}, {2024, 2, 22}}
                                           << QList<QDate>{{2024, 3, 15}, {2024, 3, 31}};
        // With no parameters row the delay is 18 days: laid 18 days ago hatches today, 10 days ago
        // hatches in 8 days, and 19 days ago would have hatched yesterday, so it is dropped.
        QTest::newRow("no parameters: 18 days")
            << 0 << QList<QDate>{today.addDays(-10), today.addDays(-18), today.addDays(-19)}
            << QList<QDate>{today, today.addDays(8)};
    }
    void upcomingHatchings()
    {
        QFETCH(int, delay);
        QFETCH(QList<QDate>, laid);
        QFETCH(QList<QDate>, expected);
        BreedingFixture f;
        // A delay of 0 deletes the Params row, so the store has to fall back to its own default
        // delay.
        if (delay)
            ParamsStore(f.db()).save(delay, false);
        else
            Sql::run(f.db(), QStringLiteral("DELETE FROM Params"));
        const qint64 aviary = f.aviary(QStringLiteral("Grande"));
        const qint64 mating =
            f.mating(f.couple(f.record(QStringLiteral("M")), f.record(QStringLiteral("F"))), 2024, aviary, 6);
        for (const QDate &date : laid)
            f.laying(mating, date);
        f.laying(mating, QDate(2024, 3, 14), 2, true); // hatching confirmed: not announced
        // A laying whose date text does not parse must be left out, and the query must still
        // succeed.
        Sql::run(f.db(), QStringLiteral("INSERT INTO Pontes (refDetailAccouplement, datePonte) VALUES (?, ?)"),
                 {mating, QStringLiteral("pas une date")});

        const QList<Report::Row> rows = RecapListStore(f.db()).upcomingHatchings(f.env.clock.today());
        QList<QDate> dates;
        for (const Report::Row &row : rows) {
            dates << row.value(QStringLiteral("eclosion")).toDate();
            QCOMPARE(row.value(QStringLiteral("nomVoliere")).toString(), QStringLiteral("Grande"));
            QCOMPARE(row.value(QStringLiteral("numeroCase")).toInt(), 6);
        }
        QCOMPARE(dates, expected);
    }
};

// Registering these types lets QTest::addColumn and QFETCH carry them as data columns.
Q_DECLARE_METATYPE(RecapListStore::AnimalSort)
Q_DECLARE_METATYPE(RecapListStore::MatingSort)
Q_DECLARE_METATYPE(RecapListStore::Exclusions)

NIDAREL_TEST_MAIN(tst_RecapListStore)
#include "tst_RecapListStore.moc"
