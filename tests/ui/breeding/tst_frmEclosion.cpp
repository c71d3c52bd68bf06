/*
 * Tests for frmEclosion, the screen that edits the hatching delay and its two reminder switches,
 * all stored in the single Params row. A Fixture opens a breeding and a TestHub. The hub opens
 * screens by name inside its MDI area and records announcements and panel restarts. Tests type
 * into txtJourEclosion and press monMenu(0) to save, monMenu(1) or cmdCroix to leave. Each test
 * then compares the Params row read by paramsRow with the session's values. The last tests use
 * BreedingFixture to build a couple, a mating and a laying, so that the hatching list and the
 * breeding book show dates computed from the delay.
 */
#include "core/breeding/Backups.h"
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/breeding/frmEclosion.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <QtTest>

namespace {
// The one message expected for every refused delay. It states the accepted range, 1 to 365 days.
const QString kBadDelay =
    QStringLiteral("Le délai d'éclosion doit être un nombre de jours compris entre 1 et 365. Rien n'a été enregistré.");

// count lets a test require exactly one Params row. delay and remind stay invalid QVariants when
// the table is empty.
struct ParamsRow
{
    int count = 0;
    QVariant delay;
    QVariant remind;
};

// Reads only the first row returned. A duplicated row would show only in count.
ParamsRow paramsRow(const QSqlDatabase &db)
{
    ParamsRow row;
    row.count = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Params")).toInt();
    QSqlQuery q = Sql::run(db, QStringLiteral("SELECT DelaiEclosion, prevenirEclosion FROM Params"));
    if (q.next()) {
        row.delay = q.value(0);
        row.remind = q.value(1);
    }
    return row;
}
} // namespace

class tst_frmEclosion : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // env is declared before hub because members are built in declaration order and hub is
        // built on env.session.
        TestEnvironment env;
        TestHub hub{env.session};
        // A QPointer becomes null once the screen is deleted, which lets tests wait for the screen
        // to close itself.
        QPointer<frmEclosion> screen;

        Fixture() { env.openBreeding(); }
        frmEclosion *open()
        {
            // qobject_cast yields null if the hub opened anything other than a frmEclosion.
            screen = qobject_cast<frmEclosion *>(hub.openScreen(QStringLiteral("frmEclosion")));
            return screen;
        }
        QPushButton *button(const QString &name) { return screen->findChild<QPushButton *>(name); }
        QSqlDatabase db() { return env.session.database.db(); }
    };

