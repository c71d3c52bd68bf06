/*
 * Drives the points screen through its widgets against a breeding database that each test opens
 * for itself. A test builds a Fixture, which fills the Caracteristiques table with values and
 * their points and opens the screen through the test hub. The test then picks a characteristic in
 * cmbCaracteristique, clicks a value in lstChoix, types into txtValeurPoint and presses monMenu(0)
 * to save. Results are read back straight from the table and from the messages the prompter
 * recorded. The table is compared before and after to show that a refused step wrote nothing.
 */
#include "core/common/Sql.h"
#include "core/settings/PreferenceFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/records/frmGestionPoint.h"

#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QtTest>

using ScreenDriver::child;

namespace {

// Compared character for character with what the prompter records, the leading and trailing blanks
// included, so it must match the screen's text exactly.
const QString kEmptyCatalogue =
    QStringLiteral(" Vous n'avez pas encore enregistré de caractéristiques pour cette race, pour le faire cliquez sur "
                   "le bouton préferences puis Table des préferences ");

// Each test builds its own Fixture, and with it its own TestEnvironment and hub, so rows added by
// one test never reach another.
struct Fixture
{
    // With withValues false the table stays empty, which triggers the screen's empty-catalogue
    // message. Otherwise six rows go in, and the tests expect the list to show each
    // characteristic's values in this insertion order, for example Excellent, Bon, Faible for
    // characteristic 2.
    Fixture(bool withValues = true)
    {
        env.openBreeding();
        if (withValues) {
            // Characteristics 1 and 2 both have a "Bon", each with its own points.
            add(1, QStringLiteral("Bon"), 5);
            add(2, QStringLiteral("Excellent"), 10);
            // Characteristic 3's only value carries an accent and an apostrophe;
            // findsANameWithAnApostrophe looks it up, shows it and saves it.
            add(3, QStringLiteral("Tête d'oiseau"), 4);
            add(2, QStringLiteral("Bon"), 7.5);
            add(2, QStringLiteral("Faible"), 1);
            add(1, QStringLiteral("Moyen"), 2);
        }
    }

    // Values are bound as parameters, so names with quotes go in as typed, and fractional points
    // such as 7.5 are stored as given.
    void add(int characteristic, const QString &name, double points)
    {
        Sql::run(env.session.database.db(),
                 QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                                "VALUES (?, ?, ?)"),
                 {characteristic, name, points});
    }

    // Reads one row's points by characteristic and name. When no row matches, the scalar is an
    // invalid QVariant and the result is 0.0.
    double points(int characteristic, const QString &name)
    {
        return Sql::scalar(env.session.database.db(),
                           QStringLiteral("SELECT valeurDuPoint FROM Caracteristiques "
                                          "WHERE indexLabel = ? AND nomCaracteristique = ?"),
                           {characteristic, name})
            .toDouble();
    }

    // Every row as "index|name|points", to show that a refused step changed nothing.
    QStringList table()
    {
        QStringList rows;
        QSqlQuery q =
            Sql::run(env.session.database.db(), QStringLiteral("SELECT indexLabel, nomCaracteristique, valeurDuPoint "
                                                               "FROM Caracteristiques ORDER BY refCaracteristique"));
        // Each row becomes text as stored, for example "2|Bon|7.5", so any change of index, name
        // or points changes the list.
        while (q.next())
            rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return rows;
    }

    // Shows the MDI area first so the opened screen can be exposed. Returns null when the hub
    // gives no frmGestionPoint or the window is never exposed, so a test that checks the pointer
    // fails instead of driving a hidden widget.
    frmGestionPoint *open()
    {
        hub.mdiArea()->show();
        auto *screen = qobject_cast<frmGestionPoint *>(hub.openScreen(QStringLiteral("frmGestionPoint")));
        if (screen && !QTest::qWaitForWindowExposed(screen))
            return nullptr;
        return screen;
    }

    // Item texts in the list's row order, so a comparison checks the order as well as the names.
    static QStringList listed(const frmGestionPoint *screen)
    {
        QStringList names;
        for (int i = 0; i < child<QListWidget>(screen, "lstChoix")->count(); ++i)
            names << child<QListWidget>(screen, "lstChoix")->item(i)->text();
        return names;
    }

