#include "care/GestionSoins.h"
#include "common/Sql.h"
#include "genealogy/frmGenerations.h"
#include "genealogy/frmPropositions.h"
#include "genealogy/frmVerifGenealogie.h"
#include "printing/frmChoixAnnee.h"
#include "reproduction/frmConfirmCouple.h"
#include "reproduction/frmDetailAccouplement.h"
#include "reproduction/frmGestionEclosions.h"
#include "shows/frmOptResultatExpo.h"
#include "statistics/frmComplementaire.h"
#include "statistics/frmHitParade.h"
#include "statistics/frmStatParCouple.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include <QAction>
#include <QFile>
#include <QTableView>
#include "support/TestMain.h"

#include <QtTest>

using namespace ScreenDriver;

namespace {

// Every "Exporter (CSV)" of the program, each written whole to its expected file
// (tests/ui/shell/csv/<name>.csv). A change of what a file holds updates that file on purpose:
// run this test with NIDAREL_REWRITE_CSV=1, then read the difference before committing it.
const char *const kRewrite = "NIDAREL_REWRITE_CSV";

QString expectedPath(const QString &name)
{
    return QStringLiteral(NIDAREL_TESTS_DIR "/ui/shell/csv/") + name + QStringLiteral(".csv");
}

// Empty when csv is the expected file to the byte; otherwise where they part.
QString compareWithExpected(const QString &name, const QByteArray &csv)
{
    if (csv.isEmpty())
        return QStringLiteral("nothing was exported");
    QFile file(expectedPath(name));
    if (qEnvironmentVariableIsSet(kRewrite)) {
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            return QStringLiteral("cannot write ") + file.fileName();
        qInfo("%s written again", qPrintable(file.fileName()));
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 is missing: run with %2=1 to write it").arg(file.fileName(), QLatin1String(kRewrite));
    const QByteArray expected = file.readAll();
    if (csv == expected)
        return QString();
    const QList<QByteArray> got = csv.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
        if (got.value(i) != want.value(i))
            return QStringLiteral("%1, line %2:\n  expected: %3\n  exported: %4\n(%5=1 writes the file again)")
                .arg(file.fileName())
                .arg(i + 1)
                .arg(QString::fromUtf8(want.value(i)).trimmed(), QString::fromUtf8(got.value(i)).trimmed(),
                     QLatin1String(kRewrite));
    return QString();
}

// One breeding for every export: a pedigree (P x M, their products B and S, and X;1 born
// before its parents), the couple B x S mated in 2024 with two products and a laying to hatch,
// treatments, a show result, characteristic values; texts with quotes, ";" and a leading "=".
struct Fixture
{
    BreedingFixture f;
    TestHub hub{f.session()};
    qint64 aviary = f.aviary(QStringLiteral("Volière d'été"), 6);
    qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
    qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
    qint64 b = f.record(QStringLiteral("B"), 2020, QStringLiteral("Male"));
    qint64 s = f.record(QStringLiteral("S"), 2020, QStringLiteral("Femelle"));
    qint64 o = f.record(QStringLiteral("O"), 2020, QStringLiteral("Femelle"));
    qint64 late = f.record(QStringLiteral("X;1"), 2016, QStringLiteral("Male"));
    qint64 pm = f.couple(p, m);
    qint64 pmMating = f.mating(pm, 2019, aviary, 1, 10, 4);
    qint64 bs = f.couple(b, s);
    qint64 bsMating = f.mating(bs, 2024, aviary, 2, 5, 3);
    qint64 quoted = f.record(QStringLiteral("FR\"24"), 2024, QStringLiteral("Male"));
    qint64 second = f.record(QStringLiteral("FR-24-2"), 2024, QStringLiteral("Femelle"));

    Fixture()
    {
        for (qint64 product : {b, s, late})
            f.product(product, pm, pmMating);
        for (qint64 product : {quoted, second})
            f.product(product, bs, bsMating);
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET variete = 'Bleu', souche = 'Dubois; fils', "
                                        "jourNaissance = 4, moisNaissance = 5"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET variete = 'Rouge écaillé' WHERE refFiche = ?"), {o});
        Sql::run(f.db(), QStringLiteral("UPDATE Liaisons SET Car1 = 'Bon', Car2 = 'Très \"fin\"'"));
        Sql::run(f.db(), QStringLiteral("UPDATE Liaisons SET Car1 = 'Moyen' WHERE refFicheLiaison = ?"), {s});
        f.laying(bsMating, QDate(2024, 3, 1), 2);   // hatches on the 19th
        f.laying(pmMating, QDate(2024, 2, 26), 3);  // due today
        const qint64 wormer = f.care(QStringLiteral("Vermifuge"), QStringLiteral("J7"));
        f.treatment(wormer, b, QDate(2024, 3, 2), QStringLiteral("J7"));
        f.collectiveTreatment(wormer, aviary, QDate(2024, 3, 1), QStringLiteral("M1"));
        const qint64 result = f.showResult(b, QStringLiteral("Paris"), QStringLiteral("1er Prix"), 2.5,
                                           QDate(2024, 2, 10));
        Sql::run(f.db(),
                 QStringLiteral("UPDATE ResultatExpositions SET refChampionatDe = 'National', "
                                "commentaires = '=1+1; très \"beau\"' WHERE refResultat = ?"),
                 {result});
    }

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

#define COMPARE_CSV(name, csv)                                                                                         \
    do {                                                                                                               \
        const QString problem = compareWithExpected(QStringLiteral(name), csv);                                       \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)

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
            QVERIFY(screen.prepare(QStringLiteral("B"), QString()));
            COMPARE_CSV("propositions", x.exported(&screen, QStringLiteral("grdPartenaires")));
        }
        {
            frmGenerations screen(x.f.session());
            screen.chercher(QStringLiteral("B"));
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            auto *matings = child<QTableView>(&screen, QStringLiteral("MflxAccouplementCouples"));
            QTest::mouseClick(matings->viewport(), Qt::LeftButton, {},
                              matings->visualRect(matings->model()->index(0, 3)).center());
            COMPARE_CSV("generations-accouplements", x.exported(matings));
            COMPARE_CSV("generations-produits", x.exported(&screen, QStringLiteral("MflxDetailProduits")));
            click(&screen, QStringLiteral("cmdImprimmer"));
            COMPARE_CSV("descendance", x.exportedPreview());
        }
        x.hub.mdiArea()->show();
        x.hub.checkPedigrees();
        auto *checks = x.hub.find<frmVerifGenealogie>();
        QVERIFY(checks);
        COMPARE_CSV("verification-genealogie", x.exported(checks, QStringLiteral("grdProblemes")));
        click(checks, QStringLiteral("cmdImprimmer"));
        COMPARE_CSV("verification-genealogie-liste", x.exportedPreview());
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
            click(&dialog, QStringLiteral("cmdOK"));
            COMPARE_CSV("liste-recapitulative-elevage", x.exportedPreview());
        }
        {
            frmChoixAnnee dialog(x.f.session());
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
