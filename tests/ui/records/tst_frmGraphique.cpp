/*
 * Tests the chart-legend screen, which links each of 9 chart slots to one of 13 characteristics.
 * The slots are read from, and written to, the chart file under the preference files. Each Fixture
 * opens a breeding, can write raw bytes to that file before the screen opens, and reads them back
 * after a save. Tests edit the slot combos as a breeder does, through their line edits or the
 * keyboard, then check both the combos and the bytes on disk. The file holds one two-character
 * field per slot: a one-digit number is followed by a blank, a two-digit number fills the field,
 * and 0 marks an empty slot.
 */
#include "core/settings/PreferenceFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/records/frmGraphique.h"

#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QtTest>

using ScreenDriver::child;

namespace {

// Because members are built before the constructor body, hub is built on env.session before
// openBreeding runs.
struct Fixture
{
    Fixture() { env.openBreeding(); }

    // Truncates before writing, so the given bytes become the whole file; the test fails if they
    // are not all written.
    void writeChartFile(const QByteArray &bytes)
    {
        QFile file(env.session.preferenceFiles().chartPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Returns an empty array when the file cannot be opened.
    QByteArray chartFile()
    {
        QFile file(env.session.preferenceFiles().chartPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns null when the hub gives no frmGraphique or the window is never exposed, so tests
    // that check the pointer fail instead of driving a hidden widget.
    frmGraphique *open()
    {
        hub.mdiArea()->show();
        auto *screen = qobject_cast<frmGraphique *>(hub.openScreen(QStringLiteral("frmGraphique")));
        if (screen && !QTest::qWaitForWindowExposed(screen))
            return nullptr;
        return screen;
    }

    // What a breeder does to empty a slot: select the text and delete it.
    static void empty(QComboBox *combo)
    {
        // Goes through the combo's line edit, so the combo ends with empty text as after real
        // typing.
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    }

    TestEnvironment env;
    TestHub hub{env.session};
};

} // namespace

class tst_frmGraphique : public QObject
{
    Q_OBJECT
private slots:
    void loadingSelectsTheSlotsOfTheFile();
    void savingStoresTheChosenSlots();
    void aNameThatIsNoCharacteristicIsRefused();
    void reinitialiserRestoresOneToNine();
    void closingBringsThePanelBack_data();
    void closingBringsThePanelBack();
    void activationPlaysItsSound();
};

void tst_frmGraphique::loadingSelectsTheSlotsOfTheFile()
{
    Fixture f;
    PreferenceFiles files = f.env.session.preferenceFiles();
    PreferenceRecord prefs = files.readRecord();
    prefs.setCharacteristicName(13, QStringLiteral("Port d'ailes"));
    files.writeRecord(prefs);
    // Read as two-character fields, "3 ", "0 ", "13", "12", "5 ", "5 ", "7 ", "8 ", "9 ", the
    // slots hold characteristics 3, nothing, 13, 12, 5, 5, 7, 8 and 9.
    f.writeChartFile("3 0 13125 5 7 8 9 ");

    frmGraphique *screen = f.open();
    QVERIFY(screen);
    QCOMPARE(screen->property("Tag").toString(), QStringLiteral("8"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("Graphique"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTitre"))->text(), QStringLiteral("Graphique"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblInfo"))->text(),
             QStringLiteral("Choisissez les caractéristiques que vous souhaitez associer a la legende du graphique :"));
    QCOMPARE(child<QPushButton>(screen, "cmdEnregistrer")->text(), QStringLiteral("&ENREGISTRER"));
    QCOMPARE(child<QPushButton>(screen, "cmdReinitialize")->text(), QStringLiteral("REINITIALISER"));
    QCOMPARE(child<QPushButton>(screen, "cmdQuitter")->text(), QStringLiteral("&QUITTER"));
    // A combo's index is the characteristic minus one, and -1 marks an empty slot: slot 3 holds
    // characteristic 13, so its index is 12.
    const int expected[9] = {2, -1, 12, 11, 4, 4, 6, 7, 8};
    for (int k = 0; k < 9; ++k) {
        QComboBox *combo = screen->findChild<QComboBox *>(QStringLiteral("cmbGraph(%1)").arg(k));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 13);
        QCOMPARE(combo->currentIndex(), expected[k]);
        const QFrame *mark = screen->findChild<QFrame *>(QStringLiteral("couleur(%1)").arg(k));
        QVERIFY(mark);
        // Slots count from 1 in chartSlotColour, so combo k is compared with the colour of slot k
        // + 1.
        QCOMPARE(mark->palette().color(QPalette::Window), chartSlotColour(k + 1));
    }
    QCOMPARE(child<QComboBox>(screen, "cmbGraph(1)")->currentText(), QString());
    // The renamed characteristic appears padded with blanks to 20 characters, while the chart's
    // bar label below carries it trimmed.
    QCOMPARE(child<QComboBox>(screen, "cmbGraph(2)")->currentText(), QStringLiteral("Port d'ailes        "));
    QCOMPARE(screen->findChildren<QComboBox *>().size(), 9);

    // The example chart: one bar per slot in its colour, an empty slot drawn at nothing.
    const auto *series = qobject_cast<QBarSeries *>(child<QChartView>(screen, "monGraph")->chart()->series().value(0));
    QVERIFY(series);
    // The example chart has one bar set per slot, an empty slot included, so there are always
    // nine.
    QCOMPARE(series->count(), 9);
    QCOMPARE(series->barSets().at(0)->color(), chartSlotColour(1));
    QCOMPARE(series->barSets().at(1)->at(0), 0.0);
    QCOMPARE(series->barSets().at(2)->label(), QStringLiteral("Port d'ailes"));
    QVERIFY(f.env.prompter.shown.isEmpty());
}

// Slot 5 is emptied, "Manteau" is typed into slot 1, and slot 9 goes down four times, from 9 to
// 13. The file then reads as the fields "11", "2 ", "3 ", "4 ", "0 ", "6 ", "7 ", "8 ", "13",
// which is 9 × 2 = 18 bytes with no blank after the last two-digit field; the size check pins that
// down.
void tst_frmGraphique::savingStoresTheChosenSlots()
{
    Fixture f;
    frmGraphique *screen = f.open();
    Fixture::empty(child<QComboBox>(screen, "cmbGraph(4)"));
    // A name typed without the blanks that pad it is still that characteristic.
    child<QComboBox>(screen, "cmbGraph(0)")->lineEdit()->selectAll();
    QTest::keyClicks(child<QComboBox>(screen, "cmbGraph(0)")->lineEdit(), QStringLiteral("Manteau"));
    child<QComboBox>(screen, "cmbGraph(8)")->setFocus();
    for (int i = 0; i < 4; ++i) // from characteristic 9 down to the last, 13
        QTest::keyClick(child<QComboBox>(screen, "cmbGraph(8)"), Qt::Key_Down);

    child<QPushButton>(screen, "cmdEnregistrer")->click();
    QCOMPARE(f.env.prompter.texts(), QStringList{QStringLiteral("Modifications OK ")});
    QCOMPARE(f.chartFile(), QByteArray("112 3 4 0 6 7 8 13"));
    QCOMPARE(f.chartFile().size(), 18);
}

// A typed name that matches no characteristic stops the whole save: one message quoting the name,
// and the file left as it was.
void tst_frmGraphique::aNameThatIsNoCharacteristicIsRefused()
{
    Fixture f;
    frmGraphique *screen = f.open();
    const QByteArray before = f.chartFile();
    child<QComboBox>(screen, "cmbGraph(2)")->lineEdit()->selectAll();
    QTest::keyClicks(child<QComboBox>(screen, "cmbGraph(2)")->lineEdit(), QStringLiteral("Manteau bleu"));
    child<QPushButton>(screen, "cmdEnregistrer")->click();
    QCOMPARE(f.env.prompter.texts(),
             QStringList{QStringLiteral("« Manteau bleu » n'est pas une caractéristique : choisissez un nom dans la "
                                        "liste.")});
    QCOMPARE(f.chartFile(), before);
}

// The file starts at 9 down to 1 with slot 4 empty, and slot 5 is emptied by hand. REINITIALISER
// writes 1 to 9 at once, shows the same message as a save, and puts each combo k on index k with
// that item's text, padding included.
void tst_frmGraphique::reinitialiserRestoresOneToNine()
{
    Fixture f;
    f.writeChartFile("9 8 7 0 5 4 3 2 1 ");
    frmGraphique *screen = f.open();
    QCOMPARE(child<QComboBox>(screen, "cmbGraph(3)")->currentIndex(), -1);
    // Slot 5 already on characteristic 5, but emptied by hand.
    Fixture::empty(child<QComboBox>(screen, "cmbGraph(4)"));

    // No ENREGISTRER click follows: the reset is written by this button alone.
    child<QPushButton>(screen, "cmdReinitialize")->click();
    QCOMPARE(f.env.prompter.texts(), QStringList{QStringLiteral("Modifications OK ")});
    QCOMPARE(f.chartFile(), QByteArray("1 2 3 4 5 6 7 8 9 "));
    for (int k = 0; k < 9; ++k) {
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cmbGraph(%1)").arg(k))->currentIndex(), k);
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cmbGraph(%1)").arg(k))->currentText(),
                 child<QComboBox>(screen, QStringLiteral("cmbGraph(%1)").arg(k))->itemText(k));
    }
}

void tst_frmGraphique::closingBringsThePanelBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("QUITTER") << QStringLiteral("cmdQuitter");
    QTest::newRow("X") << QStringLiteral("cmdCroix");
}

// Slot 1 is emptied but not saved before each way of closing, so the file must still read 1 to 9
// afterwards.
void tst_frmGraphique::closingBringsThePanelBack()
{
    QFETCH(QString, button);
    Fixture f;
    QPointer<frmGraphique> screen = f.open();
    Fixture::empty(child<QComboBox>(screen, "cmbGraph(0)"));
    screen->findChild<QPushButton *>(button)->click();
    // panelRestarts counts how often the hub's panel was brought back; a single close brings it
    // back once.
    QCOMPARE(f.hub.panelRestarts, 1);
    QTRY_VERIFY(screen.isNull());
    // Choices not saved are lost.
    QCOMPARE(f.chartFile(), QByteArray("1 2 3 4 5 6 7 8 9 "));
    QVERIFY(f.env.prompter.shown.isEmpty());
}

// Music is switched on and another child window is added first, so opening the screen changes the
// active window. The sound is checked with QTRY_COMPARE because it may play after open returns.
void tst_frmGraphique::activationPlaysItsSound()
{
    Fixture f;
    f.env.settings.setMusicOn(true);
    f.hub.mdiArea()->show();
    QVERIFY(QTest::qWaitForWindowActive(f.hub.mdiArea()));
    QWidget *other = new QWidget;
    f.hub.addChild(other);
    frmGraphique *screen = f.open();
    QVERIFY(screen);
    QTRY_COMPARE(f.env.sound.lastPlayed(), QStringLiteral("Pig1.wav"));
}

NIDAREL_TEST_MAIN(tst_frmGraphique)
#include "tst_frmGraphique.moc"