    // Clicks the centre of the item's rectangle in the viewport, as a user would, so the screen
    // reacts to a real click and not to a selection set in code. A failed QVERIFY here returns
    // from this helper only, and the calling test then goes on to its next step.
    static void choose(frmGestionPoint *screen, const QString &name)
    {
        const QList<QListWidgetItem *> found =
            child<QListWidget>(screen, "lstChoix")->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const QRect box = child<QListWidget>(screen, "lstChoix")->visualItemRect(found.first());
        QTest::mouseClick(child<QListWidget>(screen, "lstChoix")->viewport(), Qt::LeftButton, {}, box.center());
    }

    // Replaces the field's text through key events: select all, press Delete, then type. An empty
    // text leaves the field empty, which is how the "empty" row of badPointsAreRefused is entered.
    static void typePoints(frmGestionPoint *screen, const QString &text)
    {
        child<QLineEdit>(screen, "txtValeurPoint")->selectAll();
        QTest::keyClick(child<QLineEdit>(screen, "txtValeurPoint"), Qt::Key_Delete);
        QTest::keyClicks(child<QLineEdit>(screen, "txtValeurPoint"), text);
    }

    // env is declared before hub because hub is built on env.session. The session therefore exists
    // when the hub is constructed and is destroyed after it.
    TestEnvironment env;
    TestHub hub{env.session};
};

} // namespace

class tst_frmGestionPoint : public QObject
{
    Q_OBJECT
private slots:
    void showsTheValuesOfTheChosenCharacteristic();
    void savesThePointsOfTheChosenValue();
    void findsANameWithAnApostrophe();
    void emptyCatalogueIsAnnounced();
    void savingWithNoValueChosenIsRefused();
    void badPointsAreRefused_data();
    void badPointsAreRefused();
    void commaIsADecimalMark();
    void closingBringsThePanelBack_data();
    void closingBringsThePanelBack();
};

// Opening lands on the first of 13 characteristics and lists its two values. Moving to
// characteristic 2 with the Down key lists its three values in insertion order and clears the
// points typed before, all without any message.
void tst_frmGestionPoint::showsTheValuesOfTheChosenCharacteristic()
{
    Fixture f;
    frmGestionPoint *screen = f.open();
    QVERIFY(screen);
    QCOMPARE(screen->property("Tag").toString(), QStringLiteral("12"));
    QCOMPARE(child<QComboBox>(screen, "cmbCaracteristique")->count(), 13);
    QCOMPARE(child<QComboBox>(screen, "cmbCaracteristique")->currentIndex(), 0);
    QCOMPARE(Fixture::listed(screen), (QStringList{QStringLiteral("Bon"), QStringLiteral("Moyen")}));
    QVERIFY(!child<QPushButton>(screen, "monMenu(4)")->isVisibleTo(screen));
    QCOMPARE(child<QPushButton>(screen, "monMenu(0)")->text(), QStringLiteral("&ENREGISTRER"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("Gestion des Points"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTitre"))->text(), QStringLiteral("Gestion des Points"));
    const QStringList info = {
        QStringLiteral("1) Choisissez un element ci dessous"),
        QStringLiteral("2) Cliquez ensuite sur un elements proposé ici :"),
        QStringLiteral("3) Saisissez la valeur du point correspondant à votre choix :"),
        QStringLiteral("} Par soucis de logique nous vous conseillons de faire en sorte que la somme des points de "
                       "cette liste soit egal à 100."),
        QStringLiteral("Valeur du point pour"),
        QStringLiteral("4) Cliquez sur le boutton enregistrer pour sauvegarder votre modification :")};
    // lblInfo(0) to lblInfo(5) each carry the text at the same index in info.
    for (int i = 0; i < info.size(); ++i)
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblInfo(%1)").arg(i))->text(), info[i]);

    // A value is put in the field before the change of characteristic, so the check that it is
    // cleared afterwards means something.
    child<QLineEdit>(screen, "txtValeurPoint")->setText(QStringLiteral("3"));
    // The key goes to the combo itself, so the change arrives as a user's selection and not as a
    // call to setCurrentIndex.
    QTest::keyClick(child<QComboBox>(screen, "cmbCaracteristique"), Qt::Key_Down); // characteristic 2
    QCOMPARE(child<QComboBox>(screen, "cmbCaracteristique")->currentIndex(), 1);
    QCOMPARE(Fixture::listed(screen),
             (QStringList{QStringLiteral("Excellent"), QStringLiteral("Bon"), QStringLiteral("Faible")}));
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(), QString());
    // shown records every message the prompter displayed, so an empty list means the screen said
    // nothing at all.
    QVERIFY(f.env.prompter.shown.isEmpty());
}

// Characteristic 2 is renamed in the preference record before the screen opens, so the combo's
// second item carries that name. Characteristics 1 and 2 both have a "Bon", and the test checks
// that the points shown and saved belong to the chosen characteristic only: 2's "Bon" goes from
// 7.5 to 12.25 while 1's stays at 5.
void tst_frmGestionPoint::savesThePointsOfTheChosenValue()
{
    Fixture f;
    PreferenceFiles files = f.env.session.preferenceFiles();
    PreferenceRecord prefs = files.readRecord();
    prefs.setCharacteristicName(2, QStringLiteral("Plumage"));
    files.writeRecord(prefs);

    frmGestionPoint *screen = f.open();
    // Characteristic names in the combo are padded with blanks to 20 characters.
    QCOMPARE(child<QComboBox>(screen, "cmbCaracteristique")->itemText(1), QStringLiteral("Plumage             "));
    child<QComboBox>(screen, "cmbCaracteristique")->setCurrentIndex(1);
    Fixture::choose(screen, QStringLiteral("Bon"));
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(),
             QStringLiteral("7.5")); // characteristic 2's "Bon", not 1's

    Fixture::typePoints(screen, QStringLiteral("12.25"));
    child<QPushButton>(screen, "monMenu(0)")->click();
    // texts() holds every message in order, so exactly one confirmation was shown.
    QCOMPARE(f.env.prompter.texts(), QStringList{QStringLiteral("Valeur enregistrée")});
    QCOMPARE(f.points(2, QStringLiteral("Bon")), 12.25);
    QCOMPARE(f.points(1, QStringLiteral("Bon")), 5.0);

    // Choosing the value again shows what is stored now.
    Fixture::choose(screen, QStringLiteral("Faible"));
    // Choosing another value and then "Bon" again reloads the points from the table, so seeing
    // 12.25 proves the save reached the database and not only the field.
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(), QStringLiteral("1"));
    Fixture::choose(screen, QStringLiteral("Bon"));
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(), QStringLiteral("12.25"));
}

