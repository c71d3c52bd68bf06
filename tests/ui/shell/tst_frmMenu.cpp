/*
 * Tests for the sliding side panel of the main window. Each test builds a fresh Fixture: a
 * TestEnvironment and a frmMain. The test triggers toolbar actions by object name and finds the
 * panel by its object name. Most tests do not wait for the real 50 ms timer. They call
 * Timer1_Timer directly through slide() and compare the left positions with the 200-unit steps
 * that expectedSlide() predicts. Tests that open screens first open a breeding database, then
 * count the MDI sub-windows a panel entry adds.
 */
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/kernel/Session.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/frmMenu.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <QtTest>

namespace {
// Runs the slide to its end tick by tick; returns the left positions it went through.
QList<int> slide(frmMenu *panel, int maxTicks = 100)
{
    // One left() value is recorded after each tick, so the list holds the positions reached, not
    // the start position.
    QList<int> positions;
    // maxTicks bounds the loop in case the timer never stops.
    while (panel->Timer1->isActive() && positions.size() < maxTicks) {
        panel->Timer1_Timer();
        positions << panel->left();
    }
    return positions;
}

// Builds the positions a slide from "from" to "to" should pass through, excluding "from" and
// including "to". For example, (15400, 10800) gives 15200, 15000, … 10800, which is 23 values.
QList<int> expectedSlide(int from, int to)
{
    QList<int> positions;
    // from must differ from to by a multiple of 200, because the loop only ends when l lands
    // exactly on to + step.
    const int step = from < to ? 200 : -200;
    // When from equals to, l starts at to + step and the list is empty.
    for (int l = from + step; l != to + step; l += step)
        positions << l;
    return positions;
}
} // namespace

// Test case for frmMenu. The panel's timer slot and close slot are called directly, so those
// members must be reachable from here.
class tst_frmMenu : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Supplies the prompter, clock and settings that frmMain is built from; declared first so
        // it is constructed before main.
        TestEnvironment env;
        frmMain main{env.prompter, env.clock, env.settings};

        // Every fixture sets numeroEntrer to 1 before any action is triggered.
        Fixture() { main.numeroEntrer = 1; }
        // key is the object name of a QAction somewhere under the main window.
        void click(const char *key) { main.findChild<QAction *>(QLatin1String(key))->trigger(); }
        // Returns null until a category action or a panel restart has created the panel.
        frmMenu *panel() { return main.findChild<frmMenu *>(QStringLiteral("frmMenu")); }
        // Counts the MDI sub-windows, which is how the tests detect that an entry opened a screen.
        int screens() const { return main.mdiArea()->subWindowList().size(); }
    };

