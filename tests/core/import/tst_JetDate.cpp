#include "core/import/JetDate.h"

#include "support/TestMain.h"

#include <QtTest>
#include <cmath>
#include <limits>

// A Jet date number is a day and a time: before 30 December 1899 the day counts back while
// the time still runs forward through it, and what Access cannot hold is no date.
class tst_JetDate : public QObject
{
    Q_OBJECT

private slots:
    void toDateTime_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("expected"); // ISO, or empty for no date

        QTest::newRow("le jour zéro") << 0.0 << QStringLiteral("1899-12-30T00:00:00.000");
        QTest::newRow("un jour de 2024") << 45366.0 << QStringLiteral("2024-03-15T00:00:00.000");
        QTest::newRow("midi") << 1.5 << QStringLiteral("1899-12-31T12:00:00.000");
        QTest::newRow("avant 1900 : le jour compte à rebours, l'heure non")
            << -1.25 << QStringLiteral("1899-12-29T06:00:00.000");
        QTest::newRow("un siècle plus tôt") << -36522.0 << QStringLiteral("1800-01-01T00:00:00.000");
        QTest::newRow("arrondi à minuit : le jour suivant") << 2.9999999999 << QStringLiteral("1900-01-02T00:00:00.000");
        QTest::newRow("premier jour d'Access") << -657434.0 << QStringLiteral("0100-01-01T00:00:00.000");
        QTest::newRow("dernier jour d'Access") << 2958465.5 << QStringLiteral("9999-12-31T12:00:00.000");
        QTest::newRow("avant l'an 100") << -657435.0 << QString();
        QTest::newRow("après l'an 9999") << 2958466.0 << QString();
        QTest::newRow("pas un nombre") << std::nan("") << QString();
        QTest::newRow("infini") << std::numeric_limits<double>::infinity() << QString();
    }
    void toDateTime()
    {
        QFETCH(double, days);
        QFETCH(QString, expected);
        const QDateTime moment = JetDate::toDateTime(days);
        QCOMPARE(moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QString(), expected);
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_JetDate)
#include "tst_JetDate.moc"