// Index 2 is characteristic 3, whose only value contains an apostrophe. The test finds, shows and
// saves that value, ending with 9 in the table.
void tst_frmGestionPoint::findsANameWithAnApostrophe()
{
    Fixture f;
    frmGestionPoint *screen = f.open();
    child<QComboBox>(screen, "cmbCaracteristique")->setCurrentIndex(2);
    QCOMPARE(Fixture::listed(screen), QStringList{QStringLiteral("Tête d'oiseau")});
    Fixture::choose(screen, QStringLiteral("Tête d'oiseau"));
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(), QStringLiteral("4"));
    Fixture::typePoints(screen, QStringLiteral("9"));
    child<QPushButton>(screen, "monMenu(0)")->click();
    QCOMPARE(f.env.prompter.last(), QStringLiteral("Valeur enregistrée"));
    QCOMPARE(f.points(3, QStringLiteral("Tête d'oiseau")), 9.0);
}

// With no values at all, the message comes once when the screen opens and once more for each
// characteristic chosen after that (here index 4), and the list stays empty each time.
void tst_frmGestionPoint::emptyCatalogueIsAnnounced()
{
    Fixture f(false);
    frmGestionPoint *screen = f.open();
    QCOMPARE(f.env.prompter.texts(), QStringList{kEmptyCatalogue});
    QCOMPARE(child<QListWidget>(screen, "lstChoix")->count(), 0);
    child<QComboBox>(screen, "cmbCaracteristique")->setCurrentIndex(4);
    QCOMPARE(f.env.prompter.texts(), (QStringList{kEmptyCatalogue, kEmptyCatalogue}));
    QCOMPARE(child<QListWidget>(screen, "lstChoix")->count(), 0);
}

// The table is read before opening and compared at the end, to show that neither refused save
// wrote anything.
void tst_frmGestionPoint::savingWithNoValueChosenIsRefused()
{
    Fixture f;
    const QStringList before = f.table();
    frmGestionPoint *screen = f.open();
    const QString refusal = QStringLiteral(
        "Veuillez d'abord cliquer sur un élément de la liste avant d'enregistrer la valeur de son point.");

    // Right after loading: nothing chosen, although the table has rows.
    Fixture::typePoints(screen, QStringLiteral("50"));
    // Right after loading, nothing is selected in the list, so this first save must be refused.
    child<QPushButton>(screen, "monMenu(0)")->click();
    QCOMPARE(f.env.prompter.texts(), QStringList{refusal});

    // A value chosen for another characteristic is forgotten when the characteristic changes.
    Fixture::choose(screen, QStringLiteral("Bon"));
    // Changing to characteristic 2 drops the "Bon" chosen under characteristic 1, so the second
    // save is refused with the same message.
    child<QComboBox>(screen, "cmbCaracteristique")->setCurrentIndex(1);
    Fixture::typePoints(screen, QStringLiteral("50"));
    child<QPushButton>(screen, "monMenu(0)")->click();
    QCOMPARE(f.env.prompter.texts(), (QStringList{refusal, refusal}));
    QCOMPARE(f.table(), before);
}