private slots:
    void slidesInAndOutByStepsOf200()
    {
        Fixture f;
        // Checks that the panel is not created when frmMain is built.
        QVERIFY(!f.panel()); // made on first use
        f.click("Ajout");
        frmMenu *panel = f.panel();
        QVERIFY(panel);
        // The panel is a sibling of the MDI area, not an MDI child, so it can sit over the
        // sub-windows.
        QCOMPARE(panel->parentWidget(), f.main.mdiArea()->parentWidget()); // over the child windows
        QCOMPARE(panel->Timer1->interval(), 50);
        QVERIFY(panel->Timer1->isActive());
        // panelShown stays false while the panel is still sliding in; it turns true only once the
        // slide ends.
        QVERIFY(!f.main.session().panelShown);

        const QList<int> in = slide(panel);
        // The panel starts out of sight at 15400 and stops at 10800.
        QCOMPARE(in, expectedSlide(15400, 10800));
        QCOMPARE(in.size(), 23);
        QVERIFY(!panel->Timer1->isActive());
        QVERIFY(f.main.session().panelShown);
        // left() is 15 times the pixel x: 10800 / 15 = 720.
        QCOMPARE(panel->pos(), QPoint(720, 103));
        QVERIFY(!panel->isHidden());

        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "CmdFermer"), Qt::LeftButton);
        const QList<int> out = slide(panel);
        QCOMPARE(out, expectedSlide(10800, 15400));
        QCOMPARE(out.size(), 23);
        QVERIFY(!f.main.session().panelShown);
        // Once fully out, the panel is back at 15400 / 15 ≈ 1026 px and is hidden.
        QCOMPARE(panel->pos(), QPoint(15400 / 15, 103));
        QVERIFY(panel->isHidden());
    }

    void slidesWithTheRealTimer()
    {
        Fixture f;
        f.click("Stats");
        frmMenu *panel = f.panel();
        // Lets the real timer drive the slide. At 23 ticks of 50 ms the slide needs about 1.15 s,
        // well within the 5 s timeout.
        QTRY_COMPARE_WITH_TIMEOUT(panel->left(), 10800, 5000);
        QVERIFY(!panel->Timer1->isActive());
        QVERIFY(f.main.session().panelShown);
    }

    void fermerWhileSlidingInReverses()
    {
        Fixture f;
        f.click("Ajout");
        frmMenu *panel = f.panel();
        // Five ticks from 15400 leave the panel at 15400 − 5 × 200 = 14400.
        for (int i = 0; i < 5; ++i)
            panel->Timer1_Timer();
        QCOMPARE(panel->left(), 14400);
        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "CmdFermer"), Qt::LeftButton);
        // Closing mid-slide reverses from the current position, so it takes only five ticks back
        // out, not 23.
        QCOMPARE(slide(panel), expectedSlide(14400, 15400));
        QCOMPARE(panel->left(), 15400);
        QVERIFY(!panel->Timer1->isActive());
        QVERIFY(!f.main.session().panelShown);
    }

    void fermerOutOfSightStaysThere()
    {
        // Out of sight the panel cannot slide further out: the timer stops at once.
        Fixture f;
        // Starts the slide-in without choosing a category.
        f.main.navigator().restartPanelTimer();
        frmMenu *panel = f.panel();
        slide(panel);
        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "CmdFermer"), Qt::LeftButton);
        slide(panel);
        // Calls the slot directly, as a second click would, after the panel has already slid out
        // and been hidden.
        panel->CmdFermer_Click(); // clicked again while out of sight
        // A close while out of sight runs exactly one tick, which leaves left() at 15400, and then
        // the timer stops.
        QCOMPARE(slide(panel), QList<int>{15400});
        QVERIFY(!panel->Timer1->isActive());
        QVERIFY(!f.main.session().panelShown);
    }

    // Each row names an optional action triggered first, the category action, and the expected
    // title, entry labels and "Tag" value.
    void categoriesFillThePanel_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("category");
        const QStringList creation = {QStringLiteral("Nouvelle Fiche"), QStringLiteral("Nouveau Couple"),
                                      QStringLiteral("Ponte"), QStringLiteral("Eclosions"),
                                      QStringLiteral("Resultat d'exposition")};
        const QStringList stats = {QStringLiteral("Hit Parade"), QStringLiteral("Analyse de production"),
                                   QStringLiteral("Complémentarité"), QStringLiteral("Bilan de la saison")};
        const QStringList prefs = {QStringLiteral("Table des Préférences"), QStringLiteral("Gestion des points"),
                                   QStringLiteral("Personnaliser les graphiques"), QStringLiteral("Délai d'éclosion")};
        // The category tags are 2 for Ajout, 4 for Stats and 8 for Preference.
        QTest::newRow("Creation") << QString() << "Ajout"
                                  << "Creation" << creation << 2;
        // Switching from another category must clear that category's entries, not append to them.
        QTest::newRow("Creation after Préférences") << "Preference"
                                                    << "Ajout"
                                                    << "Creation" << creation << 2;
        QTest::newRow("Statistiques after Creation") << "Ajout"
                                                     << "Stats"
                                                     << "Statistiques" << stats << 4;
        QTest::newRow("Préférences after Creation") << "Ajout"
                                                    << "Preference"
                                                    << "Préférences" << prefs << 8;
    }

    void categoriesFillThePanel()
    {
        QFETCH(QString, previous);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        QFETCH(int, category);
        Fixture f;
        // An empty "previous" means the category is the first one chosen.
        if (!previous.isEmpty())
            f.click(previous.toLatin1().constData());
        f.click(key.toLatin1().constData());
        frmMenu *panel = f.panel();
        QCOMPARE(ScreenDriver::child<QLabel>(panel, "LblTitre")->text(), title);
        QCOMPARE(ScreenDriver::child<QLabel>(panel, "LblTitre")->property("Tag").toString(), QString::number(category));
        // The panel always has eight label/arrow pairs; only the first entries.size() are filled
        // and shown.
        for (int n = 1; n <= 8; ++n) {
            const bool shown = n <= entries.size();
            QCOMPARE(ScreenDriver::child<QLabel>(panel, QStringLiteral("LabelMenuD(%1)").arg(n))->text(),
                     shown ? entries.at(n - 1) : QString());
            QCOMPARE(!ScreenDriver::child<QPushButton>(panel, QStringLiteral("MenuD(%1)").arg(n))->isHidden(), shown);
            // Hidden arrows still carry the "->" text.
            QCOMPARE(ScreenDriver::child<QPushButton>(panel, QStringLiteral("MenuD(%1)").arg(n))->text(),
                     QStringLiteral("->"));
        }
        // Confirms that slot 8 exists even though no category in these rows uses it.
        QVERIFY(panel->findChild<QLabel *>(QStringLiteral("LabelMenuD(8)")));
        QVERIFY(panel->findChild<QPushButton *>(QStringLiteral("MenuD(8)")));
    }

    // Checks that choosing a category while the panel is already in view does not slide it.
    void anotherCategoryInViewDoesNotSlide()
    {
        Fixture f;
        f.click("Ajout");
        slide(f.panel());
        // The panel swaps its contents in place: no timer starts and left() stays at 10800.
        f.click("Stats");
        QVERIFY(!f.panel()->Timer1->isActive());
        QCOMPARE(f.panel()->left(), 10800);
    }

    void everyEntryOpensItsScreen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Creation") << "Ajout";
        QTest::newRow("Statistiques") << "Stats";
        QTest::newRow("Préférences") << "Preference";
    }
    // Checks that each visible arrow in each category opens a screen.
    void everyEntryOpensItsScreen()
    {
        // Every entry the panel offers leads to a screen: none is left inert.
        QFETCH(QString, key);
        Fixture f;
        f.env.openBreeding();
        // The main window's session opens the same database file as the test environment, so the
        // screens have data to load.
        f.main.session().database.open(f.env.session.database.path());
        // The byte array is kept alive for the whole loop because click() takes a raw char
        // pointer.
        const QByteArray action = key.toLatin1();
        f.click(action.constData());
        frmMenu *panel = f.panel();
        slide(panel);
        int entries = 0;
        for (int n = 1; n <= 8; ++n) {
            auto *arrow = ScreenDriver::child<QPushButton>(panel, QStringLiteral("MenuD(%1)").arg(n));
            // Hidden arrows belong to unused slots and are skipped.
            if (arrow->isHidden())
                continue;
            ++entries;
            const int before = f.screens();
            QTest::mouseClick(arrow, Qt::LeftButton);
            // An entry counts as working only if it adds exactly one sub-window.
            QVERIFY2(f.screens() == before + 1, qPrintable(QStringLiteral("entry %1").arg(n)));
            // Opening a screen sends the panel out, so the category is chosen again and the panel
            // slid back in before the next entry.
            f.click(action.constData());
            slide(panel);
        }
        // Requires at least three working entries in every category.
        QVERIFY(entries >= 3);
    }

    void entryOpensItsScreenAndClosingBringsThePanelBack()
    {
        Fixture f;
        f.env.openBreeding();
        f.main.session().database.open(f.env.session.database.path());
        f.click("Preference");
        frmMenu *panel = f.panel();
        slide(panel);
        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "MenuD(4)"), Qt::LeftButton); // "Délai d'éclosion"
        QCOMPARE(f.screens(), 1);
        QWidget *screen = f.main.mdiArea()->subWindowList().first()->widget();
        QCOMPARE(screen->objectName(), QStringLiteral("frmEclosion"));
        // Opening the screen starts the slide out at once.
        QVERIFY(panel->Timer1->isActive());
        QCOMPARE(slide(panel), expectedSlide(10800, 15400));

        // monMenu(1) on the opened screen brings the panel back with a full slide-in.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("monMenu(1)")), Qt::LeftButton);
        QVERIFY(panel->Timer1->isActive());
        QCOMPARE(slide(panel), expectedSlide(15400, 10800));
        QVERIFY(f.main.session().panelShown);
        // No prompt was shown along the way.
        QVERIFY(f.env.prompter.shown.isEmpty());
    }

    // Without a mouse: Enter presses the arrow that has the focus, Escape closes the panel.
    void keyboardWorksThePanel()
    {
        Fixture f;
        f.env.openBreeding();
        f.main.session().database.open(f.env.session.database.path());
        // Keyboard focus needs a shown, active top-level window, so this test, unlike most, shows
        // the window.
        f.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        f.click("Preference");
        frmMenu *panel = f.panel();
        slide(panel);
        auto *arrow = ScreenDriver::child<QPushButton>(panel, "MenuD(4)"); // "Délai d'éclosion"
        arrow->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(arrow->hasFocus());
        // Return on the focused arrow opens the same screen a click would.
        QTest::keyClick(arrow, Qt::Key_Return);
        QCOMPARE(f.screens(), 1);
        QCOMPARE(f.main.mdiArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("frmEclosion"));
        // Lets the slide-out that the screen started finish before the category is chosen again.
        slide(panel);

        f.click("Preference");
        slide(panel);
        const int shownAt = panel->left();
        arrow->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(arrow->hasFocus());
        // Escape starts the same slide-out that the close button does.
        QTest::keyClick(arrow, Qt::Key_Escape);
        QVERIFY(panel->Timer1->isActive());
        // The last position lies further right than where the panel stood shown.
        QVERIFY(slide(panel).last() > shownAt);
    }

    void soinsLeavesCategory5WithNoScreens()
    {
        Fixture f;
        f.env.openBreeding();
        f.main.session().database.open(f.env.session.database.path());
        f.click("Preference");
        frmMenu *panel = f.panel();
        slide(panel);
        // The care menu comes first, modal; closed with "FERMER".
        QString menuShown;
        // Registers a handler for the modal dialog that the next action opens. The handler records
        // the dialog's name and closes it with monMenu(2), so the click below can return.
        whenModal([&menuShown](QWidget *modal) {
            menuShown = modal->objectName();
            if (auto *close = modal->findChild<QAbstractButton *>(QStringLiteral("monMenu(2)")))
                close->click();
        });
        f.click("Soins");
        QCOMPARE(menuShown, QStringLiteral("frmSoins"));
        // Soins sets the title tag to 5 but does not replace the entries.
        QCOMPARE(ScreenDriver::child<QLabel>(panel, "LblTitre")->property("Tag").toString(), QStringLiteral("5"));
        // The entries of "Préférences" stay on show but open nothing.
        QCOMPARE(ScreenDriver::child<QLabel>(panel, "LabelMenuD(4)")->text(), QStringLiteral("Délai d'éclosion"));
        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "MenuD(4)"), Qt::LeftButton);
        // Under category 5 the arrows open no screen and start no slide.
        QCOMPARE(f.screens(), 0);
        QVERIFY(!panel->Timer1->isActive());
        // A toolbar category makes them work again.
        f.click("Preference");
        // The panel is not slid in again here; choosing Preference is enough for MenuD(4) to open
        // its screen.
        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "MenuD(4)"), Qt::LeftButton);
        QCOMPARE(f.screens(), 1);
    }

    void restartBeforeAnyCategoryShowsAnEmptyPanel()
    {
        Fixture f;
        // Slides the panel in without a category, which gives the empty panel checked below.
        f.main.navigator().restartPanelTimer();
        frmMenu *panel = f.panel();
        QVERIFY(panel);
        QVERIFY(panel->Timer1->isActive());
        // The slide-in is the same 23 ticks as with a category.
        QCOMPARE(slide(panel).size(), 23);
        QCOMPARE(ScreenDriver::child<QLabel>(panel, "LblTitre")->text(), QString());
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(ScreenDriver::child<QLabel>(panel, QStringLiteral("LabelMenuD(%1)").arg(n))->text(), QString());
            QVERIFY(ScreenDriver::child<QPushButton>(panel, QStringLiteral("MenuD(%1)").arg(n))->isHidden());
        }
        // Only the close button is visible on the empty panel.
        QVERIFY(!ScreenDriver::child<QPushButton>(panel, "CmdFermer")->isHidden());
        QCOMPARE(ScreenDriver::child<QPushButton>(panel, "CmdFermer")->text(), QStringLiteral("Fermer"));
        // No category: the panel's entries could not open anything.
        QCOMPARE(panel->category(), 0);
    }

    // A child window that comes forward covers the panel where they overlap, as child windows
    // cover one another: closing the couple screen over "Vérifier la généalogie" brings the
    // panel back, and that window, active again, keeps its "Quitter" within reach; the panel
    // shows beside it, and a click on the panel brings it forward again.
    void activeWindowCoversThePanel()
    {
        Fixture f;
        f.env.openBreeding();
        f.main.session().database.open(f.env.session.database.path());
        // Sets a fixed size so the checks window, the panel and the point beside the window have
        // room to lie where the test expects.
        f.main.resize(1024, 740);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QWidget *client = f.main.centralWidget();
        f.main.navigator().checkPedigrees();
        QMdiSubWindow *checks = f.main.mdiArea()->activeSubWindow();
        QCOMPARE(checks->widget()->objectName(), QStringLiteral("frmVerifGenealogie"));
        auto *quitter = ScreenDriver::child<QPushButton>(checks, "cmdQuitter");
        // Converts the centre of the button to central-widget coordinates so that childAt() can
        // hit-test the stacking.
        const QPoint onQuitter = quitter->mapTo(client, quitter->rect().center());
        f.click("Ajout");
        frmMenu *panel = f.panel();
        slide(panel);
        // The category brings the panel forward, over the button.
        QVERIFY(panel->geometry().contains(onQuitter));
        // childAt returns the topmost widget at the point, so a panel descendant there means the
        // panel covers the button.
        QVERIFY(panel->isAncestorOf(client->childAt(onQuitter)));

        QTest::mouseClick(ScreenDriver::child<QPushButton>(panel, "MenuD(2)"), Qt::LeftButton);
        QWidget *couple = f.main.mdiArea()->activeSubWindow()->widget();
        QCOMPARE(couple->objectName(), QStringLiteral("frmNouveauCouple"));
        slide(panel);
        // Closing the couple screen both brings the panel back and makes the checks window active
        // again.
        QTest::mouseClick(ScreenDriver::child<QPushButton>(couple, "monMenu(3)"), Qt::LeftButton); // "Quitter"
        QCOMPARE(slide(panel), expectedSlide(15400, 10800));
        QVERIFY(f.main.session().panelShown);
        QTRY_COMPARE(f.main.mdiArea()->activeSubWindow(), checks);
        // The reactivated window is now above the panel where they overlap.
        QCOMPARE(client->childAt(onQuitter), quitter);
        // Beside the window the panel is still there.
        const QPoint beside(checks->mapTo(client, QPoint(checks->width() + 10, 0)).x(), panel->geometry().center().y());
        QVERIFY(panel->geometry().contains(beside));
        QVERIFY(client->childAt(beside) == panel || panel->isAncestorOf(client->childAt(beside)));

        // Clicking anywhere on the panel, here its title, raises it above the sub-windows again.
        QTest::mouseClick(ScreenDriver::child<QLabel>(panel, "LblTitre"), Qt::LeftButton);
        QVERIFY(panel->isAncestorOf(client->childAt(onQuitter)));
    }

    void panelComesAboveChildWindows()
    {
        Fixture f;
        f.env.openBreeding();
        f.main.session().database.open(f.env.session.database.path());
        // Creates the panel before the screen opens, so the order checked below comes from the
        // category click.
        f.main.navigator().restartPanelTimer();
        QWidget *screen = f.main.navigator().openScreen(QStringLiteral("frmEclosion"));
        QVERIFY(screen);
        f.click("Ajout");
        // Stacked after the area that holds the child windows, so drawn above them all.
        const QObjectList children = f.panel()->parentWidget()->children();
        // Later siblings are painted on top, so the panel must come after the MDI area in the
        // parent's child list.
        QVERIFY(children.indexOf(f.panel()) > children.indexOf(f.main.mdiArea()));
        QCOMPARE(children.last(), static_cast<QObject *>(f.panel()));
    }
};

// NIDAREL_TEST_MAIN comes from support/TestMain.h and is given this test class.
NIDAREL_TEST_MAIN(tst_frmMenu)
#include "tst_frmMenu.moc"
