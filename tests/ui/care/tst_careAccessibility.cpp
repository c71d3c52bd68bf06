/*
 * Checks that each of seven care and opening screens leaves no control a screen reader would find
 * unnamed. Each data row names one screen; the test builds it on a breeding that holds one care
 * and one aviary, shows it, and asks ScreenDriver::unnamedControls for the controls without a
 * name. A failure prints their list.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/breeding/frmChoixOuverture.h"
#include "ui/care/GestionSoins.h"
#include "ui/care/frmCarnetSante.h"
#include "ui/care/frmSoinAjout.h"
#include "ui/care/frmSoinIndividuel.h"
#include "ui/care/frmSoins.h"
#include "ui/care/frmSoinsCollectif.h"

#include "support/TestMain.h"

#include <QtTest>
#include <memory>

// Screen readers drive the program: every control a user can reach says what it is.
class tst_careAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *name : {"frmSoins", "frmSoinAjout", "frmSoinIndividuel", "frmSoinsCollectif", "GestionSoins",
                                 "frmCarnetSante", "frmChoixOuverture"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, screen);
        BreedingFixture f;
        TestHub hub(f.session());
        // The screens get a care and an aviary to list.
        f.care(QStringLiteral("Vermifuge"));
        f.aviary(QStringLiteral("V1"));
        // The widget is owned here and deleted at the end of each row.
        std::unique_ptr<QWidget> widget;
        Session &s = f.session();
        // Any row name not matched falls to the last branch and builds frmChoixOuverture.
        if (screen == QLatin1String("frmSoins"))
            widget = std::make_unique<frmSoins>(s);
        else if (screen == QLatin1String("frmSoinAjout"))
            widget = std::make_unique<frmSoinAjout>(s);
        else if (screen == QLatin1String("frmSoinIndividuel"))
            widget = std::make_unique<frmSoinIndividuel>(s);
        else if (screen == QLatin1String("frmSoinsCollectif"))
            widget = std::make_unique<frmSoinsCollectif>(s);
        else if (screen == QLatin1String("GestionSoins"))
            widget = std::make_unique<GestionSoins>(s);
        else if (screen == QLatin1String("frmCarnetSante"))
            widget = std::make_unique<frmCarnetSante>(s);
        else
            widget = std::make_unique<frmChoixOuverture>(s);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        const QStringList unnamed = ScreenDriver::unnamedControls(widget.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    }
};

NIDAREL_TEST_MAIN(tst_careAccessibility)
#include "tst_careAccessibility.moc"
