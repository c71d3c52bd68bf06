#include "core/records/CharacteristicCatalog.h"
#include "core/records/PointTotal.h"
#include "core/records/Record.h"

#include "support/TestMain.h"

#include <QtTest>

// The cumulative points of a record: a whole number, rounded half to even after each addition.
class tst_PointTotal : public QObject
{
    Q_OBJECT
private slots:
    void runningTotal_data()
    {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QList<qint64>>("totals");
        QTest::newRow("2.5 then 2.5 gives 2 then 4, not 5") << QList<double>{2.5, 2.5} << QList<qint64>{2, 4};
        QTest::newRow("half rounds to the even neighbour") << QList<double>{0.5, 1.0, 0.5} << QList<qint64>{0, 1, 2};
        QTest::newRow("7.5 twice") << QList<double>{7.5, 7.5} << QList<qint64>{8, 16};
        QTest::newRow("whole points add up") << QList<double>{10, 9, 0, 8} << QList<qint64>{10, 19, 19, 27};
        QTest::newRow("below half rounds down") << QList<double>{3.4, 3.4} << QList<qint64>{3, 6};
        QTest::newRow("negative points") << QList<double>{-2.5, 1} << QList<qint64>{-2, -1};
    }
    void runningTotal()
    {
        QFETCH(QList<double>, points);
        QFETCH(QList<qint64>, totals);
        qint64 total = 0;
        for (int i = 0; i < points.size(); ++i) {
            total = PointTotal::add(total, points[i]);
            QCOMPARE(total, totals[i]);
        }
        QCOMPARE(PointTotal::of(points), totals.last());
    }

    // The total of a record comes from its stored values and the catalogue.
    void fromStoredValues()
    {
        const CharacteristicCatalog catalog({{1, 1, QStringLiteral("Bon"), 2.5},
                                             {2, 2, QStringLiteral("Bon"), 2.5},
                                             {3, 2, QStringLiteral("Moyen"), 0},
                                             {4, 3, QStringLiteral("L'excellent"), 7.5},
                                             {5, 13, QStringLiteral("Tiers"), 1.0 / 3},
                                             {6, 13, QStringLiteral("Tiers"), 1.0 / 3 + 2}});
        CharacteristicValues values;
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(0));
        values.values[0] = QStringLiteral("Bon");
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(2));
        values.values[1] = QStringLiteral("Bon");
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(4)); // 2.5 + 2.5, to the even 2 then 4
        values.values[1] = QStringLiteral("Moyen");
        values.values[2] = QStringLiteral("L'excellent");
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(10)); // 2, + 0, + 7.5 = 9.5 -> 10
        // A value the catalogue does not know counts 0; the same name in another list is not taken.
        values.values[3] = QStringLiteral("Bon");
        values.values[2] = QStringLiteral("Inconnu");
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(2));
        // Several rows of the same name: the last one, as the record screen shows it; the exact
        // points, not a text of six digits.
        values.values[12] = QStringLiteral("Tiers");
        QCOMPARE(PointTotal::ofValues(values, catalog), qint64(4)); // 2 + 2.333 -> 4
    }

    void nothingChosenIsZero() { QCOMPARE(PointTotal::of({}), qint64(0)); }

    void notANumberAddsNothing()
    {
        QCOMPARE(PointTotal::add(5, std::numeric_limits<double>::quiet_NaN()), qint64(5));
        QCOMPARE(PointTotal::add(5, std::numeric_limits<double>::infinity()), qint64(5));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_PointTotal)
#include "tst_PointTotal.moc"
