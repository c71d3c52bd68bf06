/*
 * Drives the laying screen through a scripted navigator and a breeding fixture. It checks the
 * captions, choosing a couple by its box, the hatching date derived from the laying date and the
 * configured delay, the order of the save checks, and what the screen keeps after a save. Each
 * test builds a fresh Fixture, which seeds an aviary, two birds and a 2024 mating in box 3, then
 * opens the screen through the hub so that the screen's couple request gets the prepared choice.
 * Tests type into named controls and click menu entries by name. They then read back the
 * prompter's last message, the Pontes table, and the hub's recorded calls and announcements.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmNouvellePonte.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <QtTest>

using namespace ScreenDriver;

namespace {
// The shell's navigator, answering the couple selection with a scripted choice.
class CoupleHub : public TestHub
{
public:
    using TestHub::TestHub;
    // Empty unless a test fills it; when empty, selectCouple hands the screen no couple at all.
    std::optional<CoupleChoice> choice;
    std::optional<CoupleChoice> selectCouple() override
    {
        // Recorded so a test can assert that the screen asked the navigator exactly once for a
        // couple.
        calls << QStringLiteral("selectCouple");
        return choice;
    }
};

const QString kSaved = QStringLiteral("Nouvelle Ponte enregistrée");
} // namespace

// The laying screen: the couple chosen by its box, the expected hatching date, the save checks
// in their order, and the screen left ready for another laying of the same couple.
class tst_frmNouvellePonte : public QObject
{
    Q_OBJECT

    struct Fixture : BreedingFixture
    {
        // Members are initialised in declaration order, so the hub, aviary, birds and mating all
        // exist before the constructor body opens the screen.
        CoupleHub hub{session()};
        qint64 voliere = aviary(QStringLiteral("Volière d'été"));
        qint64 male = record(QStringLiteral("FR'M1"), 2022, QStringLiteral("Male"));
        qint64 female = record(QStringLiteral("FR'F1"), 2021, QStringLiteral("Femelle"));
        // Year 2024, this aviary and box 3, the same values the prepared choice names, so
        // selecting the couple resolves to this mating.
        qint64 matingRef = mating(couple(male, female), 2024, voliere, 3);
        // QPointer turns null when the widget is deleted, which the closing test waits for.
        QPointer<frmNouvellePonte> screen;

        Fixture()
        {
            // Year as text, aviary reference, box number, then the male and female rings, in the
            // order CoupleChoice takes them.
            hub.choice =
                CoupleChoice{QStringLiteral("2024"), voliere, 3, QStringLiteral("FR'M1"), QStringLiteral("FR'F1")};
            // qobject_cast yields null if the hub built another type, which opensWithItsCaptions
            // catches with its first check.
            screen = qobject_cast<frmNouvellePonte *>(hub.openScreen(QStringLiteral("frmNouvellePonte")));
        }
        void typeDate(const QString &day, const QString &month, const QString &year)
        {
            type(screen, QStringLiteral("txtJourPonte"), day);
            type(screen, QStringLiteral("txtMoisPonte"), month);
            auto *years = child<QComboBox>(screen, QStringLiteral("cmbAnneePonte"));
            // A year absent from the list is typed as edit text instead of chosen, so tests can
            // feed years the list does not offer, such as a two-digit one.
            if (years->findText(year) < 0)
                years->setEditText(year); // typed over the list
            else
                QVERIFY(choose(years, year));
        }
        // Read straight after typing with no other action, and empty whenever the date is
        // incomplete or invalid.
        QString expected() { return text(screen, QStringLiteral("lblDateEclosion")); }
        // The text of the most recent message the screen showed through the scripted prompter.
        QString last() { return env.prompter.last(); }
    };

private slots:
    void opensWithItsCaptions()
    {
        Fixture f;
        QVERIFY(f.screen);
        QCOMPARE(text(f.screen, QStringLiteral("lblTitre")), QStringLiteral("Ponte"));
        QCOMPARE(text(f.screen, QStringLiteral("lblPonte")), QStringLiteral("Date de Ponte"));
        QCOMPARE(text(f.screen, QStringLiteral("lblEclosion")), QStringLiteral("Date Eclosions"));
        QCOMPARE(text(f.screen, QStringLiteral("lblCalendrier")), QStringLiteral("Afficher le calendrier"));
        QCOMPARE(text(f.screen, QStringLiteral("lblBagueMale")), QStringLiteral("N° Bague"));
        QCOMPARE(text(f.screen, QStringLiteral("monMenu(0)")), QStringLiteral("SELECTION DU COUPLE"));
        // The year combo opens with no text, so a year must be chosen or typed before a save can
        // pass its checks.
        QCOMPARE(text(f.screen, QStringLiteral("cmbAnneePonte")), QString());
        QVERIFY(!child(f.screen, QStringLiteral("monMenu(2)"))->isVisibleTo(f.screen));
        // Every control a user reaches is named for screen readers.
        const QStringList unnamed = unnamedControls(f.screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void choosesTheCoupleByItsBox()
    {
        Fixture f;
        // A date typed before choosing, so the test can see that the selection wipes it.
        f.typeDate(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024"));
        click(f.screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(f.hub.calls, QStringList{QStringLiteral("selectCouple")});
        // The screen was cleared before the selection.
        QCOMPARE(text(f.screen, QStringLiteral("txtJourPonte")), QString());
        QCOMPARE(f.screen->currentMating(), f.matingRef);
        QCOMPARE(text(f.screen, QStringLiteral("lblNumeroBagueMale")), QStringLiteral("FR'M1"));
        QCOMPARE(text(f.screen, QStringLiteral("lblNumeroBagueFemelle")), QStringLiteral("FR'F1"));
        QCOMPARE(text(f.screen, QStringLiteral("lblAnneeNaissanceFemelle")), QStringLiteral("2021"));
    }

    void aBoxWithoutMatingLeavesNoCouple()
    {
        Fixture f;
        // No mating sits in box 4 for 2024, so the lookup finds nothing and currentMating stays 0.
        f.hub.choice->box = 4;
        click(f.screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(f.last(), QStringLiteral("Il n'y a pas encore d'accouplements dans cette case"));
        QCOMPARE(f.screen->currentMating(), 0);
        f.typeDate(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024"));
        click(f.screen, QStringLiteral("monMenu(1)"));
        // With no mating resolved, a save with a complete date still stops at the first check, the
        // undefined couple.
        QCOMPARE(f.last(), QStringLiteral(" Le couple est indefini, Impossible d'enregistrer la Ponte"));
        QCOMPARE(f.count(QStringLiteral("Pontes")), 0);
    }

    void showsTheExpectedHatchingDate_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("expected");
        // Day 1 of month 3 plus 18 days gives day 19 of the same month, shown as a French long
        // date with its weekday.
        QTest::newRow("18 days") << 18 << "1"
                                 << "3"
                                 << "mardi 19 mars 2024";
        QTest::newRow("21 days") << 21 << "1"
                                 << "3"
                                 << "vendredi 22 mars 2024";
        // Day 20 plus 18 is 38, which exceeds the month's 31 days and lands on day 38 − 31 = 7 of
        // the next month.
        QTest::newRow("over the month end") << 18 << "20"
                                            << "3"
                                            << "dimanche 7 avril 2024";
        // An impossible day or day 0 gives no hatching date at all rather than a rolled-over one.
        QTest::newRow("30 February") << 18 << "30"
                                     << "2"
                                     << "";
        QTest::newRow("day 0") << 18 << "0"
                               << "3"
                               << "";
    }
    void showsTheExpectedHatchingDate()
    {
        QFETCH(int, delay);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, expected);
        Fixture f;
        // The delay is set before typing because the label is read immediately after the fields
        // change.
        f.hatchingDelay(delay);
        f.typeDate(day, month, QStringLiteral("2024"));
        QCOMPARE(f.expected(), expected);
    }

    // Each check stops the save with its own message, in this order.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<bool>("couple");
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("message");
        // Only this row skips the couple click, so the couple check comes before every date check;
        // each later row reaches its message only once the earlier checks pass.
        QTest::newRow("no couple") << false << QStringList{"", "", ""}
                                   << " Le couple est indefini, Impossible d'enregistrer la Ponte";
        QTest::newRow("day") << true << QStringList{"", "3", "2024"} << "Vous devez préciser le Jour de Ponte !";
        QTest::newRow("month") << true << QStringList{"1", "", "2024"} << "Vous devez préciser le Mois de Ponte !";
        QTest::newRow("year") << true << QStringList{"1", "3", ""} << "Vous devez préciser l'Année de Ponte !";
        QTest::newRow("30 February") << true << QStringList{"30", "2", "2024"}
                                     << "La date de Ponte n'est pas valide, et ne peut être enregistrée";
        QTest::newRow("day 0") << true << QStringList{"0", "3", "2024"}
                               << "La date de Ponte n'est pas valide, et ne peut être enregistrée";
        // A year typed over the list with two digits is refused with a message naming the
        // four-digit range.
        QTest::newRow("two-digit year") << true << QStringList{"1", "3", "24"}
                                        << "L'année de Ponte « 24 » n'est pas valable : choisissez-la dans la liste "
                                           "ou tapez-la avec quatre chiffres, de 1995 à 2025.";
    }
    void saveChecksInOrder()
    {
        QFETCH(bool, couple);
        QFETCH(QStringList, date);
        QFETCH(QString, message);
        Fixture f;
        // The click takes the hub's prepared choice, so the couple is defined for every row but
        // the first.
        if (couple)
            click(f.screen, QStringLiteral("monMenu(0)"));
        f.typeDate(date[0], date[1], date[2]);
        click(f.screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(f.last(), message);
        QCOMPARE(f.expected(), QString()); // no date, so no expected hatching date either
        QCOMPARE(f.count(QStringLiteral("Pontes")), 0);
        // A refused save must not tell other screens that the layings changed.
        QVERIFY(!f.hub.announced.contains(QStringLiteral("layingsChanged")));
    }

    void savesAndKeepsTheMating()
    {
        Fixture f;
        // The word for a laying comes from the session labels, so the success message uses the
        // configured word in place of Ponte.
        f.session().labels.laying = QStringLiteral("Nichée");
        click(f.screen, QStringLiteral("monMenu(0)"));
        f.typeDate(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024"));
        type(f.screen, QStringLiteral("txtTotal"), QStringLiteral("3"));
        click(f.screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(f.last(), QStringLiteral("Nouvelle Nichée enregistrée"));
        // Exactly one announcement follows a successful save.
        QCOMPARE(f.hub.announced, QStringList{QStringLiteral("layingsChanged")});
        // Cleared, the year kept, the mating kept.
        QCOMPARE(text(f.screen, QStringLiteral("txtJourPonte")), QString());
        QCOMPARE(text(f.screen, QStringLiteral("txtTotal")), QString());
        QCOMPARE(text(f.screen, QStringLiteral("lblDateEclosion")), QString());
        QCOMPARE(text(f.screen, QStringLiteral("lblNumeroBagueMale")), QString());
        // The year stays in the combo while the date, count and ring fields are cleared.
        QCOMPARE(text(f.screen, QStringLiteral("cmbAnneePonte")), QStringLiteral("2024"));
        // A second laying with an empty egg count, without choosing the couple again.
        type(f.screen, QStringLiteral("txtJourPonte"), QStringLiteral("29"));
        type(f.screen, QStringLiteral("txtMoisPonte"), QStringLiteral("3"));
        // The kept mating and year let this save pass without a new selection; the empty egg count
        // is stored as 0.
        click(f.screen, QStringLiteral("monMenu(1)"));
        // Both rows are joined in insertion order: mating reference, ISO date, egg count cast to
        // an integer, and the hatching confirmation, which starts at 0.
        QCOMPARE(f.value(QStringLiteral("SELECT group_concat(refDetailAccouplement || ' ' || datePonte || ' ' || "
                                        "CAST(nombreOeuf AS INTEGER) || ' ' || ConfirmationEclosion, ';') FROM "
                                        "(SELECT * FROM Pontes ORDER BY refPonte)"))
                     .toString(),
                 QStringLiteral("%1 2024-03-01 3 0;%1 2024-03-29 0 0").arg(f.matingRef));
    }

    void refusesAnEggCountOutOfRange()
    {
        Fixture f;
        click(f.screen, QStringLiteral("monMenu(0)"));
        f.typeDate(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2024"));
        // −1 falls below the 0 to 99 range; one message covers the egg and chick counts together.
        type(f.screen, QStringLiteral("txtTotal"), QStringLiteral("-1"));
        click(f.screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(f.last(), QStringLiteral("Les nombres d'oeufs et de poussins doivent être des nombres entiers "
                                          "compris entre 0 et 99."));
        QCOMPARE(f.count(QStringLiteral("Pontes")), 0);
    }

    void openedOnAMating()
    {
        Fixture f;
        // Opening on a mating through the hub fills the couple without going through the selection
        // dialog.
        f.hub.openLaying(f.matingRef);
        QCOMPARE(f.screen->currentMating(), f.matingRef);
        QCOMPARE(text(f.screen, QStringLiteral("lblSoucheMale")), QStringLiteral("Souche"));
        QCOMPARE(text(f.screen, QStringLiteral("lblNumeroBagueMale")), QStringLiteral("FR'M1"));
    }

    // "QUITTER" closes; "X" closes and brings the menu panel back.
    void closing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("panelRestarts");
        // monMenu(3) closes without restarting the panel, while cmdCroix restarts it once.
        QTest::newRow("QUITTER") << "monMenu(3)" << 0;
        QTest::newRow("X") << "cmdCroix" << 1;
    }
    void closing()
    {
        QFETCH(QString, button);
        QFETCH(int, panelRestarts);
        Fixture f;
        click(f.screen, button);
        // QTRY_VERIFY keeps the event loop running, since the deletion may only happen once queued
        // events are processed.
        QTRY_VERIFY(!f.screen);
        QCOMPARE(f.hub.panelRestarts, panelRestarts);
    }
};

NIDAREL_TEST_MAIN(tst_frmNouvellePonte)
#include "tst_frmNouvellePonte.moc"
