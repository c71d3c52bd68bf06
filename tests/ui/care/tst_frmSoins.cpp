/*
 * Checks the care menu frmSoins: each entry hides the menu, makes exactly one hub call and leaves
 * its screen as the active MDI child, while monMenu(2) only closes it. The expected call strings
 * are the hub method, then a space and its argument; the argument is empty for the two treatment
 * entries.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/frmSoins.h"

#include "support/TestMain.h"

#include <QtTest>

using namespace ScreenDriver;

class tst_frmSoins : public QObject
{
    Q_OBJECT

private slots:
    // Each entry closes the menu, then opens its screen.
    void entriesOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("screen");
        QTest::newRow("catalogue") << "lblChoixDeSoins(0)"
                                   << "openCareCatalogue"
                                   << "frmSoinAjout";
        QTest::newRow("individual") << "lblChoixDeSoins(1)"
                                    << "startTreatment "
                                    << "frmSoinIndividuel";
        QTest::newRow("collective") << "lblChoixDeSoins(2)"
                                    << "startCollectiveTreatment "
                                    << "frmSoinsCollectif";
        QTest::newRow("follow-up") << "lblChoixDeSoins(3)"
                                   << "openCareFollowUp all"
                                   << "GestionSoins";
    }

    void entriesOpenTheirScreens()
    {
        QFETCH(QString, entry);
        QFETCH(QString, call);
        QFETCH(QString, screen);
        // A care and an aviary are seeded so that opening a screen meets neither the
        // empty-catalogue nor the no-aviary "Bienvenue !" question seen in the other care tests.
        BreedingFixture f;
        f.care(QStringLiteral("Vermifuge"));
        f.aviary(QStringLiteral("V1"));
        TestHub hub(f.session());
        hub.mdiArea()->show();
        frmSoins menu(f.session());
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        click(&menu, entry);
        QVERIFY(!menu.isVisible());
        QCOMPARE(hub.calls, QStringList{call});
        // Compares the active child's object name with the class name given in the data.
        QCOMPARE(hub.mdiArea()->activeSubWindow()->widget()->objectName(), screen);
    }

    void fermerOpensNothing()
    {
        BreedingFixture f;
        TestHub hub(f.session());
        frmSoins menu(f.session());
        menu.show();
        click(&menu, QStringLiteral("monMenu(2)"));
        QVERIFY(!menu.isVisible());
        QVERIFY(hub.calls.isEmpty());
    }
};

NIDAREL_TEST_MAIN(tst_frmSoins)
#include "tst_frmSoins.moc"
