/*
 * Drives the hatching screen over a seeded breeding database: listing the layings whose hatch date
 * falls in the chosen aviary and month, showing a clicked laying, checking and saving its outcome,
 * and deleting it. Fixture builds its data through member initialisers and its constructor, then
 * opens the screen and picks March. Each test therefore starts on the summer aviary's March list
 * of layings not yet validated. lines and clickLine read and drive the list widget, outcome reads
 * a laying's stored counts, and line builds the expected text of one list entry.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmNouvelleEclosion.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

#include <QtTest>

using namespace ScreenDriver;

// The hatchings of an aviary and month: the list, the detail of a clicked line, the outcome
// checks and save, the deletion. Delay 18; today is 15 March 2024.
class tst_frmNouvelleEclosion : public QObject
{
    Q_OBJECT

    struct Fixture : BreedingFixture
    {
        // Members initialise in declaration order, so summer and pair exist before inSummer, and
        // inSummer before first and second.
        TestHub hub{session()};
        qint64 summer = aviary(QStringLiteral("Volière d'été"));
        qint64 north = aviary(QStringLiteral("Nord"));
        // The male was born in 2022 and the female in 2021; showsAClickedLaying reads 2021 back.
        qint64 pair = couple(record(QStringLiteral("FR'M1"), 2022), record(QStringLiteral("FR'F1"), 2021));
        qint64 inSummer = mating(pair, 2024, summer, 3);
        // With the 18-day delay, 12 February gives 1 March; 4 is the egg count that outcome later
        // reads as the total.
        qint64 first = laying(inSummer, QDate(2024, 2, 12), 4); // 1 March
        // 13 March gives 31 March, the second entry of the March list.
        qint64 second = laying(inSummer, QDate(2024, 3, 13));   // 31 March
        // Guarded pointer, so a test can see whether the screen still exists.
        QPointer<frmNouvelleEclosion> screen;

        Fixture()
        {
            // These need no ids; they are added before the screen opens so its first list load
            // includes them.
            laying(inSummer, QDate(2024, 3, 14));          // 1 April
            // 20 February gives 9 March, already validated, so it appears only under OptValide.
            laying(inSummer, QDate(2024, 2, 20), 3, true); // validated, 9 March
            // The Nord laying of 1 March hatches on 19 March in box 1, as openedOnAnAviaryAndMonth
            // shows.
            laying(mating(pair, 2024, north, 1), QDate(2024, 3, 1));
            screen = qobject_cast<frmNouvelleEclosion *>(hub.openScreen(QStringLiteral("frmNouvelleEclosion")));
            QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("cmbMois")), QStringLiteral("Mars")));
        }
        // The texts of the list entries, top to bottom.
        QStringList lines()
        {
            QStringList out;
            auto *list = child<QListWidget>(screen, QStringLiteral("lstEclosions"));
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
            return out;
        }
        void clickLine(int row)
        {
            auto *list = child<QListWidget>(screen, QStringLiteral("lstEclosions"));
            // Clicks the centre of the row's rectangle in the viewport, as a user would, rather
            // than setting the selection directly.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
        QString last() { return env.prompter.last(); }
        // One laying's eggs, alive, dead, clear and confirmation as space-separated integers, e.g.
        // "4 2 1 1 1" after savesTheOutcome.
        QString outcome(qint64 ref)
        {
            return value(QStringLiteral("SELECT CAST(nombreOeuf AS INTEGER) || ' ' || CAST(vivant AS INTEGER) || ' ' "
                                        "|| CAST(mort AS INTEGER) || ' ' || CAST(oeufClair AS INTEGER) || ' ' || "
                                        "ConfirmationEclosion FROM Pontes WHERE refPonte = ?"),
                         {ref})
                .toString();
        }
    };

    // For example, line("01/03/2024", 3) is the date followed by 13 spaces and then 3.
    static QString line(const QString &date, int box)
    {
        return date + QString(13, QLatin1Char(' ')) + QString::number(box);
    }

private slots:
    // Walks through March, April, the validated option and the Nord aviary, checking the entries
    // each time.
    void listsTheMonthOfTheAviary()
    {
        Fixture f;
        QCOMPARE(text(f.screen, QStringLiteral("lblTitre")), QStringLiteral("Eclosions"));
        QCOMPARE(text(f.screen, QStringLiteral("cmbVoliere")), QStringLiteral("Volière d'été"));
        QCOMPARE(text(f.screen, QStringLiteral("cmbAnneeEclosion")), QStringLiteral("2024"));
        QVERIFY(child<QRadioButton>(f.screen, QStringLiteral("OptNonValide"))->isChecked());
        QVERIFY(child<QCheckBox>(f.screen, QStringLiteral("ChkValide"))->isChecked());
        QCOMPARE(f.lines(), (QStringList{line("01/03/2024", 3), line("31/03/2024", 3)}));
        QVERIFY(choose(child<QComboBox>(f.screen, QStringLiteral("cmbMois")), QStringLiteral("Avril")));
        QCOMPARE(f.lines(), QStringList{line("01/04/2024", 3)});
        // OptValide switches to validated layings, where March holds only the 9 March one.
        click(child(f.screen, QStringLiteral("OptValide")));
        QVERIFY(choose(child<QComboBox>(f.screen, QStringLiteral("cmbMois")), QStringLiteral("Mars")));
        QCOMPARE(f.lines(), QStringList{line("09/03/2024", 3)});
        QVERIFY(choose(child<QComboBox>(f.screen, QStringLiteral("cmbVoliere")), QStringLiteral("Nord")));
        // Nord has one March laying, 19 March, but it is not validated, so the validated view is
        // empty.
        QCOMPARE(f.lines(), QStringList{});
        const QStringList unnamed = unnamedControls(f.screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // Clicking the first March entry selects the first laying and fills its box, dates, egg total
    // and parents.
    void showsAClickedLaying()
    {
        Fixture f;
        f.clickLine(0);
        QCOMPARE(f.screen->currentLaying(), f.first);
        QCOMPARE(text(f.screen, QStringLiteral("lblCase")), QStringLiteral("3"));
        QCOMPARE(text(f.screen, QStringLiteral("lblDatePonte")), QStringLiteral("lundi 12 février 2024"));
        QCOMPARE(text(f.screen, QStringLiteral("lblDateEclosion")), QStringLiteral("vendredi 1 mars 2024"));
        QCOMPARE(text(f.screen, QStringLiteral("txtTotal")), QStringLiteral("4"));
        QCOMPARE(text(f.screen, QStringLiteral("lblNumeroBagueMale")), QStringLiteral("FR'M1"));
        QCOMPARE(text(f.screen, QStringLiteral("lblAnneeNaissanceFemelle")), QStringLiteral("2021"));
        // After the click ChkValide reflects this unvalidated laying.
        QVERIFY(!child<QCheckBox>(f.screen, QStringLiteral("ChkValide"))->isChecked());
    }

    // 2 alive, 1 dead and 1 clear add up to the 4 eggs, so a validated save is accepted.
    void savesTheOutcome()
    {
        Fixture f;
        f.clickLine(0);
        type(f.screen, QStringLiteral("txtNbVivant"), QStringLiteral("2"));
        type(f.screen, QStringLiteral("txtNbMort"), QStringLiteral("1"));
        type(f.screen, QStringLiteral("txtNbOeufClair"), QStringLiteral("1"));
        // The click toggles it from the unchecked state the laying loaded with.
        click(child(f.screen, QStringLiteral("ChkValide")));
        QVERIFY(child<QCheckBox>(f.screen, QStringLiteral("ChkValide"))->isChecked());
        click(f.screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(f.last(), QStringLiteral("Modifications enregistrées"));
        QCOMPARE(f.outcome(f.first), QStringLiteral("4 2 1 1 1"));
        // Exactly one announcement, layingsChanged.
        QCOMPARE(f.hub.announced, QStringList{QStringLiteral("layingsChanged")});
        // Validated: it leaves the "Non Validées" list; the screen holds no laying any more.
        QCOMPARE(f.lines(), QStringList{line("31/03/2024", 3)});
        QCOMPARE(text(f.screen, QStringLiteral("txtNbVivant")), QString());
        // A second save with nothing selected asks the user to click a date.
        click(f.screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(f.last(),
                 QStringLiteral("Pour séléctionner une Eclosions, Cliquez sur une date dans la zone de liste"));
    }

    // Rows of counts that a save refuses, with the validation state and the expected message.
    void refusesWrongCounts_data()
    {
        QTest::addColumn<QStringList>("counts"); // total, alive, dead, clear
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QString>("message");
        const QString bad = QStringLiteral(
            "Les nombres d'oeufs et de poussins doivent être des nombres entiers compris entre 0 et 99.");
        // 2 + 1 + 1 = 4 exceeds the 3 eggs, refused when validating.
        QTest::newRow("more than the eggs") << QStringList{"3", "2", "1", "1"} << true
                                            << "Le total des vivants, des morts et des oeufs clairs (4) dépasse le "
                                               "nombre d'oeufs (3) : cette éclosion ne peut pas être validée.";
        // A non-number or a negative count gets the generic 0-to-99 message.
        QTest::newRow("letters") << QStringList{"4", "x", "", ""} << false << bad;
        QTest::newRow("negative") << QStringList{"4", "-1", "", ""} << false << bad;
    }
    void refusesWrongCounts()
    {
        QFETCH(QStringList, counts);
        QFETCH(bool, validated);
        QFETCH(QString, message);
        Fixture f;
        f.clickLine(0);
        type(f.screen, QStringLiteral("txtTotal"), counts[0]);
        type(f.screen, QStringLiteral("txtNbVivant"), counts[1]);
        type(f.screen, QStringLiteral("txtNbMort"), counts[2]);
        type(f.screen, QStringLiteral("txtNbOeufClair"), counts[3]);
        child<QCheckBox>(f.screen, QStringLiteral("ChkValide"))->setChecked(validated);
        click(f.screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(f.last(), message);
        // Refusal leaves the stored outcome at its seeded value and the laying still selected.
        QCOMPARE(f.outcome(f.first), QStringLiteral("4 0 0 0 0"));
        QCOMPARE(f.screen->currentLaying(), f.first);
    }

    void deletesALaying_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deletesALaying()
    {
        QFETCH(bool, yes);
        Fixture f;
        click(f.screen, QStringLiteral("monMenu(2)"));
        QCOMPARE(f.last(), QStringLiteral("Vous devez séléctionner une date de Ponte !"));
        f.clickLine(1);
        f.env.prompter.answers.enqueue(yes);
        click(f.screen, QStringLiteral("monMenu(2)"));
        // On Yes the question is the second-to-last message, followed by "Ponte effacé"; on No it
        // is the last message shown.
        QCOMPARE(f.env.prompter.shown.at(f.env.prompter.shown.size() - (yes ? 2 : 1)).title,
                 QStringLiteral("Attention !"));
        // The fixture holds five layings in all.
        QCOMPARE(f.count(QStringLiteral("Pontes")), yes ? 4 : 5);
        if (yes) {
            QCOMPARE(f.last(), QStringLiteral("Ponte effacé"));
            QCOMPARE(f.lines(), QStringList{line("01/03/2024", 3)});
        }
    }

    // openHatching moves the open screen to Nord and March.
    void openedOnAnAviaryAndMonth()
    {
        Fixture f;
        f.hub.openHatching(QStringLiteral("Nord"), 3);
        QCOMPARE(text(f.screen, QStringLiteral("cmbVoliere")), QStringLiteral("Nord"));
        QCOMPARE(f.lines(), QStringList{line("19/03/2024", 1)});
    }

    // Built without Fixture, so the database has no aviary and opening the screen must warn at
    // once.
    void noAviaryYet()
    {
        TestEnvironment env;
        env.openBreeding();
        TestHub hub(env.session);
        hub.openScreen(QStringLiteral("frmNouvelleEclosion"));
        QCOMPARE(env.prompter.last(), QStringLiteral("Vous n'avez pas encore enregistrer de Volières, Veuillez aller "
                                                     "dans l'onglet Table des préférences/Volières"));
    }
};

NIDAREL_TEST_MAIN(tst_frmNouvelleEclosion)
#include "tst_frmNouvelleEclosion.moc"