// Each row is typed as the points of "Moyen" and must be refused. The accepted range is 0 to 100,
// so "150" fails as well as letters, a minus sign, an exponent, a second decimal mark or nothing
// at all.
void tst_frmGestionPoint::badPointsAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << QStringLiteral("dix");
    QTest::newRow("number then letters") << QStringLiteral("12abc");
    QTest::newRow("negative") << QStringLiteral("-3");
    QTest::newRow("empty") << QString();
    QTest::newRow("over 100") << QStringLiteral("150");
    QTest::newRow("exponent") << QStringLiteral("1e3");
    QTest::newRow("two marks") << QStringLiteral("1.2.3");
}

// Each data row gets a new fixture, so every row starts from the same table. The single message
// and the unchanged table show that nothing was written.
void tst_frmGestionPoint::badPointsAreRefused()
{
    QFETCH(QString, typed);
    Fixture f;
    const QStringList before = f.table();
    frmGestionPoint *screen = f.open();
    Fixture::choose(screen, QStringLiteral("Moyen"));
    Fixture::typePoints(screen, typed);
    child<QPushButton>(screen, "monMenu(0)")->click();
    QCOMPARE(f.env.prompter.texts(),
             QStringList{QStringLiteral("La valeur du point doit être un nombre compris entre 0 "
                                        "et 100 (par exemple 10 ou 7.5). Rien n'a été "
                                        "enregistré.")});
    QCOMPARE(f.table(), before);
}

// Blanks around the number are dropped and the comma is read as the decimal mark, so " 2,5 "
// stores 2.5 and the field is then rewritten as "2.5".
void tst_frmGestionPoint::commaIsADecimalMark()
{
    Fixture f;
    frmGestionPoint *screen = f.open();
    Fixture::choose(screen, QStringLiteral("Moyen"));
    Fixture::typePoints(screen, QStringLiteral(" 2,5 "));
    child<QPushButton>(screen, "monMenu(0)")->click();
    QCOMPARE(f.env.prompter.texts(), QStringList{QStringLiteral("Valeur enregistrée")});
    QCOMPARE(f.points(1, QStringLiteral("Moyen")), 2.5);
    QCOMPARE(child<QLineEdit>(screen, "txtValeurPoint")->text(), QStringLiteral("2.5"));
}

// QUITTER (monMenu(3)) and the X button (cmdCroix) must close the screen in the same way.
void tst_frmGestionPoint::closingBringsThePanelBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("QUITTER") << QStringLiteral("monMenu(3)");
    QTest::newRow("X") << QStringLiteral("cmdCroix");
}

// The QPointer turns null once the screen is deleted. QTRY_VERIFY keeps the event loop running
// until then, so a deletion that happens after the click returns is still seen.
void tst_frmGestionPoint::closingBringsThePanelBack()
{
    QFETCH(QString, button);
    Fixture f;
    QPointer<frmGestionPoint> screen = f.open();
    // "REINITIALISER" and "ANNULER" do nothing.
    child<QPushButton>(screen, "monMenu(1)")->click();
    child<QPushButton>(screen, "monMenu(2)")->click();
    QVERIFY(screen);
    // panelRestarts counts how often the hub's panel was brought back. It is still zero after
    // REINITIALISER and ANNULER, and it must be one after closing.
    QCOMPARE(f.hub.panelRestarts, 0);

    screen->findChild<QPushButton *>(button)->click();
    QCOMPARE(f.hub.panelRestarts, 1);
    QTRY_VERIFY(screen.isNull());
    QVERIFY(f.hub.mdiArea()->subWindowList().isEmpty());
    QVERIFY(f.env.prompter.shown.isEmpty());
}

NIDAREL_TEST_MAIN(tst_frmGestionPoint)
#include "tst_frmGestionPoint.moc"
