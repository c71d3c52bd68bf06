/*
 * Runs data-driven checks of small shared helpers: reading a leading number, choosing a display
 * decision from a height, building the year list under a fixed clock, splitting a two-ring text
 * and reading a hatch number. Each _data slot lists rows that the slot of the same name fetches
 * and compares.
 */
#include "core/app/DisplayCheck.h"
#include "core/breeding/RecordHelpers.h"
#include "core/common/Clock.h"
#include "core/common/NumberReading.h"

#include "support/TestMain.h"

#include <QtTest>

class tst_Common : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("number then text") << "18 jours" << 18.0;
        QTest::newRow("decimal point") << "7.5" << 7.5;
        // Only a point counts as the decimal separator, so the comma ends the number and "7,5"
        // reads as 7.
        QTest::newRow("comma stops") << "7,5" << 7.0;
        QTest::newRow("leading blanks") << "  21" << 21.0;
        QTest::newRow("negative") << "-3" << -3.0;
        // A dot with no digits gives 0, while ".5x" reads 0.5 and stops at the letter.
        QTest::newRow("lone dot") << "." << 0.0;
        QTest::newRow("dot then digits") << ".5x" << 0.5;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(::leadingNumber(text), value);
    }

    void leadingIntegerRoundsHalfToEven()
    {
        // Ties go to the even integer, so 2.5 gives 2 and 3.5 gives 4. The text after 18.4 is
        // ignored before it rounds to 18.
        QCOMPARE(leadingInteger("2.5"), 2);
        QCOMPARE(leadingInteger("3.5"), 4);
        QCOMPARE(leadingInteger("18.4 j"), 18);
    }

    void displayDecision_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("decision");
        QTest::newRow("768") << 768 << int(DisplayDecision::Start);
        QTest::newRow("720") << 720 << int(DisplayDecision::Start);
        // These rows pin both thresholds: 713 is the lowest height that starts, and 535 the lowest
        // that only asks for a resolution change.
        QTest::newRow("713") << 713 << int(DisplayDecision::Start);
        QTest::newRow("712") << 712 << int(DisplayDecision::ChangeResolution);
        QTest::newRow("600") << 600 << int(DisplayDecision::ChangeResolution);
        QTest::newRow("535") << 535 << int(DisplayDecision::ChangeResolution);
        QTest::newRow("534") << 534 << int(DisplayDecision::TooSmall);
        QTest::newRow("480") << 480 << int(DisplayDecision::TooSmall);
    }
    void displayDecision()
    {
        QFETCH(int, height);
        QFETCH(int, decision);
        QCOMPARE(int(decideDisplay(height)), decision);
    }

    void yearListOnAFixedClock()
    {
        Clock clock;
        // With today fixed in 2003, the list starts at the next year, 2004, and runs down to 1974,
        // newest first, for 31 entries.
        clock.setToday(QDate(2003, 6, 1));
        const QStringList years = RecordHelpers::yearList(clock);
        QCOMPARE(years.size(), 31);
        QCOMPARE(years.first(), QStringLiteral("2004"));
        QCOMPARE(years.at(1), QStringLiteral("2003"));
        QCOMPARE(years.last(), QStringLiteral("1974"));
    }

    void partieTexte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("result");
        QTest::newRow("male") << "FR123 FR456" << 1 << "FR123";
        QTest::newRow("female") << "FR123 FR456" << 2 << "FR456";
        // The second part is the rest after the first run of blanks, trimmed at both ends, so its
        // inner blank stays.
        QTest::newRow("rest keeps inner blanks") << "A  B C " << 2 << "B C";
        QTest::newRow("no blank") << "FR123" << 1 << "";
        QTest::newRow("other part") << "A B" << 3 << "";
    }
    void partieTexte()
    {
        QFETCH(QString, text);
        QFETCH(int, part);
        QFETCH(QString, result);
        QCOMPARE(RecordHelpers::partieTexte(text, part), result);
    }

    void numeroEclosion()
    {
        QCOMPARE(RecordHelpers::numeroEclosion("Eclosion 12"), QStringLiteral("12"));
        // The prefix is case-sensitive, and any text without it gives "0".
        QCOMPARE(RecordHelpers::numeroEclosion("eclosion 12"), QStringLiteral("0"));
        QCOMPARE(RecordHelpers::numeroEclosion("Produit"), QStringLiteral("0"));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Common)
#include "tst_common.moc"
