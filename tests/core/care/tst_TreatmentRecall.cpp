/*
 * Tests the recall arithmetic for recurring treatments: the next administration date, whether
 * today is a due day, and the texts for the next and last administrations. Table rows pin
 * month-end and leap-day cases. A seeded random sweep and a sweep around month ends compare the
 * functions with a reference that walks one period at a time from the start. A timing check
 * requires a start 30 years back to cost no more than one from yesterday. Periodicity parsing,
 * limits and codes, and French date formatting, are checked last.
 */
#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"

#include "support/TestMain.h"
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <QtTest>

using namespace TreatmentRecall;

namespace {

// The rule as breeders count: step from the start, one administration after another.
QDate stepOnce(const QDate &date, int number, QChar unit)
{
    // Each step starts from the previous date, so a shortened month end stays short. For example,
    // 31 January 2024 plus one month is 29 February, and plus one more is 29 March, not 31 March.
    return unit == u'J' ? date.addDays(number) : date.addMonths(number);
}

// Returns nothing for a non-positive number or a unit other than J or M. A start after today is
// itself the next date. Otherwise the result is the first stepped date strictly after today: a
// start on 2 March with J7 and today 15 March steps through 9 and 16, giving 16 March.
std::optional<QDate> steppedNext(const QDate &start, int number, QChar unit, const QDate &today)
{
    if (number <= 0 || (unit != u'J' && unit != u'M'))
        return std::nullopt;
    if (start > today)
        return start;
    QDate n = start;
    while (n <= today)
        n = stepOnce(n, number, unit);
    return n;
}

// Due when the start is today, or when a stepped date lands exactly on today. The walk stops as
// soon as it reaches or passes today: a start on 1 March with J7 steps through 8 and 15, so 15
// March is due.
bool steppedDue(const QDate &start, int number, QChar unit, const QDate &today)
{
    if (number <= 0 || (unit != u'J' && unit != u'M'))
        return false;
    if (start == today)
        return true;
    if (start > today)
        return false;
    QDate n = start;
    while (n < today) {
        n = stepOnce(n, number, unit);
        if (n == today)
            return true;
    }
    return false;
}

// A fixed today keeps every row reproducible. 2024 is a leap year, so February has 29 days around
// it.
const QDate kToday(2024, 3, 15);

} // namespace

class tst_TreatmentRecall : public QObject
{
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("next"); // invalid: no recall
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("last");

