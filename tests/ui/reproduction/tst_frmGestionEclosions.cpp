/*
 * Checks the upcoming-hatchings screen against five layings on two aviaries. Fixture extends
 * BreedingFixture; its members are set in the order written, each using the ones above it: hub,
 * aviaries, pair, then one mating per aviary. The constructor sets the hatching delay and adds the
 * layings. rows reads the first three columns of the grid as text, and printed captures the
 * preview's paint function and replays it on a recording printer to collect the drawn texts.
 */
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmGestionEclosions.h"

#include "support/TestMain.h"
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// The upcoming hatchings: the grid with and without "only today's", and the printout, which
// follows the breeding's delay and keeps the hatchings due today. Today is 15 March 2024.
class tst_frmGestionEclosions : public QObject
{
    Q_OBJECT

    struct Fixture : BreedingFixture
    {
        TestHub hub{session()};
        qint64 summer = aviary(QStringLiteral("Volière d'été"));
        qint64 north = aviary(QStringLiteral("Nord"));
        qint64 pair = couple(record(QStringLiteral("M1")), record(QStringLiteral("F1")));
        qint64 inSummer = mating(pair, 2024, summer, 3);
        qint64 inNorth = mating(pair, 2024, north, 7);

        // With the default 18 days (2024 has 29 February): 2 January gives 20 January, 23 February
        // gives 12 March, 26 February gives 15 March and 10 March gives 28 March.
        explicit Fixture(int delay = 18)
        {
            hatchingDelay(delay);
            laying(inSummer, QDate(2024, 1, 2));           // overdue
            laying(inNorth, QDate(2024, 2, 26));           // due today with 18 days
            laying(inSummer, QDate(2024, 2, 23));          // due today with 21 days
            laying(inNorth, QDate(2024, 3, 10));           // to come
            laying(inSummer, QDate(2024, 2, 26), 2, true); // validated
        }

        static QStringList rows(const QWidget *screen)
        {
            const QAbstractItemModel *model = child<QTableView>(screen, QStringLiteral("MSFEclosions"))->model();
            QStringList out;
            for (int r = 0; r < model->rowCount(); ++r)
                out << model->index(r, 0).data().toString() + QLatin1Char('|') + model->index(r, 1).data().toString() +
                           QLatin1Char('|') + model->index(r, 2).data().toString();
            return out;
        }

        // The texts the printout draws, read from the preview's painting.
        QStringList printed(frmGestionEclosions &screen)
        {
            QString title;
            std::function<void(QPrinter *)> paint;
            // Replaces the preview with a capture of its title and paint function, so nothing is
            // shown and the painting can be replayed below.
            env.prompter.onPreview = [&](const QString &t, const std::function<void(QPrinter *)> &p) {
                title = t;
                paint = p;
            };
            click(&screen, QStringLiteral("cmdImpr"));
            // An empty list makes every contains check in the caller fail.
            if (title != QStringLiteral("Liste des prochaines éclosions") || !paint)
                return {};
            RecordingPrinter printer;
            paint(&printer);
            return printer.texts();
        }
    };

private slots:
    void listsEveryHatchingNotValidated()
    {
        Fixture f;
        frmGestionEclosions screen(f.session());
        QCOMPARE(text(&screen, QStringLiteral("lblTitre")), QStringLiteral("Eclosions"));
        QCOMPARE(text(&screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de toutes les Prochaines Eclosions"));
        QCOMPARE(text(&screen, QStringLiteral("chkNow")),
                 QStringLiteral("N'afficher que les Eclosions à la date d'aujourd'hui"));
        auto *picture = screen.findChild<QLabel *>(QStringLiteral("imgEclosion"));
        QVERIFY(picture && !picture->pixmap().isNull());
        const QAbstractItemModel *model = child<QTableView>(&screen, QStringLiteral("MSFEclosions"))->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Volières"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dates des Eclosions"));
        // Rows are ordered by expected date, not by aviary; the validated laying is left out.
        QCOMPARE(Fixture::rows(&screen),
                 (QStringList{"Volière d'été|3|samedi 20 janvier 2024", "Volière d'été|3|mardi 12 mars 2024",
                              "Nord|7|vendredi 15 mars 2024", "Nord|7|jeudi 28 mars 2024"}));
    }

