/*
 * Checks every CSV export of the program against its expected file. A Fixture built on
 * SampleBreeding opens each screen on the sample data, then triggers either a grid's own export
 * action or the export of the last print preview. It reads back the written file and passes the
 * bytes to compareWithExpected. The save path is taken from the prompter's file queue, so each
 * export enqueues its path just before it is triggered. Each test ends by checking that the
 * prompter showed no message.
 */
#include "SampleBreeding.h"
#include "support/GoldenFile.h"
#include "support/ScreenDriver.h"
#include "ui/care/GestionSoins.h"
#include "ui/genealogy/frmGenerations.h"
#include "ui/genealogy/frmPropositions.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/printing/frmChoixAnnee.h"
#include "ui/reproduction/frmConfirmCouple.h"
#include "ui/reproduction/frmDetailAccouplement.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/shows/frmOptResultatExpo.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmStatParCouple.h"

#include "support/TestMain.h"
#include <QAction>
#include <QFile>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// Every "Exporter (CSV)" of the program, each written whole to its expected file
// (tests/ui/shell/csv/<name>.csv). A change of what a file holds updates that file on purpose:
// run this test with NIDAREL_REWRITE_CSV=1, then read the difference before committing it.
QString compareWithExpected(const QString &name, const QByteArray &csv)
{
    // Empty bytes mean the export action was missing or no file was written. This is reported as
    // such rather than compared with the expected file.
    if (csv.isEmpty())
        return QStringLiteral("nothing was exported");
    return GoldenFile::compare(QStringLiteral(NIDAREL_TESTS_DIR "/ui/shell/csv/") + name + QStringLiteral(".csv"), csv,
                               "NIDAREL_REWRITE_CSV");
}