private slots:
    // The session's hatching and laying labels feed the title and the info line. The fresh
    // breeding supplies the stored delay of 18 with OUI selected.
    void showsTheLabelsAndTheStoredParameters()
    {
        Fixture f;
        f.env.session.labels.hatching = QStringLiteral("Naissances");
        f.env.session.labels.laying = QStringLiteral("Mises bas");
        frmEclosion *screen = f.open();
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblTitre"))->text(), QStringLiteral("Naissances"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblInfo"))->text(),
                 QStringLiteral("Délai des Naissances à partir des dates de Mises bas"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblJour"))->text(), QStringLiteral("jours"));
        QCOMPARE(screen->findChild<QGroupBox *>(QStringLiteral("cdrFiche"))->title(),
                 QStringLiteral("Me prevenir automatiquement"));
        QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("txtJourEclosion"))->text(), QStringLiteral("18"));
        QVERIFY(screen->findChild<QRadioButton *>(QStringLiteral("optOuiNon(0)"))->isChecked());
        QCOMPARE(f.button(QStringLiteral("monMenu(0)"))->text(), QStringLiteral("ENREGISTRER"));
        QCOMPARE(f.button(QStringLiteral("monMenu(1)"))->text(), QStringLiteral("QUITTER"));
        QCOMPARE(f.button(QStringLiteral("cmdCroix"))->text(), QStringLiteral("X"));
    }

    void reminderSwitchIsShown_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("oui");
        QTest::newRow("true") << QVariant(1) << true;
        QTest::newRow("false") << QVariant(0) << false;
        // A null Int QVariant binds as SQL NULL. A missing value must still show OUI.
        QTest::newRow("empty leaves OUI") << QVariant(QMetaType(QMetaType::Int)) << true;
    }

    void reminderSwitchIsShown()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, oui);
        Fixture f;
        Sql::run(f.db(), QStringLiteral("UPDATE Params SET prevenirEclosion = ?"), {stored});
        frmEclosion *screen = f.open();
        QCOMPARE(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(0)")->isChecked(), oui);
        QCOMPARE(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)")->isChecked(), !oui);
    }

    // Text after the number is ignored ("18 jours" gives 18), leading blanks are dropped, and 19.5
    // rounds to 20. Both bounds, 1 and 365, are accepted. bookKeptOpen changes only the session
    // flag, to show that the announcement goes out either way.
    void savesTheDelay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("non");
        QTest::addColumn<bool>("bookKeptOpen");
        QTest::addColumn<int>("stored");
        QTest::newRow("18 then text") << "18 jours" << false << false << 18;
        QTest::newRow("21, NON") << "21" << true << false << 21;
        QTest::newRow("book kept open") << "  28" << false << true << 28;
        QTest::newRow("decimal rounds") << "19.5" << false << false << 20;
        QTest::newRow("a whole year") << "365" << false << false << 365;
        QTest::newRow("one day") << "1" << false << false << 1;
    }

    void savesTheDelay()
    {
        QFETCH(QString, typed);
        QFETCH(bool, non);
        QFETCH(bool, bookKeptOpen);
        QFETCH(int, stored);
        Fixture f;
        f.env.session.breedingBookKeptOpen = bookKeptOpen;
        frmEclosion *screen = f.open();
        ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion")->clear();
        QTest::keyClicks(ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion"), typed);
        // The click lands at x=5, halfway down, on the radio's own clickable area, so it really
        // selects NON.
        if (non)
            QTest::mouseClick(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)"), Qt::LeftButton, {},
                              QPoint(5, ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)")->height() / 2));
        QCOMPARE(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)")->isChecked(), non);
        QTest::mouseClick(f.button(QStringLiteral("monMenu(0)")), Qt::LeftButton);

        // A successful save shows no message.
        QVERIFY(f.env.prompter.shown.isEmpty());
        const ParamsRow row = paramsRow(f.db());
        QCOMPARE(row.count, 1);
        QCOMPARE(row.delay.toInt(), stored);
        QCOMPARE(row.remind.toInt(), non ? 0 : 1);
        QCOMPARE(f.env.session.hatchingDelay(), stored);
        // The breeding book hears of the new delay, kept open or not.
        QCOMPARE(f.hub.announced, QStringList{QStringLiteral("layingsChanged")});
        // Saving leads to exactly one panel restart.
        QCOMPARE(f.hub.panelRestarts, 1);
        // QTRY waits because the screen finishes closing in the event loop after the click.
        QTRY_VERIFY(!f.screen);
        QTRY_COMPARE(f.hub.mdiArea()->subWindowList().size(), 0);
    }

    // With Params emptied, the box is blank and OUI is selected. Saving must insert a new row
    // rather than update nothing.
    void createsTheMissingRow()
    {
        Fixture f;
        Sql::run(f.db(), QStringLiteral("DELETE FROM Params"));
        frmEclosion *screen = f.open();
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion")->text(), QString());
        QVERIFY(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(0)")->isChecked());
        QTest::keyClicks(ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion"), QStringLiteral("17"));
        QTest::mouseClick(f.button(QStringLiteral("monMenu(0)")), Qt::LeftButton);
        const ParamsRow row = paramsRow(f.db());
        QCOMPARE(row.count, 1);
        QCOMPARE(row.delay.toInt(), 17);
        QCOMPARE(row.remind.toInt(), 1);
        QCOMPARE(f.env.session.hatchingDelay(), 17);
        QCOMPARE(f.hub.panelRestarts, 1);
    }

    // Rows cover no digits, empty, zero, a negative, 0.4 (which rounds to 0), 366, and a 20-digit
    // number beyond int range.
    void refusesAnAbsurdDelay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters only") << "dix-huit";
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-3";
        QTest::newRow("rounds to zero") << "0.4";
        QTest::newRow("over a year") << "366";
        QTest::newRow("huge") << "99999999999999999999";
    }

    // NON is also clicked, so the test shows that neither the delay nor the switch is saved when
    // the delay is refused. Params keeps 18 and 1, and no announcement or restart happens.
    void refusesAnAbsurdDelay()
    {
        QFETCH(QString, typed);
        Fixture f;
        f.env.session.breedingBookKeptOpen = true;
        frmEclosion *screen = f.open();
        ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion")->clear();
        QTest::keyClicks(ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion"), typed);
        QTest::mouseClick(ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)"), Qt::LeftButton, {},
                          QPoint(5, ScreenDriver::child<QRadioButton>(screen, "optOuiNon(1)")->height() / 2));
        QTest::mouseClick(f.button(QStringLiteral("monMenu(0)")), Qt::LeftButton);

        QCOMPARE(f.env.prompter.texts(), QStringList{kBadDelay});
        const ParamsRow row = paramsRow(f.db());
        QCOMPARE(row.count, 1);
        QCOMPARE(row.delay.toInt(), 18);
        QCOMPARE(row.remind.toInt(), 1);
        QCOMPARE(f.env.session.hatchingDelay(), 18);
        QVERIFY(f.hub.announced.isEmpty());
        QCOMPARE(f.hub.panelRestarts, 0);
        // Gives any deferred close a chance to run before checking that the screen still exists
        // and is shown.
        QCoreApplication::processEvents();
        QVERIFY(f.screen);
        QVERIFY(!f.screen->isHidden());
    }

    // An open hatching list shows the expected dates of the delay in force as soon as a new
    // one is saved; a save that fails leaves both the delay and the list as they were.
    void openHatchingListFollowsTheDelay_data()
    {
        // Worked dates: the laying on 1 March 2024 plus 21 days gives 22/03/2024; with the delay
        // left at 18 it gives 19/03/2024.
        QTest::addColumn<bool>("writesRefused");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("delay");
        QTest::newRow("saved") << false << "22/03/2024" << 21;
        QTest::newRow("save failed") << true << "19/03/2024" << 18;
    }

    void openHatchingListFollowsTheDelay()
    {
        QFETCH(bool, writesRefused);
        QFETCH(QString, expected);
        QFETCH(int, delay);
        BreedingFixture b;
        TestHub hub(b.session());
        // Two records form a couple, and a mating with a laying on 1 March 2024 gives the March
        // list one entry. That entry starts at 19/03/2024, which is 18 days later.
        const qint64 pair = b.couple(b.record(QStringLiteral("M1"), 2022, QStringLiteral("Male")),
                                     b.record(QStringLiteral("F1"), 2022, QStringLiteral("Femelle")));
        b.laying(b.mating(pair, 2024, b.aviary(QStringLiteral("Nord")), 2), QDate(2024, 3, 1));
        QWidget *hatchings = hub.openScreen(QStringLiteral("frmNouvelleEclosion"));
        QVERIFY(ScreenDriver::choose(ScreenDriver::child<QComboBox>(hatchings, "cmbMois"), QStringLiteral("Mars")));
        auto *list = ScreenDriver::child<QListWidget>(hatchings, "lstEclosions");
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("19/03/2024")));

        // From here on, writes fail with this text. The save must show it and leave the session
        // delay at 18.
        if (writesRefused)
            Sql::refuseWrites(b.db(), QStringLiteral("Rien ne s'écrit ici."));
        QWidget *screen = hub.openScreen(QStringLiteral("frmEclosion"));
        ScreenDriver::type(screen, QStringLiteral("txtJourEclosion"), QStringLiteral("21"));
        ScreenDriver::click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(b.env.prompter.texts(),
                 writesRefused ? QStringList{QStringLiteral("Rien ne s'écrit ici.")} : QStringList());
        QCOMPARE(b.session().hatchingDelay(), delay);
        QCOMPARE(list->count(), 1);
        // On failure, QVERIFY2 prints the item's actual text.
        QVERIFY2(list->item(0)->text().startsWith(expected), qPrintable(list->item(0)->text()));
        // Writes are allowed again so the database is usable after the test.
        Sql::allowWrites(b.db());
    }

    // The breeding book shows the delay of the open file: the one just saved on the screen,
    // and the copy's own once a copy is put back.
    void theBookFollowsTheDelayInForce()
    {
        BreedingFixture b;
        TestHub hub(b.session());
        hub.mdiArea()->show();
        // Loads the stored delay (18) into the session before the book is built.
        BreedingOpener::loadHatchingParams(b.session());
        const qint64 pair = b.couple(b.record(QStringLiteral("M1"), 2022, QStringLiteral("Male")),
                                     b.record(QStringLiteral("F1"), 2022, QStringLiteral("Femelle")));
        b.laying(b.mating(pair, 2024, b.aviary(QStringLiteral("Nord")), 1), QDate(2024, 3, 1));
        // Points the book's aviary setting, kept under the type+breed section, at "Nord", the
        // aviary of the mating.
        b.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", "Nord");
        // The copy is made before the delay changes, so it still holds 18 in its Params.
        const QString copy = Backups::make(b.session().database.path(), Backups::folder("Pigeons", "Cauchois"),
                                           b.session().clock.now(), 10);
        const auto march = [](QWidget *book) {
            auto *cell = ScreenDriver::child<QListWidget>(book, "lstProduit(3)"); // box 1, March
            return cell->count() ? cell->item(0)->text() : QString();
        };

        QWidget *book = hub.openScreen(QStringLiteral("frmCahierElevage"));
        // 1 March plus 18 days gives the 19th; after saving 21, the same laying gives the 22nd.
        QCOMPARE(march(book), QStringLiteral("Eclosion le 19"));
        QWidget *screen = hub.openScreen(QStringLiteral("frmEclosion"));
        ScreenDriver::type(screen, QStringLiteral("txtJourEclosion"), QStringLiteral("21"));
        ScreenDriver::click(screen, QStringLiteral("monMenu(0)"));
        // QTRY, because the open book redraws only after the announcement is handled.
        QTRY_COMPARE(march(book), QStringLiteral("Eclosion le 22"));

        // The shell closes every screen before a copy is put back.
        QPointer<QWidget> closing = book;
        ScreenDriver::click(book, QStringLiteral("CmdFermer"));
        QTRY_VERIFY(!closing);
        // Restoring the copy reopens the database, and the reopened book then reads the copy's
        // delay of 18 again.
        BreedingOpener::restoreBackup(b.session(), copy);
        QVERIFY(b.session().database.isOpen());
        book = hub.openScreen(QStringLiteral("frmCahierElevage"));
        QCOMPARE(march(book), QStringLiteral("Eclosion le 19"));
    }

    void leavesWithoutSaving_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("QUITTER") << "monMenu(1)";
        QTest::newRow("X") << "cmdCroix";
    }

    // The typed 25 is discarded by both buttons. Params and the session keep 18, the panel still
    // restarts once, and the screen closes.
    void leavesWithoutSaving()
    {
        QFETCH(QString, button);
        Fixture f;
        frmEclosion *screen = f.open();
        ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion")->clear();
        QTest::keyClicks(ScreenDriver::child<QLineEdit>(screen, "txtJourEclosion"), QStringLiteral("25"));
        QTest::mouseClick(f.button(button), Qt::LeftButton);
        QCOMPARE(paramsRow(f.db()).delay.toInt(), 18);
        QCOMPARE(f.env.session.hatchingDelay(), 18);
        QCOMPARE(f.hub.panelRestarts, 1);
        QTRY_VERIFY(!f.screen);
    }

    void isAFixedChildWindowWithoutButtons()
    {
        Fixture f;
        frmEclosion *screen = f.open();
        // The screen sits inside a QMdiSubWindow, whose flags must carry neither a close button
        // nor minimise/maximise buttons.
        auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY(frame);
        QVERIFY(!(frame->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(frame->windowFlags() & Qt::WindowMinMaxButtonsHint));
        f.hub.mdiArea()->show();
        // Sizes are compared only after the area is exposed, once layout has settled. Equal
        // minimum and maximum sizes mean the frame cannot be resized.
        QVERIFY(QTest::qWaitForWindowExposed(f.hub.mdiArea()));
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        QVERIFY(frame->width() >= screen->width());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Délai d'éclosion"));
    }

    // The treatment reminder switch is shown and saved with the rest; an old row without it
    // reads as on.
    void treatmentReminderSwitch_data()
    {
        // A NULL value, as in a row that has never stored the switch, must read as checked.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << QVariant(1) << true;
        QTest::newRow("off") << QVariant(0) << false;
        QTest::newRow("never given") << QVariant(QMetaType(QMetaType::Int)) << true;
    }

    void treatmentReminderSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        Fixture f;
        Sql::run(f.db(), QStringLiteral("UPDATE Params SET prevenirTraitement = ?"), {stored});
        frmEclosion *screen = f.open();
        auto *box = screen->findChild<QCheckBox *>(QStringLiteral("chkPrevenirTraitement"));
        QVERIFY(box);
        QCOMPARE(box->isChecked(), shown);
        // One click inverts the box. The save must therefore store the opposite of the shown state
        // and copy it into session.remindTreatment.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QTest::mouseClick(f.button(QStringLiteral("monMenu(0)")), Qt::LeftButton);
        QCOMPARE(Sql::scalar(f.db(), QStringLiteral("SELECT prevenirTraitement FROM Params")).toInt(), shown ? 0 : 1);
        QCOMPARE(f.env.session.remindTreatment, !shown);
    }
};

NIDAREL_TEST_MAIN(tst_frmEclosion)
#include "tst_frmEclosion.moc"
