/*
 * Tests the aviary diagram, which shows one frame per mating of a year in an aviary, eight frames
 * to a page, with paging buttons and a print flow. The print flow goes through the print-parameter
 * dialog to a preview callback. The local Fixture seeds matings in boxes 1 to n, opens the diagram
 * on its aviary and year, and captures the title and paint function handed to the prompter's
 * preview hook. Print tests answer the modal dialog with whenModal before clicking Imprimer. They
 * then run the captured paint function on a recording printer or a PDF printer to check page
 * counts, text, orientation, scaling and the state the diagram is left in.
 */
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/PdfReading.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "ui/reproduction/ParamImpr.h"
#include "ui/reproduction/frmSchema.h"

#include "support/TestMain.h"
#include <QGroupBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <QtTest>
#include <memory>

using namespace ScreenDriver;

namespace {
// The message the prompter should show when painting onto a printer that cannot start.
const QString kPrintError =
    "Une erreur s'est produite, toutes nos excuses, il vous faudras peut être redémarer le logiciel !";

// An aviary with n matings of 2004, one a box, and a diagram on it.
struct Fixture
{
    BreedingFixture breeding;
    qint64 aviary = 0;
    QList<std::pair<qint64, qint64>> boxes; // couple and mating of box i + 1
    std::unique_ptr<frmSchema> diagram;
    // Filled by the preview hook; tests reset it to null to prove that a later print never reached
    // the preview.
    std::function<void(QPrinter *)> paint;
    QString title;

    explicit Fixture(int matings)
    {
        // Given 40 boxes, so box i exists for every mating the tests create.
        aviary = breeding.aviary(QStringLiteral("Volière d'été"), 40);
        for (int i = 1; i <= matings; ++i) {
            const qint64 c = breeding.couple(breeding.record(QStringLiteral("M%1").arg(i), 2001, "Male"),
                                             breeding.record(QStringLiteral("F%1").arg(i), 2002, "Femelle"));
            // Mating i goes in box i with birds Mi and Fi, so the captions and rings identify each
            // box.
            boxes << std::pair{c, breeding.mating(c, 2004, aviary, i)};
        }
        // Instead of showing a preview, the hook stores the title and paint function so a test can
        // paint later onto a printer of its choosing; capturing this ties the hook to this
        // Fixture's lifetime.
        breeding.env.prompter.onPreview = [this](const QString &t, const std::function<void(QPrinter *)> &p) {
            title = t;
            paint = p;
        };
    }
    ScriptedPrompter &prompter() { return breeding.env.prompter; }

    frmSchema *open()
    {
        diagram = std::make_unique<frmSchema>(breeding.session());
        // Aviary, year and name are assigned between construction and show(), and tests read the
        // loaded frames right after open() returns.
        diagram->RefDeVoliere = aviary;
        diagram->AnneeDelevage = 2004;
        diagram->nomDeLaVoliere = QStringLiteral("Volière d'été");
        diagram->show();
        return diagram.get();
    }
    QStringList captions() const
    {
        QStringList out;
        // Only visible frames count; the diagram keeps frmSchema::Frames group boxes and hides
        // those left without a mating on the current page.
        for (int i = 0; i < frmSchema::Frames; ++i) {
            auto *frame = child<QGroupBox>(diagram.get(), QStringLiteral("CdrCase(%1)").arg(i));
            if (frame->isVisibleTo(diagram.get()))
                out << frame->title();
        }
        return out;
    }
    // "Imprimer", then the print parameters answered by the given control.
    void print(const QString &option, const QString &button)
    {
        // The handler is armed before the click because Imprimer opens the parameter dialog
        // modally and would otherwise block the test.
        whenModal([=](QWidget *params) {
            click(params, option);
            click(params, button);
        });
        click(diagram.get(), "cmdImprimer");
    }
    bool shown(const QString &button) const { return child(diagram.get(), button)->isVisibleTo(diagram.get()); }
};
} // namespace

class tst_frmSchema : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void emptyAviary();
    void framesBisAndProducts();
    void printParameters();
    void printAllPagesFromPageTwo();
    void printOnlyThePageShown();
    void cancelledPrintsNothing_data();
    void cancelledPrintsNothing();
    void printFailureLeavesTheDiagramUsable();
    void savesAPdf();
    void printedPageHoldsTheWholeDiagram();
};

