/*
 * Checks how DateRule::typed turns the day, month and year typed in three boxes into a date, given
 * the current year. Each row gives the three texts, the year used in the examples and either the
 * date or the exact refusal sentence. An empty reason means accepted. The value is read only when
 * the Checked result is true.
 */
#include "core/common/DateRule.h"

#include "support/TestMain.h"

#include <QtTest>

class tst_DateRule : public QObject
{
    Q_OBJECT
private slots:
    void typed_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("reason"); // empty when accepted

        const QString incomplete = "La date est incomplète : veuillez saisir le jour, le mois et l'année.";
        // Blanks around each part are dropped and leading zeros are allowed.
        QTest::newRow("leading zero, blanks around") << " 07 "
                                                     << "03"
                                                     << " 2024" << 2024 << QDate(2024, 3, 7) << "";
        QTest::newRow("leap day") << "29"
                                  << "2"
                                  << "2024" << 2024 << QDate(2024, 2, 29) << "";
        // A leading zero makes a far year four digits long, so 0999 is year 999.
        QTest::newRow("a year far back, four digits") << "1"
                                                      << "1"
                                                      << "0999" << 2024 << QDate(999, 1, 1) << "";
        QTest::newRow("blank month") << "1"
                                     << "  "
                                     << "2024" << 2024 << QDate() << incomplete;
        QTest::newRow("no year") << "1"
                                 << "3"
                                 << "" << 2024 << QDate() << incomplete;
        // A sign counts as a non-digit. The example in the sentence uses the currentYear column,
        // 2031, not the typed year.
        QTest::newRow("a sign, the example in this year")
            << "+1"
            << "3"
            << "2024" << 2031 << QDate()
            << "La date doit être saisie en chiffres : jour, mois et année (par exemple 15/3/2031).";
        QTest::newRow("a blank inside") << "1"
                                        << "3"
                                        << "20 24" << 2024 << QDate()
                                        << "La date doit être saisie en chiffres : jour, mois et année (par "
                                           "exemple 15/3/2024).";
        // More than four digits gets its own sentence, again with currentYear as the example.
        QTest::newRow("five digits") << "1"
                                     << "3"
                                     << "20245" << 2030 << QDate()
                                     << "L'année doit être saisie avec ses quatre chiffres (par exemple 2030).";
        // A day that does not exist is named as typed, keeping the 02.
        QTest::newRow("29 February 2023") << "29"
                                          << "02"
                                          << "2023" << 2024 << QDate() << "La date du 29/02/2023 n'existe pas.";
        // Year 0000 passes the four-digit check but is not a valid date.
        QTest::newRow("year 0000") << "1"
                                   << "1"
                                   << "0000" << 2024 << QDate() << "La date du 1/1/0000 n'existe pas.";
    }
    void typed()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, currentYear);
        QFETCH(QDate, date);
        QFETCH(QString, reason);
        const Checked<QDate> typed = DateRule::typed(day, month, year, currentYear);
        QCOMPARE(typed.reason(), reason);
        // The value is read only when the result is accepted, so refused rows compare an invalid
        // QDate.
        QCOMPARE(typed ? typed.value() : QDate(), date);
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_DateRule)
#include "tst_DateRule.moc"
