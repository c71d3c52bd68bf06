/*
 * Tests the main window across its lifetime. This covers the first activation that opens the
 * breeding selection, a breeding given at start, the toolbar and its icons, the quit question and
 * the saved placement, quitting with unsaved or invalid edits, and the menu entries for music,
 * compaction, restoring a copy, resetting preferences, changing breeding and the about splash.
 * Each test builds a TestEnvironment whose prompter answers questions from a queue and records
 * every message shown, alongside its clock and settings. Modal dialogs are handled by callbacks
 * registered with whenModal before the action that opens them. Answers must be queued in the order
 * the questions come.
 */
#include "core/breeding/Backups.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/ProgramFolder.h"
#include "core/records/RecordStore.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/frmSplash.h"

#include "support/TestMain.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <QtTest>

class tst_frmMain : public QObject
{
    Q_OBJECT

    static QAction *menuAction(frmMain &w, const char *name) { return w.findChild<QAction *>(name); }

    // Shows the window; its first activation opens the selection, answered with ENTRER.
    static void showAndEnter(TestEnvironment &env, frmMain &window)
    {
        // The queued yes answers the question about creating the breeding that the selection
        // enters.
        env.prompter.answers.enqueue(true); // create the breeding
        bool missed = false;
        whenModal(
            [](QWidget *w) {
                ScreenDriver::child<QPushButton>(qobject_cast<frmChoixElevage *>(w), "cmdEntrer")->click();
            },
            &missed);
        window.show();
        // The database opens some time after show() returns, so this check polls until it is open.
        QTRY_VERIFY(window.session().database.isOpen());
        QVERIFY(!missed);
    }

private slots:
    void firstActivationOpensTheSelectionThenTheCaption()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        // Before the first activation, the title is a single space and numeroEntrer is 0. After
        // entering, numeroEntrer is 1 and the title names the type and the breed, keeping the
        // double space before the breed.
        QCOMPARE(window.windowTitle(), QStringLiteral(" "));
        QCOMPARE(window.numeroEntrer, 0);
        showAndEnter(env, window);
        QCOMPARE(window.numeroEntrer, 1);
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Elevage de Pigeons pour la race  Cauchois"));
    }

    // The selection opens over a main window already drawn, not over an empty frame.
    void selectionOpensOnceTheWindowIsDrawn()
    {
        // The main window's paints, and how many there were when the selection was shown.
        struct Paints : QObject
        {
            // Counts the main window's paint events and notes the count when the first
            // frmChoixElevage Show event arrives. The filter is installed on the application so
            // the dialog's events are seen too. It returns false, so every event still reaches its
            // target.
            QWidget *window = nullptr;
            int count = 0;
            int atSelection = -1;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (watched == window && event->type() == QEvent::Paint)
                    ++count;
                if (event->type() == QEvent::Show && qobject_cast<frmChoixElevage *>(watched) && atSelection < 0)
                    atSelection = count;
                return false;
            }
        } paints;
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        paints.window = &window;
        qApp->installEventFilter(&paints);
        // The selection is closed at once: only the moment it appeared matters here.
        whenModal([](QWidget *w) { w->close(); });
        window.show();
        QTRY_VERIFY(paints.atSelection >= 0);
        qApp->removeEventFilter(&paints);
        // A count above zero means the main window had painted at least once before the selection
        // was shown.
        QVERIFY(paints.atSelection > 0);
    }

    void breedingGivenAtStartIsEnteredWithoutTheSelection()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        window.enterAtStart(QStringLiteral("Lapins"), QStringLiteral("Rex"));
        env.prompter.answers.enqueue(true); // create the breeding
        bool selectionShown = false;
        const auto watch =
            whenModal([&selectionShown](QWidget *w) { selectionShown = true, w->close(); }, nullptr, 500);
        window.show();
        QTRY_VERIFY(window.session().database.isOpen());
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Elevage de Lapins pour la race  Rex"));
        QTRY_VERIFY(watch.isNull());
        QVERIFY(!selectionShown);
        // The breeding file is named type + '__' + breed, here Lapins__Rex.sqlite.
        QVERIFY(QFile::exists(ProgramFolder::breedingsFolder() + "/Lapins__Rex.sqlite"));
        // The next selection offers it, as if it had been chosen there.
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomE"), QStringLiteral("Lapins"));
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomR"), QStringLiteral("Rex"));
    }

    void breedingGivenAtStartDeclinedFallsBackToTheSelection()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        window.enterAtStart(QStringLiteral("Lapins"), QStringLiteral("Rex"));
        // The first answer declines creating Lapins/Rex at start. The second accepts the creation
        // asked after the selection enters the same names.
        env.prompter.answers.enqueue(false); // do not create Lapins/Rex
        env.prompter.answers.enqueue(true);  // then create what the selection enters
        bool missed = false;
        QString offered;
        whenModal(
            [&offered](QWidget *w) {
                // The breed the selection offers is read before it is overwritten, so the test can
                // check what was remembered.
                offered = ScreenDriver::child<QComboBox>(w, "cmbChoixRace")->currentText();
                ScreenDriver::child<QComboBox>(w, "cmbChoixElevage")->setEditText("Lapins");
                ScreenDriver::child<QComboBox>(w, "cmbChoixRace")->setEditText("Rex");
                ScreenDriver::child<QPushButton>(w, "cmdEntrer")->click();
            },
            &missed);
        window.show();
        QTRY_VERIFY(window.session().database.isOpen());
        QVERIFY(!missed);
        QCOMPARE(env.prompter.shown.first().text,
                 QStringLiteral("La race des Rex n'existe pas encore dans votre élevage de Lapins souhaitez vous la "
                                "creer ? "));
        // A declined breeding is not remembered: the selection offers the last one really entered.
        QCOMPARE(offered, QStringLiteral("Cauchois"));
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Elevage de Lapins pour la race  Rex"));
    }

    void crossAtFirstActivationEndsWithoutCaption()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        whenModal([](QWidget *w) {
            ScreenDriver::child<QPushButton>(qobject_cast<frmChoixElevage *>(w), "Command1")->click();
        });
        window.show();
        // Command1 of the selection ends the program: no title is set and no message is shown.
        QTRY_VERIFY(window.endRequested());
        QCOMPARE(window.windowTitle(), QStringLiteral(" "));
        QVERIFY(env.prompter.shown.isEmpty());
    }

    void toolbarButtonsInOrder()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        QStringList keys;
        QStringList captions;
        for (QAction *a : window.findChild<QToolBar *>("Toolbar1")->actions()) {
            // Separators are recorded as '|' and other actions by their data key. Captions are
            // collected only for non-separators.
            keys << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
            if (!a->isSeparator())
                captions << a->text();
        }
        QCOMPARE(keys, (QStringList{"Ajout", "Modif", "Soins", "Cases", "|", "Stats", "|", "Impressions", "|",
                                    "Preference", "|", "Genealogique"}));
        QCOMPARE(captions, (QStringList{"Creation", "Fiches Individuelles", "Prophylaxie", "Cahier d'élevage",
                                        "Statistiques", "Impressions", "Préférences", "Arbre Généalogique"}));
        QCOMPARE(window.findChild<QLabel *>("sbEtat")->text(), QStringLiteral("État"));
        // The status bar date comes from the test clock.
        QCOMPARE(window.findChild<QLabel *>("sbDate")->text(), QStringLiteral("15/03/2024"));
    }

    void iconsFromTheDesktopThemeWithDrawnTilesAsFallback()
    {
        // A small icon theme holding two of the freedesktop icons the window asks for.
        QTemporaryDir themes;
        // The theme holds one fixed 32x32 actions folder, declared in index.theme, and two plain
        // green icons.
        QDir(themes.path()).mkpath("essai/32x32/actions");
        QFile index(themes.path() + "/essai/index.theme");
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Essai\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n");
        index.close();
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        for (const char *name : {"document-print", "application-exit"})
            QVERIFY(picture.save(themes.path() + "/essai/32x32/actions/" + name + ".png"));
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName("essai");
        // Restores the global theme paths and name when the test returns, including an early
        // return from a failed QVERIFY, so later tests see the original theme.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(theme);
        });

        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);

        auto *toolbar = window.findChild<QToolBar *>("Toolbar1");
        QAction *print = toolbar->findChild<QAction *>("Impressions");
        QCOMPARE(print->icon().name(), QStringLiteral("document-print"));
        QCOMPARE(print->text(), QStringLiteral("Impressions"));
        // Not in the theme: the drawn tile, caption kept under it.
        for (QAction *a : toolbar->actions()) {
            if (a->isSeparator() || a == print)
                continue;
            // A non-null icon with an empty theme name is the drawn tile used when the theme lacks
            // the icon.
            QVERIFY2(!a->icon().isNull() && a->icon().name().isEmpty(), qPrintable(a->text()));
            QVERIFY(!a->text().isEmpty());
        }
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(menuAction(window, "mnuQuitter")->icon().name(), QStringLiteral("application-exit"));
        // The version entry has no icon at all.
        QVERIFY(menuAction(window, "mnuVersion")->icon().isNull());
    }

    void quitQuestionAndPlacement()
    {
        TestEnvironment env;
        {
            frmMain window(env.prompter, env.clock, env.settings);
            // First start: the restored placement is 1000, 1000, 6500 x 6500 twips.
            QCOMPARE(window.geometry(), QRect(67, 67, 433, 433));
            window.setGeometry(150, 120, 800, 600);

            // Answering no makes close() fail, and no placement is written yet.
            env.prompter.answers.enqueue(false);
            QVERIFY(!window.close());
            QCOMPARE(env.prompter.shown.last().text,
                     QStringLiteral("Êtes vous certain de vouloir quitter le logiciel ?"));
            QCOMPARE(env.prompter.shown.last().title, QStringLiteral("Fermeture"));
            QCOMPARE(env.settings.read("Nidarel", "Settings", "MainLeft"), QString());

            // Set so the test can see that an accepted close clears it.
            window.session().breedingBookKeptOpen = true;
            env.prompter.answers.enqueue(true);
            QVERIFY(window.close());
            QVERIFY(!window.session().breedingBookKeptOpen);
        }
        // After the window is gone, the placement is stored in twips, pixels times 15: 150 → 2250,
        // 120 → 1800, 800 → 12000, 600 → 9000. A new window reads it back into the same pixel
        // rectangle.
        QCOMPARE(env.settings.read("Nidarel", "Settings", "MainLeft"), QStringLiteral("2250"));
        QCOMPARE(env.settings.read("Nidarel", "Settings", "MainTop"), QStringLiteral("1800"));
        QCOMPARE(env.settings.read("Nidarel", "Settings", "MainWidth"), QStringLiteral("12000"));
        QCOMPARE(env.settings.read("Nidarel", "Settings", "MainHeight"), QStringLiteral("9000"));
        frmMain again(env.prompter, env.clock, env.settings);
        QCOMPARE(again.geometry(), QRect(150, 120, 800, 600));
    }

    void quitStopsOnAnEditThatCannotBeSaved()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        Record r;
        r.numeroBague = QStringLiteral("A1");
        r.anneeNaissance = 2024;
        const qint64 ref = window.session().records().insert(r);
        QWidget *screen = window.navigator().openScreen(QStringLiteral("frmModifFiche"));
        QVERIFY(screen);
        auto *day = ScreenDriver::child<QLineEdit>(screen, "txtJourNaissance");
        // 'ab' is not a valid day, so the record cannot be saved with this edit.
        QTest::keyClicks(day, QStringLiteral("ab"));
        auto *month = ScreenDriver::child<QLineEdit>(screen, "txtMoisNaissance");
        QTest::keyClicks(month, QStringLiteral("4"));
        // Cleared so that only the messages of the quit are counted.
        env.prompter.clear();

        env.prompter.answers.enqueue(true);
        // The first answer confirms the quit. The second answers no to dropping the changes, which
        // cancels the quit.
        env.prompter.answers.enqueue(false); // the changes are kept
        QVERIFY(!window.close());
        // The quit question, why the record cannot be saved, whether to drop its changes.
        QCOMPARE(env.prompter.shown.size(), 3);
        QVERIFY(!env.prompter.shown[1].question);
        QVERIFY(env.prompter.shown[2].question);
        // The screen stays open and active, and the breeding stays open, so the user can correct
        // the edit.
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(window.mdiArea()->activeSubWindow()->widget(), screen);
        QVERIFY(window.session().database.isOpen());

        // Corrected, the quit saves it and goes through.
        day->clear();
        QTest::keyClicks(day, QStringLiteral("3"));
        env.prompter.answers.enqueue(true);
        // With the day now 3, the quit saves the record: day 3 and month 4 are both stored.
        QVERIFY(window.close());
        const std::optional<Record> saved = window.session().records().record(ref);
        QVERIFY(saved);
        QCOMPARE(saved->jourNaissance, std::optional<int>(3));
        QCOMPARE(saved->moisNaissance, std::optional<int>(4));
    }

    void quitDropsAnEditThatCannotBeSavedWhenAsked()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        Record r;
        r.numeroBague = QStringLiteral("A1");
        r.anneeNaissance = 2024;
        const qint64 ref = window.session().records().insert(r);
        QWidget *screen = window.navigator().openScreen(QStringLiteral("frmModifFiche"));
        QVERIFY(screen);
        QTest::keyClicks(ScreenDriver::child<QLineEdit>(screen, "txtJourNaissance"), QStringLiteral("ab"));
        env.prompter.answers.enqueue(true); // quit
        // The first answer confirms the quit. The second agrees to drop the invalid changes, so
        // the quit completes.
        env.prompter.answers.enqueue(true); // drop the changes
        QVERIFY(window.close());
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
        // The dropped edit leaves the record with no birth day.
        QVERIFY(!window.session().records().record(ref)->jourNaissance);
    }

    void musicMenu()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        menuAction(window, "mnuActiverMusique")->trigger();
        // Each music entry writes its choice, 'oui' or 'non', to the same settings key.
        QCOMPARE(env.settings.read("Nidarel", "Musique", "demande"), QStringLiteral("oui"));
        menuAction(window, "mnuDesactiverMusique")->trigger();
        QCOMPARE(env.settings.read("Nidarel", "Musique", "demande"), QStringLiteral("non"));
    }

    void compactionFromTheMenu()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        env.prompter.clear();
        menuAction(window, "mnuOptimiser")->trigger();
        QCOMPARE(env.prompter.texts(), QStringList{" Les données de votre elevage ont été optimisées avec succés "});
        QVERIFY(window.session().database.isOpen());
        // The day's copy made on entering, then the one made before compacting: the compacted copy
        // itself, checked in full once, so the file reopens without a second full check.
        const QList<Backups::Entry> copies = Backups::list(Backups::folder("Pigeons", "Cauchois"));
        // Two copies exist: the day's copy made on entering, and the one made by compaction.
        QCOMPARE(copies.size(), 2);
        const QString breeding = ProgramFolder::breedingsFolder() + "/Pigeons__Cauchois.sqlite";
        const auto bytes = [](const QString &file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The first listed copy matches the breeding file byte for byte.
        QCOMPARE(bytes(copies.first().path), bytes(breeding));
        // The file's stamp is stored under the file name, which marks it as already checked in
        // full.
        QCOMPARE(env.settings.read("Nidarel", "Verifications", "Pigeons__Cauchois.sqlite"),
                 BreedingDatabase::stamp(breeding));
        const QString work =
            BreedingDatabase::compactionWorkFile(ProgramFolder::breedingsFolder() + "/Pigeons__Cauchois");
        // The compaction's work file is removed once the compaction succeeds.
        QVERIFY(!QFile::exists(work));

        // A leftover work file: the reason, then the failure message, and the breeding stays usable.
        QFile leftover(work);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        env.prompter.clear();
        menuAction(window, "mnuOptimiser")->trigger();
        // With the work file already present, two messages are shown: first the reason, which says
        // the file exists, then the failure message.
        QCOMPARE(env.prompter.shown.size(), 2);
        QVERIFY(env.prompter.shown[0].text.contains("existe déjà"));
        QCOMPARE(env.prompter.shown[1].text,
                 QStringLiteral(" L'optimisation ne peut se faire pour l'instant !, essayez plus tard "));
        QVERIFY(window.session().database.isOpen());
    }

    void restoringACopyFromTheMenu()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        const QString folder = Backups::folder("Pigeons", "Cauchois");
        // Waits for the day's copy to be written before counting the copies.
        window.session().dailyBackup.wait();
        QCOMPARE(Backups::list(folder).size(), 1); // the day's copy, of the new breeding
        Record bird;
        bird.numeroBague = "FR-1";
        bird.anneeNaissance = 2024;
        window.session().records().insert(bird);
        QVERIFY(window.session().navigator);
        window.navigator().openScreen("frmModifFiche");
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

        // The entry comes after the program's own ones.
        const QList<QAction *> tools = window.findChild<QMenu *>("mnuUtilitaires")->actions();
        // Gives an action's position in the Utilitaires menu, or -1 when no action has that name.
        const auto at = [&tools](const char *name) {
            for (int i = 0; i < tools.size(); ++i)
                if (tools.at(i)->objectName() == QLatin1String(name))
                    return i;
            return -1;
        };
        QVERIFY(at("mnuRestaurerSauvegarde") > at("mnuChangerElevage"));
        QCOMPARE(menuAction(window, "mnuRestaurerSauvegarde")->text(), "Restaurer une sauvegarde");

        env.prompter.clear();
        env.prompter.answers.enqueue(true);
        bool missed = false;
        // The restore dialog is answered by clicking cmdRestaurer. The queued yes confirms the
        // replacement.
        whenModal([](QWidget *w) { ScreenDriver::click(w, "cmdRestaurer"); }, &missed);
        menuAction(window, "mnuRestaurerSauvegarde")->trigger();
        QVERIFY(!missed);
        QCOMPARE(env.prompter.shown.size(), 2);
        QVERIFY(env.prompter.shown[0].question);
        QCOMPARE(env.prompter.shown[0].text,
                 "Remplacer les données de votre élevage par la sauvegarde du 15/03/2024 à 12:00 (0 fiches) ? "
                 "Les données actuelles seront gardées comme une sauvegarde de plus.");
        QCOMPARE(env.prompter.shown[1].text, "La sauvegarde a été restaurée. Les données remplacées ont été "
                                             "gardées comme une sauvegarde de plus.");
        QVERIFY(window.session().database.isOpen());
        // Restoring closes every open screen. The record inserted after the day's copy is gone.
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
        QVERIFY(window.session().records().recordsWithRing("FR-1").isEmpty());
        const QList<Backups::Entry> copies = Backups::list(folder);
        QCOMPARE(copies.size(), 2);
        // Two copies now exist. The first listed one holds a single record, the FR-1 data that was
        // replaced.
        QCOMPARE(copies.first().records, 1);
    }

    void resetPreferences()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        const QString prefs = ProgramFolder::preferencesFolder();
        QFile other(prefs + "/Mondain");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("old");
        other.close();
        // Changed so that resetting can be seen to bring the ring label back to 'Bague'.
        window.session().labels.ringNumber = "Anneau";

        // No: nothing happens.
        env.prompter.clear();
        env.prompter.answers.enqueue(false);
        menuAction(window, "mnuReinitialiser")->trigger();
        QVERIFY(QFile::exists(prefs + "/Mondain"));
        QCOMPARE(env.prompter.shown.last().title, QStringLiteral("Attention"));

        // Yes: every file goes, the current breed's come back, and the selection is shown again.
        env.prompter.clear();
        env.prompter.answers.enqueue(true);
        bool selectionShown = false;
        whenModal([&](QWidget *w) {
            selectionShown = qobject_cast<frmChoixElevage *>(w) != nullptr;
            // The selection appears while the breeding is closed.
            QVERIFY(!window.session().database.isOpen());
            ScreenDriver::child<QPushButton>(qobject_cast<frmChoixElevage *>(w), "cmdEntrer")->click();
        });
        menuAction(window, "mnuReinitialiser")->trigger();
        QVERIFY(selectionShown);
        QVERIFY(!QFile::exists(prefs + "/Mondain"));
        QVERIFY(QFile::exists(prefs + "/Cauchois"));
        QCOMPARE(window.session().labels.ringNumber, QStringLiteral("Bague"));
        // The second message shown confirms the reset.
        QCOMPARE(env.prompter.texts().at(1), QStringLiteral("Préferences reinitialisées !"));
        QVERIFY(window.session().database.isOpen());

        // An empty folder: the deletion fails, its reason is shown, and nothing else runs.
        for (const QString &f : QDir(prefs).entryList(QDir::Files))
            QFile::remove(prefs + "/" + f);
        env.prompter.clear();
        env.prompter.answers.enqueue(true);
        menuAction(window, "mnuReinitialiser")->trigger();
        QCOMPARE(env.prompter.shown.size(), 2);
        QVERIFY(env.prompter.shown[1].text.contains("Préférences"));
        QVERIFY(window.session().database.isOpen());
    }

    void changeBreedingClosesAndAsksAgain()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        // The queued yes answers the creation question for the new Lapins/Geant breeding.
        env.prompter.answers.enqueue(true);
        whenModal([](QWidget *w) {
            auto *selection = qobject_cast<frmChoixElevage *>(w);
            ScreenDriver::child<QComboBox>(selection, "cmbChoixElevage")->setEditText("Lapins");
            ScreenDriver::child<QComboBox>(selection, "cmbChoixRace")->setEditText("Geant");
            ScreenDriver::child<QPushButton>(selection, "cmdEntrer")->click();
        });
        menuAction(window, "mnuChangerElevage")->trigger();
        // The session, the title and the database file all follow the newly entered breeding.
        QCOMPARE(window.session().type, QStringLiteral("Lapins"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Elevage de Lapins pour la race  Geant"));
        QVERIFY(window.session().database.path().endsWith("Lapins__Geant.sqlite"));
    }

    void changeBreedingClosesTheScreensOfTheOldOne()
    {
        // A hatching-parameters window left open would save the old breeding's values into
        // the new one: every child screen closes before the breeding changes.
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        showAndEnter(env, window);
        QVERIFY(window.navigator().openScreen(QStringLiteral("frmEclosion")));
        QVERIFY(window.navigator().openScreen(QStringLiteral("frmTablePreferences")));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        whenModal([](QWidget *w) {
            auto *selection = qobject_cast<frmChoixElevage *>(w);
            ScreenDriver::child<QComboBox>(selection, "cmbChoixElevage")->setEditText("Lapins");
            ScreenDriver::child<QComboBox>(selection, "cmbChoixRace")->setEditText("Geant");
            ScreenDriver::child<QPushButton>(selection, "cmdEntrer")->click();
        });
        env.prompter.answers.enqueue(true);
        menuAction(window, "mnuChangerElevage")->trigger();
        QTRY_VERIFY(window.mdiArea()->subWindowList().isEmpty());
        QCOMPARE(window.session().breed, QStringLiteral("Geant"));
        // The hatching parameters stored for the new breeding hold a delay of 18 with the hatching
        // reminder on.
        const std::optional<HatchingParams> params = window.session().params().load();
        QVERIFY(params);
        QCOMPARE(params->delay, 18);
        QVERIFY(params->remindHatching);
    }

    void aboutShowsTheSplashWithItsCloseButton()
    {
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        bool visible = false;
        QString version;
        whenModal([&](QWidget *w) {
            auto *splash = qobject_cast<frmSplash *>(w);
            visible = ScreenDriver::child<QPushButton>(splash, "cmdFermer")->isVisible();
            version = splash->findChild<QLabel *>("lblVersion")->text();
            // The splash is shown from the menu with its close button visible. That button is also
            // what closes it here.
            ScreenDriver::child<QPushButton>(splash, "cmdFermer")->click();
        });
        menuAction(window, "mnuVersion")->trigger();
        QVERIFY(visible);
        QCOMPARE(version, QStringLiteral("Version 1.0"));
        frmSplash startup;
        // At startup, the splash keeps its close button hidden.
        QVERIFY(!ScreenDriver::child<QPushButton>(&startup, "cmdFermer")->isVisibleTo(&startup));
    }
};

NIDAREL_TEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