void tst_frmSchema::pages_data()
{
    QTest::addColumn<int>("matings");
    QTest::addColumn<QList<int>>("framesPerPage");
    // Seventeen matings give pages of 8, 8 and 1; page p starts at Case 8(p−1)+1, so page 3 starts
    // at Case 17.
    QTest::newRow("17") << 17 << QList<int>{8, 8, 1};
    QTest::newRow("8") << 8 << QList<int>{8};
    QTest::newRow("9") << 9 << QList<int>{8, 1};
}

void tst_frmSchema::pages()
{
    QFETCH(int, matings);
    QFETCH(QList<int>, framesPerPage);
    Fixture fx(matings);
    frmSchema *d = fx.open();
    QCOMPARE(text(d, "lblNomVoliere"), QStringLiteral("Volière d'été"));
    QCOMPARE(text(d, "lblAnnee"), QStringLiteral("2004"));
    QCOMPARE(text(d, "cmdPsuiv"), QStringLiteral("Page suivante -->"));
    QCOMPARE(text(d, "cmdPprec"), QStringLiteral("<-- Page Precedante"));
    QCOMPARE(text(d, "cmdImprimer"), QStringLiteral("Imprimer"));
    QCOMPARE(text(d, "cmdQuitter"), QStringLiteral("Quitter"));
    // Without a close button in the window flags, only Quitter closes the diagram.
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    const int pages = int(framesPerPage.size());
    for (int p = 1; p <= pages; ++p) {
        QCOMPARE(text(d, "lblPage"), QStringLiteral("Page %1").arg(p));
        QCOMPARE(fx.captions().size(), framesPerPage[p - 1]);
        QCOMPARE(fx.captions().first(), QStringLiteral("Case %1").arg(8 * (p - 1) + 1));
        // Next is shown on every page but the last, and Previous on every page but the first.
        QCOMPARE(fx.shown("cmdPsuiv"), p < pages);
        QCOMPARE(fx.shown("cmdPprec"), p > 1);
        if (p < pages)
            click(d, "cmdPsuiv");
    }
    // Back from the last page: the page before, with its own matings.
    if (pages > 1) {
        click(d, "cmdPprec");
        QCOMPARE(text(d, "lblPage"), QStringLiteral("Page %1").arg(pages - 1));
        QCOMPARE(fx.captions().first(), QStringLiteral("Case %1").arg(8 * (pages - 2) + 1));
        QVERIFY(fx.shown("cmdPsuiv"));
    }
    // No message is shown when the aviary has matings.
    QVERIFY(fx.prompter().shown.isEmpty());
}

void tst_frmSchema::emptyAviary()
{
    Fixture fx(0);
    frmSchema *d = fx.open();
    QCOMPARE(fx.prompter().texts(),
             QStringList{" il n'y a encore aucune information à imprimer  pour l'année 2004 dans cette volière !"});
    QVERIFY(fx.captions().isEmpty());
    QCOMPARE(text(d, "lblNomVoliere"), QStringLiteral("Volière d'été"));
    QVERIFY(!fx.shown("cmdPsuiv"));
    QVERIFY(fx.shown("cmdQuitter"));
}

void tst_frmSchema::framesBisAndProducts()
{
    Fixture fx(2);
    // Two more matings go in box 2 of 2004, so box 2 holds three; the one for A'1 is frame 2,
    // captioned Case 2 BIS, as the expected list shows.
    const qint64 c = fx.breeding.couple(fx.breeding.record("A'1", 1999, "Male"), fx.breeding.record("B1"));
    const qint64 m = fx.breeding.mating(c, 2004, fx.aviary, 2);
    fx.breeding.mating(fx.breeding.couple(fx.breeding.record("A2"), fx.breeding.record("B2")), 2004, fx.aviary, 2);
    const qint64 p = fx.breeding.record("P'1", 2004, "Male");
    // value runs SQL with bound parameters; here it gives one product a variety, so its list line
    // shows it.
    fx.breeding.value("UPDATE Identites SET variete = 'Bleu' WHERE refFiche = ?", {p});
    fx.breeding.product(p, c, m);
    fx.breeding.product(fx.breeding.record("P2", 2004, "Femelle"), c, m);
    // A mating of another aviary never shows.
    fx.breeding.mating(c, 2004, fx.breeding.aviary("Autre"), 1);
    frmSchema *d = fx.open();
    QCOMPARE(fx.captions(), (QStringList{"Case 1", "Case 2", "Case 2 BIS", "Case 2"}));
    QCOMPARE(text(d, "BagueM(2)"), QStringLiteral("A'1"));
    QCOMPARE(text(d, "BornM(2)"), QStringLiteral("1999"));
    QCOMPARE(text(d, "BagueF(0)"), QStringLiteral("F1"));
    QCOMPARE(text(d, "BornF(0)"), QStringLiteral("2002"));
    auto *products = child<QListWidget>(d, "ListProd(2)");
    QCOMPARE(products->count(), 2);
    // Ring, variety and sex in padded columns; an empty variety keeps its blank width, as the
    // second line shows.
    QCOMPARE(products->item(0)->text(), QStringLiteral("P'1   Bleu    Male"));
    QCOMPARE(products->item(1)->text(), QStringLiteral("P2       Femelle"));
    // Frame 1 is the fixture's own box 2 mating, which has no products.
    QCOMPARE(child<QListWidget>(d, "ListProd(1)")->count(), 0);
}