    void todayOnly_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("18 days") << 18 << QStringList{"Nord|7|vendredi 15 mars 2024"};
        // With 21 days, 23 February plus 21 reaches 15 March in the summer aviary, while 26
        // February moves to 18 March.
        QTest::newRow("21 days") << 21 << QStringList{"Volière d'été|3|vendredi 15 mars 2024"};
        // With 4 days the nearest date is 10 March plus 4, which is 14 March, so none is due
        // today.
        QTest::newRow("none due") << 4 << QStringList{};
    }
    void todayOnly()
    {
        QFETCH(int, delay);
        QFETCH(QStringList, rows);
        Fixture f(delay);
        frmGestionEclosions screen(f.session());
        click(child(&screen, QStringLiteral("chkNow")));
        QCOMPARE(text(&screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de toutes les Eclosions à la date d'aujourd'hui"));
        QCOMPARE(Fixture::rows(&screen), rows);
        click(child(&screen, QStringLiteral("chkNow")));
        QCOMPARE(text(&screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de toutes les Eclosions à venir"));
        // Unticking restores all four layings that are not validated.
        QCOMPARE(Fixture::rows(&screen).size(), 4);
    }

    // The printout: from today on, today's included, with the breeding's delay.
    void printsTheUpcomingHatchings_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // From today on, so 20 January and 12 March are left out, and with them every
        // summer-aviary hatching.
        QTest::newRow("18 days") << 18 << QStringList{"vendredi 15 mars 2024", "Nord", "7", "jeudi 28 mars 2024"}
                                 << QStringList{"samedi 20 janvier 2024", "mardi 12 mars 2024", "Volière d'été"};
        // With 21 days, 2 January gives 23 January (past), 26 February gives 18 March and 10 March
        // gives 31 March.
        QTest::newRow("21 days") << 21
                                 << QStringList{"vendredi 15 mars 2024", "Volière d'été", "3", "lundi 18 mars 2024",
                                                "dimanche 31 mars 2024"}
                                 << QStringList{"samedi 23 janvier 2024", "mardi 12 mars 2024"};
    }
    void printsTheUpcomingHatchings()
    {
        QFETCH(int, delay);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        Fixture f(delay);
        frmGestionEclosions screen(f.session());
        const QStringList texts = f.printed(screen);
        QVERIFY(texts.contains(QStringLiteral("Liste des prochaines éclosions")));
        for (const QString &t : expected)
            QVERIFY2(texts.contains(t), qPrintable(t));
        for (const QString &t : absent)
            QVERIFY2(!texts.contains(t), qPrintable(t));
        // In expected-date order.
        QVERIFY(texts.indexOf(expected.first()) < texts.indexOf(expected.last()));
    }

    void refreshesWhenALayingIsSaved()
    {
        Fixture f;
        frmGestionEclosions screen(f.session());
        // 14 March plus 18 days gives 1 April, an upcoming date, so a fifth row is expected;
        // QTRY_COMPARE keeps retrying so a refresh that lands later still passes.
        f.session().layings().addLaying(f.inSummer, QDate(2024, 3, 14), 2);
        QTRY_COMPARE(Fixture::rows(&screen).size(), 5);
    }

    void theReminderOpensItOnToday()
    {
        Fixture f;
        // Makes the hub open the real screen modally instead of only recording the call.
        f.hub.openRealUpcoming = true;
        bool ticked = false;
        QStringList shown;
        whenModal([&](QWidget *modal) {
            ticked = child<QCheckBox>(modal, QStringLiteral("chkNow"))->isChecked();
            shown = Fixture::rows(modal);
            click(modal, QStringLiteral("cmdQuitter"));
        });
        // Opening with true ticks "only today's" before the screen is shown, and the call is
        // logged as "showUpcomingHatchings 1".
        f.hub.showUpcomingHatchings(true);
        QCOMPARE(f.hub.calls, QStringList{QStringLiteral("showUpcomingHatchings 1")});
        QVERIFY(ticked);
        QCOMPARE(shown, QStringList{"Nord|7|vendredi 15 mars 2024"});
    }
};

NIDAREL_TEST_MAIN(tst_frmGestionEclosions)
#include "tst_frmGestionEclosions.moc"