        // A start today is due now, and the last text reads `Today`.
        QTest::newRow("started today") << kToday << "J7" << kToday << QDate(2024, 3, 22) << true << Today;
        // A future start is itself the next date and has no last administration yet.
        QTest::newRow("starts later") << QDate(2024, 3, 20) << "J7" << kToday << QDate(2024, 3, 20) << false
                                      << NotYetGiven;
        QTest::newRow("weekly, falls today")
            << QDate(2024, 3, 1) << "J7" << kToday << QDate(2024, 3, 22) << true << Today;
        QTest::newRow("weekly, fell yesterday")
            << QDate(2024, 3, 2) << "J7" << kToday << QDate(2024, 3, 16) << false << longDate(QDate(2024, 3, 9));
        // The steps from 31 January are 29 February and then 29 March, so on 15 March the last one
        // was 29 February.
        QTest::newRow("31 January monthly")
            << QDate(2024, 1, 31) << "M1" << kToday << QDate(2024, 3, 29) << false << longDate(QDate(2024, 2, 29));
        // The shortened day carries on: 29 February, 29 March and 29 April, which is today and so
        // due.
        QTest::newRow("31 January, day stays short")
            << QDate(2024, 1, 31) << "M1" << QDate(2024, 4, 29) << QDate(2024, 5, 29) << true << Today;
        // In a common year the first step shrinks to 28 February, and the next one lands on 28
        // March, which is today.
        QTest::newRow("31 January, common year")
            << QDate(2023, 1, 31) << "M1" << QDate(2023, 3, 28) << QDate(2023, 4, 28) << true << Today;
        // Adding 12 months from 29 February 2024 gives 28 February 2025, then 28 February 2026.
        QTest::newRow("29 February yearly") << QDate(2024, 2, 29) << "M12" << QDate(2025, 3, 1) << QDate(2026, 2, 28)
                                            << false << longDate(QDate(2025, 2, 28));
        // A 48-month step from a leap day lands on 29 February 2028 and then 29 February 2032.
        QTest::newRow("29 February, leap year again")
            << QDate(2024, 2, 29) << "M48" << QDate(2028, 2, 29) << QDate(2032, 2, 29) << true << Today;
        QTest::newRow("two-monthly, due")
            << QDate(2024, 1, 15) << "M2" << kToday << QDate(2024, 5, 15) << true << Today;
        // With no recall there is no next date, and the last text is the start date because it has
        // passed.
        QTest::newRow("no recall, J0") << QDate(2024, 3, 10) << "J0" << kToday << QDate() << false
                                       << longDate(QDate(2024, 3, 10));
        QTest::newRow("no recall, code 0") << QDate(2024, 3, 20) << "0" << kToday << QDate() << false << NotYetGiven;
        // An unreadable number parses to no recall.
        QTest::newRow("no recall, letters")
            << QDate(2024, 3, 1) << "Jxx" << kToday << QDate() << false << longDate(QDate(2024, 3, 1));
        // A daily treatment is due on every day, however old its start.
        QTest::newRow("daily, 30 years ago")
            << QDate(1994, 3, 15) << "J1" << kToday << QDate(2024, 3, 16) << true << Today;
    }

    void rule()
    {
        QFETCH(QDate, start);
        QFETCH(QString, code);
        QFETCH(QDate, today);
        QFETCH(QDate, next);
        QFETCH(bool, due);
        QFETCH(QString, last);
        const Periodicity p = Periodicity::parse(code);
        const std::optional<QDate> computed = CalculeProchaineAdministration(start, p.number, p.unit, today);
        // `value_or(QDate())` turns "no recall" into the invalid date that the next column uses
        // for it.
        QCOMPARE(computed.value_or(QDate()), next);
        QCOMPARE(EstAAdministrerAujourdhui(start, p.number, p.unit, today), due);
        // Without a next date, the text must be the `NoRecall` string instead of a formatted date.
        QCOMPARE(nextAdministrationText(start, p.number, p.unit, today), next.isValid() ? longDate(next) : NoRecall);
        QCOMPARE(lastAdministrationText(start, p.number, p.unit, today), last);
    }

    // Thousands of starts near month ends and leap days, every step size a breeder uses,
    // today anywhere from before the start to years later: the arithmetic answers as the
    // stepping does.
    void agreesWithStepping()
    {
        // A fixed seed makes the 6000 cases the same on every run.
        QRandomGenerator random(20240315);
        int checked = 0;
        for (int i = 0; i < 6000; ++i) {
            // Odd iterations test month steps and even ones test day steps.
            const bool months = i % 2 == 1;
            const QChar unit = months ? u'M' : u'J';
            // Every sixth iteration draws month steps from 1 to 120, and the others from 1 to 25.
            // Every fourth draws day steps from 1 to 400, and the others from 1 to 40.
            const int number = months ? 1 + int(random.bounded(months && i % 6 == 1 ? 120 : 25))
                                      : 1 + int(random.bounded(i % 4 == 0 ? 400 : 40));
            // Starts cluster on the last days of months, around February of leap years.
            const QDate base(1996 + int(random.bounded(12)), 1 + int(random.bounded(12)), 1);
            // Every third start falls on one of the last four days of its month. The others fall
            // on any day of it.
            const QDate start = i % 3 == 0 ? base.addDays(base.daysInMonth() - 1 - int(random.bounded(4)))
                                           : base.addDays(int(random.bounded(base.daysInMonth())));
            // Today ranges from 200 days before the start to 5799 days after it, so future starts
            // are covered too.
            const QDate today = start.addDays(int(random.bounded(6000)) - 200);
            const auto fast = CalculeProchaineAdministration(start, number, unit, today);
            const auto slow = steppedNext(start, number, unit, today);
            // On any mismatch, the failure message prints the case along with both next dates,
            // using "-" for none.
            if (fast != slow ||
                EstAAdministrerAujourdhui(start, number, unit, today) != steppedDue(start, number, unit, today))
                QFAIL(qPrintable(QStringLiteral("start %1, %2%3, today %4: %5 against %6")
                                     .arg(start.toString(Qt::ISODate), QString(unit), QString::number(number),
                                          today.toString(Qt::ISODate), fast ? fast->toString(Qt::ISODate) : "-",
                                          slow ? slow->toString(Qt::ISODate) : "-")));
            ++checked;
        }
        // `QFAIL` leaves the function, so reaching 6000 means every case agreed.
        QCOMPARE(checked, 6000);
    }

    // Every day of a window answered against the stepping, for monthly steps from each of the
    // last four days of every month over two leap cycles: no shortcut misses a shrink.
    void agreesOnEveryDayAroundMonthEnds()
    {
        // Steps of 12, 24 and 48 months meet the same calendar month again, leap days included.
        // The others are irregular.
        for (int step : {1, 2, 3, 5, 11, 12, 13, 24, 48}) {
            // Covers 2019 and 2020, so one leap February is among the months.
            for (QDate month(2019, 1, 1); month < QDate(2021, 1, 1); month = month.addMonths(1)) {
                for (int back = 0; back < 4; ++back) {
                    // Start on the last day of the month and each of the three days before it.
                    const QDate start = month.addDays(month.daysInMonth() - 1 - back);
                    // Today moves in 5-day jumps from 3 days before the start to 9 years after it.
                    for (QDate today = start.addDays(-3); today < start.addYears(9); today = today.addDays(5)) {
                        QCOMPARE(CalculeProchaineAdministration(start, step, u'M', today),
                                 steppedNext(start, step, u'M', today));
                        QCOMPARE(EstAAdministrerAujourdhui(start, step, u'M', today),
                                 steppedDue(start, step, u'M', today));
                    }
                }
            }
        }
    }

    void constantTime()
    {
        // A daily and a monthly treatment started 30 years ago against one started yesterday.
        QElapsedTimer timer;
        timer.start();
        int due = 0;
        // Each loop makes 40,000 calls, two per pass.
        for (int i = 0; i < 20000; ++i) {
            due += EstAAdministrerAujourdhui(QDate(1994, 1, 31), 1, u'J', kToday);
            // Moving today over 40 days mixes due and not-due monthly answers.
            due += EstAAdministrerAujourdhui(QDate(1994, 1, 31), 1, u'M', kToday.addDays(i % 40));
        }
        const qint64 far = timer.nsecsElapsed();
        timer.restart();
        for (int i = 0; i < 20000; ++i) {
            due += EstAAdministrerAujourdhui(kToday.addDays(-1), 1, u'J', kToday);
            due += EstAAdministrerAujourdhui(kToday.addDays(-1), 1, u'M', kToday.addDays(i % 40));
        }
        const qint64 near = timer.nsecsElapsed();
        qInfo("40,000 answers: started 30 years ago %.1f ms, yesterday %.1f ms", far / 1e6, near / 1e6);
        // Summing the results keeps the answers in use. The daily treatment from 1994 is due every
        // day, so the sum is positive.
        QVERIFY(due > 0);
        // Far starts must stay under five times the near cost plus 5 ms. Walking about 11,000
        // daily steps per call would exceed this, while timer noise would not.
        QVERIFY2(far < near * 5 + 5'000'000, "far starts must not cost steps");
    }

    void periodicityTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("number"); // -1: refused
        // An empty box reads as 0, which means no recall and is accepted.
        QTest::newRow("empty") << ""
                               << "J" << 0;
        QTest::newRow("zero") << "0"
                              << "J" << 0;
        QTest::newRow("fifteen") << "15"
                                 << "J" << 15;
        QTest::newRow("max days") << "3650"
                                  << "J" << 3650;
        // Days are capped at 3650 and months at 120, as the next rows show.
        QTest::newRow("over days") << "3651"
                                   << "J" << -1;
        QTest::newRow("max months") << "120"
                                    << "M" << 120;
        QTest::newRow("over months") << "121"
                                     << "M" << -1;
        QTest::newRow("letters") << "1a"
                                 << "J" << -1;
        QTest::newRow("sign") << "-5"
                              << "J" << -1;
        QTest::newRow("emoji") << "😀"
                               << "M" << -1;
    }

    void periodicityTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(int, number);
        // The unit column holds one letter, and `at(0)` takes it.
        const Checked<int> read = Periodicity::readTyped(text, unit.at(0));
        QCOMPARE(read ? read.value() : -1, number);
        // A reason is empty exactly when the number is accepted.
        QCOMPARE(read.reason().isEmpty(), number >= 0);
    }

    // The program runs with French as its locale: dates read as breeders write them.
    void datesInFrench()
    {
        // Keeps the current default locale, so it can be restored at the end for the tests that
        // follow.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // A weekly treatment from 1 March, seen on 15 March, is next given on 22 March.
        QCOMPARE(nextAdministrationText(QDate(2024, 3, 1), 7, u'J', kToday), QStringLiteral("vendredi 22 mars 2024"));
        QCOMPARE(lastAdministrationText(QDate(2024, 1, 31), 1, u'M', kToday), QStringLiteral("jeudi 29 février 2024"));
        // Short dates are day/month/year with two-digit day and month.
        QCOMPARE(shortDate(QDate(2024, 4, 5)), QStringLiteral("05/04/2024"));
        QLocale::setDefault(before);
    }

    void periodicityCode()
    {
        QCOMPARE((Periodicity{u'J', 15}).code(), QStringLiteral("J15"));
        // A zero number codes as a plain "0" whatever the unit.
        QCOMPARE((Periodicity{u'M', 0}).code(), QStringLiteral("0"));
        QCOMPARE(Periodicity::parse(QStringLiteral("M3")).number, 3);
        // An unknown unit letter parses to no recall.
        QVERIFY(!Periodicity::parse(QStringLiteral("X3")).hasRecall());
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_TreatmentRecall)
#include "tst_TreatmentRecall.moc"