void tst_frmSchema::printParameters()
{
    ParamImpr params;
    QCOMPARE(params.windowTitle(), QStringLiteral("Paramètres de l'impression"));
    QCOMPARE(child<QGroupBox>(&params, "Frame1")->title(), QStringLiteral("Imprimer"));
    QCOMPARE(text(&params, "optPageT"), QStringLiteral("Toutes les pages"));
    QCOMPARE(text(&params, "optPage"), QStringLiteral("Seulement la page en cour"));
    QCOMPARE(text(&params, "cmdOK"), QStringLiteral("OK"));
    QCOMPARE(text(&params, "cmdAnnuler"), QStringLiteral("Annuler"));
    // Toutes les pages is checked by default.
    QVERIFY(child<QRadioButton>(&params, "optPageT")->isChecked());
}

void tst_frmSchema::printAllPagesFromPageTwo()
{
    Fixture fx(17);
    frmSchema *d = fx.open();
    click(d, "cmdPsuiv");
    // All pages chosen while page 2 is shown: the print covers pages 2 and 3 only.
    fx.print("optPageT", "cmdOK");
    QVERIFY(fx.paint);
    QVERIFY(d->ImpressionON);
    // The diagram moved on to the last page; its buttons are back.
    QCOMPARE(d->page(), 3);
    QCOMPARE(text(d, "lblPage"), QStringLiteral("Page 3"));
    QVERIFY(fx.shown("cmdImprimer") && fx.shown("cmdQuitter") && fx.shown("cmdPprec"));
    QVERIFY(!fx.shown("cmdPsuiv"));

    RecordingPrinter printer;
    fx.paint(&printer);
    // contains compares whole texts, so the check for Case 1 below is not met by Case 16.
    QCOMPARE(printer.pages(), 2);
    const QStringList first = printer.textsOnPage(1);
    QVERIFY2(first.contains("Case 9") && first.contains("Case 16") && first.contains("Page 2"),
             qPrintable(first.join(',')));
    QVERIFY(!first.contains("Case 17") && !first.contains("Case 1"));
    const QStringList second = printer.textsOnPage(2);
    QVERIFY(second.contains("Case 17") && second.contains("M17") && second.contains("Page 3"));
    // The buttons are never printed.
    QVERIFY(!printer.texts().contains("Imprimer") && !printer.texts().contains("Quitter"));
}

void tst_frmSchema::printOnlyThePageShown()
{
    Fixture fx(17);
    frmSchema *d = fx.open();
    click(d, "cmdPsuiv");
    fx.print("optPage", "cmdOK");
    // Printing only the current page leaves the diagram on page 2 with both paging buttons shown.
    QCOMPARE(d->page(), 2);
    QVERIFY(fx.shown("cmdPsuiv") && fx.shown("cmdPprec"));
    RecordingPrinter printer;
    fx.paint(&printer);
    QCOMPARE(printer.pages(), 1);
    QVERIFY(printer.texts().contains("Case 9"));
}

void tst_frmSchema::cancelledPrintsNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Annuler") << false;
    QTest::newRow("close box") << true;
}

void tst_frmSchema::cancelledPrintsNothing()
{
    QFETCH(bool, closeBox);
    Fixture fx(17);
    frmSchema *d = fx.open();
    // An earlier print leaves ImpressionON set: a cancellation must still print nothing.
    fx.print("optPage", "cmdOK");
    // Cleared so the checks below prove that the cancelled print never reached the preview hook.
    fx.paint = nullptr;
    whenModal([=](QWidget *params) {
        if (closeBox)
            params->close();
        else
            click(params, "cmdAnnuler");
    });
    click(d, "cmdImprimer");
    QVERIFY(!fx.paint);
    // Cancelling clears ImpressionON and leaves page 1 with all its buttons.
    QVERIFY(!d->ImpressionON);
    QCOMPARE(d->page(), 1);
    QVERIFY(fx.shown("cmdImprimer") && fx.shown("cmdQuitter") && fx.shown("cmdPsuiv"));
}

