/*
 * Each case turns music on and counts plays on the environment's sound object: one for the
 * opening, then one more for each return to the screen. MDI screens are opened through the TestHub
 * and switched against a blank child. frmOptResultatExpo is shown as its own window and switched
 * against a second top-level widget.
 */
#include "support/BreedingFixture.h"
#include "support/TestHub.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/shows/frmOptResultatExpo.h"

#include "support/TestMain.h"
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QtTest>

// Screens greet every activation with their sound, not only their opening: as child windows
// of the main window and as windows of their own.
class tst_ActivationWatcher : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a screen's object name with the sound file it must play last; of these rows,
    // only the records screen expects Pig2.wav.
    void everyActivationOfAChildWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("sound");
        QTest::newRow("hit parade") << "frmHitParade" << "Pig1.wav";
        QTest::newRow("complementarity") << "frmStatParCouple" << "Pig1.wav";
        QTest::newRow("production statistics") << "frmComplementaire" << "Pig1.wav";
        QTest::newRow("records") << "frmModifFiche" << "Pig2.wav";
        QTest::newRow("ancestry") << "frmAscendance" << "Pig1.wav";
    }

    void everyActivationOfAChildWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, sound);
        BreedingFixture f;
        f.season(); // the record screen shows the year's records rather than offering a first one
        TestHub hub(f.session());
        f.env.settings.setMusicOn(true);
        hub.mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowActive(hub.mdiArea()));
        // frmAscendance is opened by type, the other screens by object name.
        QWidget *opened = screen == QLatin1String("frmAscendance") ? hub.open<frmAscendance>() : hub.openScreen(screen);
        QVERIFY(opened);
        QTRY_COMPARE(f.env.sound.playCount(), 1);
        // The screen's parent is its QMdiSubWindow, which setActiveSubWindow needs.
        auto *mine = qobject_cast<QMdiSubWindow *>(opened->parentWidget());
        QMdiSubWindow *other = hub.addChild(new QWidget);
        // Two round trips show that a repeated activation plays again, not just the opening.
        // QTRY_COMPARE waits for a play that may arrive through the event loop.
        for (int back = 1; back <= 2; ++back) {
            hub.mdiArea()->setActiveSubWindow(other);
            hub.mdiArea()->setActiveSubWindow(mine);
            QTRY_COMPARE(f.env.sound.playCount(), 1 + back);
        }
        QCOMPARE(f.env.sound.lastPlayed(), sound);
    }

    void everyActivationOfAWindowOfItsOwn()
    {
        BreedingFixture f;
        f.env.settings.setMusicOn(true);
        frmOptResultatExpo results(f.session());
        QWidget other;
        results.show();
        QVERIFY(QTest::qWaitForWindowActive(&results));
        QCOMPARE(f.env.sound.playCount(), 1);
        // Each round trip activates the other window and back, waiting until each one is active so
        // that both changes of activation take place.
        for (int back = 1; back <= 2; ++back) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            results.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&results));
            QTRY_COMPARE(f.env.sound.playCount(), 1 + back);
        }
        QCOMPARE(f.env.sound.lastPlayed(), QStringLiteral("Pig1.wav"));
    }
};

NIDAREL_TEST_MAIN(tst_ActivationWatcher)
#include "tst_ActivationWatcher.moc"
