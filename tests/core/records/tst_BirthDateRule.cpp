/*
 * Data-driven tests for BirthDateRule::check, which takes the day, month and year texts, a current
 * year and the screen kind, and returns a Checked result. Rows that should pass are run on both
 * screens and compare the day, month and year read back. Rows that should fail compare the exact
 * French message and the Box the error is placed on. Most calls pass 2024 as the current year. The
 * last test uses 2030 to show that the highest accepted year moves with the year passed in.
 */
#include "core/records/BirthDateRule.h"

#include "support/TestMain.h"

#include <QtTest>

using BirthDateRule::Box;
using BirthDateRule::Screen;

// Registers Screen and Box as metatypes so QTest can hold them in data columns and QFETCH can read
// them back.
Q_DECLARE_METATYPE(BirthDateRule::Screen)
Q_DECLARE_METATYPE(BirthDateRule::Box)

// The birth date rule of both record screens, each with its own words.
class tst_BirthDateRule : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("dayRead");   // -1: unknown
        QTest::addColumn<int>("monthRead"); // -1: unknown
        QTest::addColumn<int>("yearRead");
        // Each row in this loop is added twice, once per screen, and its name is prefixed with
        // "new" or "edit" so a failure shows which screen broke.
        for (const Screen screen : {Screen::NewRecord, Screen::RecordEdit}) {
            const char *name = screen == Screen::NewRecord ? "new" : "edit";
            QTest::addRow("%s: full date", name) << screen << "5"
                                                 << "6"
                                                 << "2024" << 5 << 6 << 2024;
            QTest::addRow("%s: year alone", name) << screen << ""
                                                  << ""
                                                  << "2024" << -1 << -1 << 2024;
            QTest::addRow("%s: spaces around", name) << screen << " 7 "
                                                     << " 8"
                                                     << " 2023 " << 7 << 8 << 2023;
            // 1900 is the lowest year accepted. The refused row for 1899 is its neighbour just
            // outside the range.
            QTest::addRow("%s: 1900", name) << screen << ""
                                            << ""
                                            << "1900" << -1 << -1 << 1900;
            // With 2024 passed as the current year, 2025 is the highest year accepted and 2026 is
            // refused. The messages' range "1900 à 2025" shows the same bound.
            QTest::addRow("%s: next year", name) << screen << ""
                                                 << ""
                                                 << "2025" << -1 << -1 << 2025;
            // 29 February passes only because 2024 is a leap year. The edit row for 29/2/2023 is
            // refused.
            QTest::addRow("%s: 29 February of a leap year", name) << screen << "29"
                                                                  << "2"
                                                                  << "2024" << 29 << 2 << 2024;
            // A day of "0" is accepted on both screens and read back as 0, not as an empty day.
            // value_or therefore yields 0 here, not the -1 of an empty box.
            QTest::addRow("%s: day 0 unknown", name) << screen << "0"
                                                     << "2"
                                                     << "2023" << 0 << 2 << 2023;
        }
        // Only the new-record screen reads "00007" as day 7. The edit screen refuses the same text
        // ("edit: five digits in day"), so this row is kept out of the loop.
        QTest::newRow("new: many leading zeros") << Screen::NewRecord << "00007"
                                                 << ""
                                                 << "2024" << 7 << -1 << 2024;
    }
    void accepted()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, dayRead);
        QFETCH(int, monthRead);
        QFETCH(int, yearRead);
        // value_or(-1) turns an empty day or month into -1 so it can be compared with the int
        // columns.
        const Checked<BirthDateRule::BirthDate> checked = BirthDateRule::check(day, month, year, 2024, screen);
        // QVERIFY2 prints the refusal reason if a row expected to pass is refused.
        QVERIFY2(checked.ok(), qPrintable(checked.reason()));
        QCOMPARE(checked->day.value_or(-1), dayRead);
        QCOMPARE(checked->month.value_or(-1), monthRead);
        QCOMPARE(checked->year, yearRead);
    }

    void refused_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<Box>("box");
        // The implausible-year and missing-year messages are the same on both screens. The day and
        // month messages differ per screen. %1 is filled with the text as quoted in the message.
        const QString implausible = "L'année de naissance « %1 » n'est pas plausible : tapez une année de 1900 à 2025.";
        const QString noYear = "Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste.";

        // The new-record wording adds "si vous ne le connaissez pas". The edit wording built
        // further down ends at "laissez la case vide."
        const QString newDay = "Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, ou laissez "
                               "la case vide si vous ne le connaissez pas.";
        const QString newMonth = "Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, ou "
                                 "laissez la case vide si vous ne le connaissez pas.";
        QTest::newRow("new: day 32") << Screen::NewRecord << "32"
                                     << "1"
                                     << "2024" << newDay.arg("32") << Box::Day;
        // The box holds " ab " but the message quotes "ab", so the text is quoted after its
        // surrounding blanks are removed.
        QTest::newRow("new: letters in day") << Screen::NewRecord << " ab "
                                             << ""
                                             << "2024" << newDay.arg("ab") << Box::Day;
        QTest::newRow("new: month 13") << Screen::NewRecord << ""
                                       << "13"
                                       << "2024" << newMonth.arg("13") << Box::Month;
        // A year made only of blanks counts as no year at all and gets the missing-year message,
        // not the invalid-year one.
        QTest::newRow("new: no year") << Screen::NewRecord << ""
                                      << ""
                                      << "  " << noYear << Box::Year;
        // A two-digit year gets a format message asking for four digits, not the implausible-year
        // one. The edit screen's message for "5" has its own shorter wording.
        QTest::newRow("new: year 24")
            << Screen::NewRecord << ""
            << ""
            << "24"
            << "L'année de naissance « 24 » n'est pas valable : choisissez-la dans la liste ou tapez-la avec quatre "
               "chiffres, par exemple 2024."
            << Box::Year;
        // "0000" has four digits, so it passes the format check and is refused as implausible. The
        // year is quoted as typed, zeros included.
        QTest::newRow("new: year 0000") << Screen::NewRecord << ""
                                        << ""
                                        << "0000" << implausible.arg("0000") << Box::Year;
        QTest::newRow("new: year 1899") << Screen::NewRecord << ""
                                        << ""
                                        << "1899" << implausible.arg("1899") << Box::Year;
        QTest::newRow("new: year 2026") << Screen::NewRecord << ""
                                        << ""
                                        << "2026" << implausible.arg("2026") << Box::Year;
        // 31 April passes the separate day and month range checks but is not a real date. This
        // message pads the month to "04", while the edit screen's message writes "2" unpadded.
        // Both are placed on the day box.
        QTest::newRow("new: 31 April") << Screen::NewRecord << "31"
                                       << "4"
                                       << "2024"
                                       << "Le 31/04/2024 n'existe pas : vérifiez le jour et le mois de naissance."
                                       << Box::Day;
        // Day 40 and an empty year give the day message, not the missing-year one, so the day is
        // checked before the year.
        QTest::newRow("new: day checked before year") << Screen::NewRecord << "40"
                                                      << ""
                                                      << "" << newDay.arg("40") << Box::Day;

        const QString editDay = "Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, ou "
                                "laissez la case vide.";
        const QString editMonth = "Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, ou "
                                  "laissez la case vide.";
        QTest::newRow("edit: day 32") << Screen::RecordEdit << "32"
                                      << "1"
                                      << "2024" << editDay.arg("32") << Box::Day;
        QTest::newRow("edit: five digits in day") << Screen::RecordEdit << "00007"
                                                  << ""
                                                  << "2024" << editDay.arg("00007") << Box::Day;
        // A negative month is refused, and its text is quoted with its sign.
        QTest::newRow("edit: negative month") << Screen::RecordEdit << ""
                                              << "-1"
                                              << "2024" << editMonth.arg("-1") << Box::Month;
        // With day and month filled in, an empty year is still refused and the error is placed on
        // the year box.
        QTest::newRow("edit: no year") << Screen::RecordEdit << "1"
                                       << "1"
                                       << "" << noYear << Box::Year;
        QTest::newRow("edit: year 5") << Screen::RecordEdit << ""
                                      << ""
                                      << "5"
                                      << "L'année de naissance « 5 » n'est pas valable : choisissez une année dans "
                                         "la liste."
                                      << Box::Year;
        QTest::newRow("edit: year 0000") << Screen::RecordEdit << ""
                                         << ""
                                         << "0000" << implausible.arg("0000") << Box::Year;
        QTest::newRow("edit: 29 February 2023") << Screen::RecordEdit << "29"
                                                << "2"
                                                << "2023"
                                                << "Le 29/2/2023 n'existe pas : corrigez le jour ou le mois de "
                                                   "naissance."
                                                << Box::Day;
    }
    void refused()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, reason);
        QFETCH(Box, box);
        // Every refused row uses the same current year, 2024, as the accepted rows.
        const Checked<BirthDateRule::BirthDate> checked = BirthDateRule::check(day, month, year, 2024, screen);
        QVERIFY(!checked.ok());
        QCOMPARE(checked.reason(), reason);
        // placeAs<Box>() gives the box the refusal points to, which lets the screen set focus on
        // it.
        QCOMPARE(checked.placeAs<Box>(), box);
    }

    void nextYearFollowsTheClock()
    {
        // With 2030 passed in, 2031 is accepted and 2032 refused. The upper bound is therefore the
        // given year plus one, not a fixed year.
        QVERIFY(BirthDateRule::check({}, {}, QStringLiteral("2031"), 2030, Screen::RecordEdit).ok());
        QVERIFY(!BirthDateRule::check({}, {}, QStringLiteral("2032"), 2030, Screen::RecordEdit).ok());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file.
NIDAREL_TEST_APPLESS_MAIN(tst_BirthDateRule)
#include "tst_BirthDateRule.moc"