void tst_frmSchema::printFailureLeavesTheDiagramUsable()
{
    Fixture fx(9);
    frmSchema *d = fx.open();
    // A printer that cannot start (a PDF in a folder that does not exist).
    fx.breeding.env.prompter.onPreview = [](const QString &, const std::function<void(QPrinter *)> &paint) {
        // A local printer that exists only inside the hook; painting onto it fails, and the
        // prompter must then show kPrintError.
        QPrinter broken;
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(QStringLiteral("/no/such/folder/schema.pdf"));
        paint(&broken);
    };
    fx.print("optPageT", "cmdOK");
    QCOMPARE(fx.prompter().texts(), QStringList{kPrintError});
    // With 9 matings the paint left page 2 shown, so Previous is visible and leads back to page 1.
    QVERIFY(fx.shown("cmdImprimer") && fx.shown("cmdQuitter") && fx.shown("cmdPprec"));
    click(d, "cmdPprec");
    QCOMPARE(text(d, "lblPage"), QStringLiteral("Page 1"));
}

void tst_frmSchema::savesAPdf()
{
    Fixture fx(17);
    fx.open();
    fx.print("optPageT", "cmdOK");
    QCOMPARE(fx.title, QStringLiteral("Schéma Volière d'été 2004"));
    QTemporaryDir dir;
    // A high-resolution PDF printer, so the printed layout is checked against a real paint device
    // as well as the recording one.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("schema.pdf"));
    fx.paint(&pdf);
    // The paint function sets landscape on the printer it is given, as this check after painting
    // shows.
    QCOMPARE(pdf.pageLayout().orientation(), QPageLayout::Landscape);
    QFile file(dir.filePath("schema.pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // One document with the three pages.
    QCOMPARE(bytes.count("/Type /Page\n"), 3);
}

// The printed page holds the whole diagram as the window shows it, scaled to the page: the
// title, the year, the page number and every frame with its rings and products, on the paper
// (the recording printer, portrait) as in the PDF (landscape, its text as a reader extracts it).
void tst_frmSchema::printedPageHoldsTheWholeDiagram()
{
    Fixture fx(8);
    // Products go only in boxes 1 and 8, the first and last frames of the single page, so both
    // ends of the layout are checked.
    for (int i : {0, 7}) {
        const qint64 product = fx.breeding.record(QStringLiteral("P%1").arg(i + 1), 2004, "Male");
        fx.breeding.product(product, fx.boxes[i].first, fx.boxes[i].second);
    }
    fx.open();
    fx.print("optPage", "cmdOK");
    QVERIFY(fx.paint);
    QStringList expected{"Volière d'été", "2004", "Page 1", "P1       Male", "P8       Male"};
    for (int i = 1; i <= 8; ++i)
        expected << QStringLiteral("Case %1").arg(i) << QStringLiteral("M%1").arg(i) << QStringLiteral("F%1").arg(i);

    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("schema.pdf"));
    fx.paint(&pdf);
    // Whitespace is collapsed here and in each expected line, because extracted text does not keep
    // the padded columns' spacing.
    const QString text = pdfText(dir.filePath("schema.pdf")).simplified();
    QVERIFY2(!text.isEmpty(), "no text read from the PDF (pdftotext, of poppler-utils, installed by scripts/deps)");
    for (const QString &line : std::as_const(expected))
        QVERIFY2(text.contains(line.simplified()), qPrintable(line + " not in: " + text));

    RecordingPrinter printer;
    fx.paint(&printer);
    // No text may be drawn outside the page.
    QCOMPARE(printer.textsOffPage(), QStringList());
    for (const QString &line : std::as_const(expected))
        QVERIFY2(printer.texts().contains(line), qPrintable(line));
    // Scaled to the page, not left in a corner of it.
    const QRectF drawn = printer.textArea();
    // The text's bounding box must span more than 80% of the page width; on a page 1000 units wide
    // it must exceed 800.
    QVERIFY2(drawn.width() > 0.8 * printer.width(), qPrintable(QString::number(drawn.width() / printer.width())));
}

NIDAREL_TEST_MAIN(tst_frmSchema)
#include "tst_frmSchema.moc"
