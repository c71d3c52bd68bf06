/*
 * Checks HatchingDate's arithmetic and text. The expected hatching day is the laying day plus a
 * delay in days, and laidFor goes back the same number of days. layingWindow gives the first and
 * last laying days whose hatching falls in a month, and longText writes a date in French long
 * form. The rows cross month ends, leap and common Februaries and a year end, with delays of 18
 * and 21.
 */
#include "core/reproduction/HatchingDate.h"

#include "support/TestMain.h"

#include <QtTest>

// The hatching-date rule every screen and printout shares.
class tst_HatchingDate : public QObject
{
    Q_OBJECT
private slots:
    void expected_data()
    {
        QTest::addColumn<QDate>("laid");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("1 March + 18") << QDate(2024, 3, 1) << 18 << QDate(2024, 3, 19);
        QTest::newRow("1 March + 21") << QDate(2024, 3, 1) << 21 << QDate(2024, 3, 22);
        QTest::newRow("month end") << QDate(2024, 3, 20) << 18 << QDate(2024, 4, 7);
        QTest::newRow("leap February") << QDate(2024, 2, 20) << 18 << QDate(2024, 3, 9);
        QTest::newRow("common February") << QDate(2023, 2, 20) << 18 << QDate(2023, 3, 10);
        QTest::newRow("year end") << QDate(2024, 12, 20) << 18 << QDate(2025, 1, 7);
        QTest::newRow("no delay") << QDate(2024, 3, 1) << 0 << QDate(2024, 3, 1);
    }
    void expected()
    {
        QFETCH(QDate, laid);
        QFETCH(int, delay);
        QFETCH(QDate, expected);
        // Each row is checked both ways, so laidFor must undo expected exactly.
        QCOMPARE(HatchingDate::expected(laid, delay), expected);
        QCOMPARE(HatchingDate::laidFor(expected, delay), laid);
    }

    // An invalid laying date gives an invalid hatching date.
    void invalidDateHasNoHatching() { QVERIFY(!HatchingDate::expected(QDate(), 18).isValid()); }

    // The month's window holds exactly the layings hatching in that month.
    void layingWindow_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // March 2004 with 18 days: 12 February plus 18 lands on 1 March (2004 is a leap year), and
        // 13 March plus 18 on 31 March.
        QTest::newRow("March 2004, 18") << 2004 << 3 << 18 << QDate(2004, 2, 12) << QDate(2004, 3, 13);
        QTest::newRow("December, 18") << 2024 << 12 << 18 << QDate(2024, 11, 13) << QDate(2024, 12, 13);
        // The January window starts in the previous year: 11 December 2023 plus 21 is 1 January.
        QTest::newRow("January, 21") << 2024 << 1 << 21 << QDate(2023, 12, 11) << QDate(2024, 1, 10);
    }
    void layingWindow()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, delay);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto window = HatchingDate::layingWindow(year, month, delay);
        QCOMPARE(window.first, first);
        QCOMPARE(window.second, last);
        // The bounds are tight: the first day hatches in the month, and the day before it and the
        // day after the last hatch in another month.
        QCOMPARE(HatchingDate::expected(window.first, delay).month(), month);
        QVERIFY(HatchingDate::expected(window.first.addDays(-1), delay).month() != month);
        QVERIFY(HatchingDate::expected(window.second.addDays(1), delay).month() != month);
    }

    void longText()
    {
        // Day and month names are lower-case French, and the day number has no leading zero.
        QCOMPARE(HatchingDate::longText(QDate(2024, 3, 19)), QStringLiteral("mardi 19 mars 2024"));
        QCOMPARE(HatchingDate::longText(QDate(2024, 3, 1)), QStringLiteral("vendredi 1 mars 2024"));
        // An invalid date gives an empty string.
        QCOMPARE(HatchingDate::longText(QDate()), QString());
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_HatchingDate)
#include "tst_HatchingDate.moc"
