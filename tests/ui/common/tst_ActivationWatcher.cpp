#include "ui/shows/frmOptResultatExpo.h"
#include "support/BreedingFixture.h"
#include "support/TestHub.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include "support/TestMain.h"

#include <QtTest>

// Screens greet every activation with their sound, not only their opening: as child windows
// of the main window and as windows of their own.
class tst_ActivationWatcher : public QObject
{
    Q_OBJECT

private slots:
    void everyActivationOfAChildWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("hit parade") << "frmHitParade";
        QTest::newRow("complementarity") << "frmStatParCouple";
        QTest::newRow("production statistics") << "frmComplementaire";
    }

    void everyActivationOfAChildWindow()
    {
        QFETCH(QString, screen);
        BreedingFixture f;
        TestHub hub(f.session());
        f.env.settings.setMusicOn(true);
        hub.mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowActive(hub.mdiArea()));
        QWidget *opened = hub.openScreen(screen);
        QVERIFY(opened);
        QTRY_COMPARE(f.env.sound.playCount(), 1);
        auto *mine = qobject_cast<QMdiSubWindow *>(opened->parentWidget());
        QMdiSubWindow *other = hub.addChild(new QWidget);
        for (int back = 1; back <= 2; ++back) {
            hub.mdiArea()->setActiveSubWindow(other);
            hub.mdiArea()->setActiveSubWindow(mine);
            QTRY_COMPARE(f.env.sound.playCount(), 1 + back);
        }
        QCOMPARE(f.env.sound.lastPlayed(), QStringLiteral("Pig1.wav"));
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
