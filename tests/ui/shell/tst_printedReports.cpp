#include "SampleBreeding.h"
#include "support/GoldenFile.h"
#include "support/ModalDriver.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmGenerations.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/printing/frmImpressons.h"
#include "ui/records/frmModifFiche.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmSchema.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QPushButton>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// Every printout of the program, its texts page by page as the printer is given them, compared
// with its expected file (tests/ui/shell/reports/<name>.txt). A change of what a printout says
// updates that file on purpose: run this test with NIDAREL_REWRITE_REPORTS=1, then read the
// difference before committing it.
const QByteArray kPageMarker = "==== page ";

QString expectedPath(const QString &name)
{
    return QStringLiteral(NIDAREL_TESTS_DIR "/ui/shell/reports/") + name + QStringLiteral(".txt");
}

// The printout as text: the preview's title and the page's orientation, then each page's texts in drawing
// order, one a line, under a marker that no printed text looks like.
QByteArray transcript(const QString &title, RecordingPrinter &printer)
{
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    QByteArray out = "# " + title.toUtf8() + (landscape ? " (landscape)\n" : " (portrait)\n");
    for (int page = 1; page <= printer.pages(); ++page) {
        out += kPageMarker + QByteArray::number(page) + " / " + QByteArray::number(printer.pages()) + " ====\n";
        for (const QString &text : printer.textsOnPage(page))
            out += text.toUtf8() + '\n';
    }
    return out;
}

// "page 2, text 5": where a line of a transcript stands.
QString pageAndText(const QList<QByteArray> &lines, qsizetype line)
{
    for (qsizetype marker = std::min(line, lines.size() - 1); marker >= 0; --marker) {
        if (!lines[marker].startsWith(kPageMarker))
            continue;
        const QString page = QString::fromUtf8(lines[marker].mid(kPageMarker.size())).section(QLatin1Char(' '), 0, 0);
        return line == marker ? QStringLiteral("the marker of page %1").arg(page)
                              : QStringLiteral("page %1, text %2 (line %3)").arg(page).arg(line - marker).arg(line + 1);
    }
    return QStringLiteral("line %1, before the first page").arg(line + 1);
}

// The one printout asked since the last comparison, against its file.
QString compareWithExpected(const QString &name, QList<QByteArray> &printouts)
{
    const qsizetype count = printouts.size();
    const QByteArray printout = printouts.value(0);
    printouts.clear();
    if (count != 1)
        return QStringLiteral("%1 printouts instead of one").arg(count);
    return GoldenFile::compare(expectedPath(name), printout, "NIDAREL_REWRITE_REPORTS", pageAndText);
}

// The sample breeding, with what only printouts show: enough animals of 2024 for the list of
// the breeding to take two pages, and a comment of two lines on B's record.
struct Fixture : SampleBreeding
{
    // The transcript of each preview asked, painted while the preview is open, as its dialog
    // first paints it: that rendering turns the page, and a printed window is drawn as it
    // shows itself then.
    QList<QByteArray> printouts;

    Fixture()
    {
        for (int i = 1; i <= 12; ++i)
            f.record(QStringLiteral("FR-24-%1").arg(i + 10), 2024,
                     i % 2 ? QStringLiteral("Male") : QStringLiteral("Femelle"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET MemoIdentites = ? WHERE refFiche = ?"),
                 {QStringLiteral("Bec fin, l'œil vif.\nBon reproducteur"), b});
        f.env.prompter.onPreview = [this](const QString &title, const std::function<void(QPrinter *)> &paint) {
            RecordingPrinter printer;
            paint(&printer);
            printouts << transcript(title, printer);
        };
    }

    // The print menu's entry, with act driving the dialog it opens (the year of a list).
    void printFromMenu(int entry, const std::function<void(QWidget *)> &act = {})
    {
        frmImpressons menu(f.session());
        whenModal([&](QWidget *shown) {
            if (act)
                whenModal(act);
            click(shown, QStringLiteral("lblImpr(%1)").arg(entry));
        });
        menu.exec();
    }
};

#define COMPARE_PRINTOUT(name, printouts) GOLDEN_VERIFY(compareWithExpected(QStringLiteral(name), printouts))

} // namespace

class tst_printedReports : public QObject
{
    Q_OBJECT
private slots:
    void printMenu()
    {
        Fixture x;
        const auto ok = [](QWidget *years) { click(years, QStringLiteral("cmdOK")); };
        x.printFromMenu(0, ok);
        COMPARE_PRINTOUT("liste-recapitulative-elevage", x.printouts);
        x.printFromMenu(1, ok);
        COMPARE_PRINTOUT("liste-recapitulative-couples", x.printouts);
        x.printFromMenu(2);
        COMPARE_PRINTOUT("eclosions-a-venir", x.printouts);
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void hatchingsAndDiagram()
    {
        Fixture x;
        {
            frmGestionEclosions screen(x.f.session());
            screen.show();
            click(&screen, QStringLiteral("cmdImpr"));
            COMPARE_PRINTOUT("prochaines-eclosions", x.printouts);
        }
        // The breeding book's "Impression": every page of the aviary's diagram.
        frmSchema diagram(x.f.session());
        diagram.RefDeVoliere = x.aviary;
        diagram.AnneeDelevage = 2024;
        diagram.nomDeLaVoliere = QStringLiteral("Volière d'été");
        diagram.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagram));
        whenModal([](QWidget *params) {
            click(params, QStringLiteral("optPageT"));
            click(params, QStringLiteral("cmdOK"));
        });
        click(&diagram, QStringLiteral("cmdImprimer"));
        COMPARE_PRINTOUT("schema-voliere", x.printouts);
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void genealogy()
    {
        Fixture x;
        x.hub.mdiArea()->show();
        {
            frmGenerations screen(x.f.session());
            screen.chercher(QStringLiteral("P"));
            screen.show();
            click(&screen, QStringLiteral("cmdImprimmer"));
            COMPARE_PRINTOUT("descendance", x.printouts);
        }
        x.hub.checkPedigrees();
        auto *checks = x.hub.find<frmVerifGenealogie>();
        QVERIFY(checks);
        click(checks, QStringLiteral("cmdImprimmer"));
        COMPARE_PRINTOUT("verification-genealogie", x.printouts);

        x.hub.ShellNavigator::openAncestry(QStringLiteral("FR\"24"));
        auto *ancestry = x.hub.find<frmAscendance>();
        QVERIFY(ancestry);
        QVERIFY(QTest::qWaitForWindowExposed(ancestry));
        click(ancestry, QStringLiteral("cmdImprimmer"));
        COMPARE_PRINTOUT("ascendance", x.printouts);
        child<QCheckBox>(ancestry, QStringLiteral("chkCinqGenerations"))->setChecked(true);
        click(ancestry, QStringLiteral("cmdImprimmer"));
        COMPARE_PRINTOUT("ascendance-cinq-generations", x.printouts);
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }

    void recordSheet()
    {
        Fixture x;
        x.hub.mdiArea()->show();
        x.hub.ShellNavigator::showRecord(QStringLiteral("B"));
        auto *records = x.hub.find<frmModifFiche>();
        QVERIFY(records);
        click(records, QStringLiteral("monMenu(5)"));
        COMPARE_PRINTOUT("fiche", x.printouts);
        QCOMPARE(x.f.env.prompter.texts(), QStringList());
    }
};

NIDAREL_TEST_MAIN(tst_printedReports)
#include "tst_printedReports.moc"