struct Fixture : SampleBreeding
{
    // What the grid's "Exporter (CSV)" writes.
    QByteArray exported(QWidget *control)
    {
        const QString path = f.env.home() + QLatin1Char('/') + control->objectName() + QStringLiteral(".csv");
        QFile::remove(path);
        f.env.prompter.files.enqueue(path);
        auto *action = control->findChild<QAction *>(control->objectName() + QStringLiteral("_exporterCsv"));
        if (!action)
            return {};
        action->trigger();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray exported(const QWidget *screen, const QString &control) { return exported(child(screen, control)); }

    // What the last print preview's "Exporter (CSV)" writes.
    QByteArray exportedPreview()
    {
        if (!f.env.prompter.previewCsv)
            return {};
        const QString path = f.env.home() + QStringLiteral("/apercu.csv");
        QFile::remove(path);
        f.env.prompter.files.enqueue(path);
        f.env.prompter.previewCsv();
        f.env.prompter.previewCsv = nullptr;
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Compares under a fixed name, which is also the base name of the expected file in the csv folder.
#define COMPARE_CSV(name, csv) GOLDEN_VERIFY(compareWithExpected(QStringLiteral(name), csv))

} // namespace

class tst_csvExports : public QObject
{
    Q_OBJECT
private slots:
    void genealogy()
    {
        Fixture x;
        {
            frmPropositions screen(x.f.session());
            // A single ring with no partner, so the screen lists possible partners of B.
            QVERIFY(screen.prepare(QStringLiteral("B"), QString()));
            COMPARE_CSV("propositions", x.exported(&screen, QStringLiteral("grdPartenaires")));
        }
        {
            frmGenerations screen(x.f.session());
            screen.chercher(QStringLiteral("B"));
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            auto *matings = child<QTableView>(&screen, QStringLiteral("MflxAccouplementCouples"));
            // The first mating row is clicked on column 3 before the matings and products grids
            // are exported.
            QTest::mouseClick(matings->viewport(), Qt::LeftButton, {},
                              matings->visualRect(matings->model()->index(0, 3)).center());
            COMPARE_CSV("generations-accouplements", x.exported(matings));
            COMPARE_CSV("generations-produits", x.exported(&screen, QStringLiteral("MflxDetailProduits")));
            // Printing leaves a preview whose export exportedPreview then runs.
            click(&screen, QStringLiteral("cmdImprimmer"));
            COMPARE_CSV("descendance", x.exportedPreview());
        }
        x.hub.mdiArea()->show();
        // The pedigree check opens frmVerifGenealogie inside the hub, where find then locates it.
        x.hub.checkPedigrees();
        auto *checks = x.hub.find<frmVerifGenealogie>();
        QVERIFY(checks);
        COMPARE_CSV("verification-genealogie", x.exported(checks, QStringLiteral("grdProblemes")));
        click(checks, QStringLiteral("cmdImprimmer"));
        COMPARE_CSV("verification-genealogie-liste", x.exportedPreview());
        // No message may have been shown during any of these exports.
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void reproduction()
    {
        Fixture x;
        {
            frmGestionEclosions screen(x.f.session());
            COMPARE_CSV("eclosions", x.exported(&screen, QStringLiteral("MSFEclosions")));
            screen.imprimer();
            COMPARE_CSV("eclosions-a-venir", x.exportedPreview());
        }
        {
            frmConfirmCouple screen(x.f.session());
            // The couple and year must be set before Charge() loads the grid.
            screen.NumeroCouple = x.bs;
            screen.NumeroAnnee = QStringLiteral("2024");
            screen.Charge();
            COMPARE_CSV("confirmation-couple", x.exported(&screen, QStringLiteral("MSHFlexGrid1")));
        }
        {
            frmDetailAccouplement screen(x.f.session());
            screen.NumeroCouple = x.bs;
            screen.NumeroAnnee = QStringLiteral("2024");
            screen.FicheMaleInfo = QStringLiteral("B");
            screen.FicheFemelleInfo = QStringLiteral("S");
            // No load call is made here: the grid is exported after the screen has been shown and
            // exposed.
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            COMPARE_CSV("detail-accouplements", x.exported(&screen, QStringLiteral("MSHFlexGrid1")));
        }
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void recapLists()
    {
        Fixture x;
        {
            frmChoixAnnee dialog(x.f.session());
            dialog.show();
            // OK is pressed with the dialog as it opens, which produces the recap list of the
            // breeding.
            click(&dialog, QStringLiteral("cmdOK"));
            COMPARE_CSV("liste-recapitulative-elevage", x.exportedPreview());
        }
        {
            frmChoixAnnee dialog(x.f.session());
            // prepareMatings switches the same dialog to the recap list of couples.
            dialog.prepareMatings();
            dialog.show();
            click(&dialog, QStringLiteral("cmdOK"));
            COMPARE_CSV("liste-recapitulative-couples", x.exportedPreview());
        }
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void careAndShows()
    {
        Fixture x;
        x.hub.mdiArea()->show();
        // The care follow-up screen is opened in the hub, and both its individual and collective
        // grids are exported.
        x.hub.openCareFollowUp(false);
        auto *followUp = x.hub.find<GestionSoins>();
        QVERIFY(followUp);
        COMPARE_CSV("traitements-individuels", x.exported(followUp, QStringLiteral("MSFIndividuel")));
        COMPARE_CSV("traitements-collectifs", x.exported(followUp, QStringLiteral("MSFcollectif")));

        frmOptResultatExpo results(x.f.session());
        results.setRing(QStringLiteral("B"));
        COMPARE_CSV("resultats-expositions", x.exported(&results, QStringLiteral("LstResultatExpo")));
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void statistics()
    {
        Fixture x;
        {
            frmComplementaire screen(x.f.session());
            screen.RemplitCouple(QStringLiteral("B"), QStringLiteral("S"));
            screen.RemplirGrilleEclosions();
            COMPARE_CSV("statistiques-production", x.exported(&screen, QStringLiteral("GrilleProduits")));
        }
        SearchCriteria females;
        females.sexe = QStringLiteral("Femelle");
        {
            frmStatParCouple screen(x.f.session());
            // A female-only search fills the upper grid before it is exported.
            screen.ChargeRecherche(females, true);
            COMPARE_CSV("complementarite", x.exported(&screen, QStringLiteral("GrilleListeHaut")));
        }
        x.hub.mdiArea()->show();
        auto *hitParade = x.hub.open<frmHitParade>();
        hitParade->chargeRecherche(females);
        COMPARE_CSV("hit-parade", x.exported(hitParade, QStringLiteral("lstBagueresultat")));
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }
};

NIDAREL_TEST_MAIN(tst_csvExports)
#include "tst_csvExports.moc"
