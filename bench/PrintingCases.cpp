// Printing: the animals recap list, its first preview page and its PDF.
#include "BenchCases.h"
#include "core/printing/PagedDocument.h"
#include "core/printing/PdfFile.h"
#include "support/PdfReading.h"
#include "support/RecordingPrinter.h"
#include "ui/kernel/PagePreview.h"
#include "ui/kernel/PagePreviewDialog.h"
#include "ui/printing/frmChoixAnnee.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <utility>

namespace {

// The first page of a list's preview, whatever the list's length.
constexpr double kPreviewMs = 100;

// --- The animals recap list: first preview page, PDF -----------------------------------------

// The document the print menu hands to the preview, as "OK" in the year choice makes it.
std::shared_ptr<PagedDocument> recapDocument()
{
    bench->prompter.previewDocument.reset();
    frmChoixAnnee dialog(*bench->session, bench->mdi.get());
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    return std::exchange(bench->prompter.previewDocument, nullptr);
}

// The preview as the prompter opens it, until its first page is on screen.
void recapPreviewScreen(benchmark::State &state)
{
    int pages = 0;
    int firstDrawn = 0;
    for (auto _ : state) {
        const std::shared_ptr<PagedDocument> document = recapDocument();
        if (!document)
            break;
        QPrinter printer(QPrinter::HighResolution);
        PagePreviewDialog preview(printer, document);
        preview.resize(900, 700);
        preview.show();
        QCoreApplication::processEvents(); // the first page drawn
        pages = preview.preview()->pageCount();
        firstDrawn = preview.preview()->drawnPages().value(0);
    }
    state.counters["pages"] = pages;
    if (pages < 1 || firstDrawn != 1)
        state.SkipWithError("la première page de l'aperçu n'est pas dessinée");
    bench->silent(state);
}

// "Enregistrer en PDF" of the preview: every page, on the preview's page.
void recapPdfScreen(benchmark::State &state)
{
    const QString pdf = bench->home.filePath(QStringLiteral("recapitulatif.pdf"));
    QFile::remove(pdf);
    QPrinter preview(QPrinter::HighResolution);
    for (auto _ : state) {
        const std::shared_ptr<PagedDocument> document = recapDocument();
        if (!document)
            break;
        preview.setPageOrientation(document->orientation());
        if (!writePdf(*document, pdf, QStringLiteral("Liste récapitulative"), preview.pageLayout())) {
            state.SkipWithError("PDF non écrit");
            break;
        }
    }
    const int pages = pdfPageCount(pdf);
    state.counters["pages"] = pages;
    if (pages < 1)
        state.SkipWithError("aucun PDF écrit");
    bench->silent(state);
}

// The rows of the list read raw, as the screen must read them to print them.
const QString kRecapRows = QStringLiteral("SELECT refFiche, numeroBague, sexe, variete, photographie, anneeNaissance, "
                                          "souche, vivant, vente FROM Identites WHERE anneeNaissance = ? "
                                          "ORDER BY numeroBague, refFiche");

// What the PDF cannot do without: the list's rows read raw on the raw connection, and the same
// pages drawn by the same report engine on a printer that keeps nothing, measured as the PDF's
// printer is. What the PDF costs beyond is writing it.
void recapDrawnRaw(benchmark::State &state)
{
    const std::shared_ptr<PagedDocument> document = recapDocument();
    if (!document)
        return state.SkipWithError("aucun aperçu demandé");
    QPrinter model(QPrinter::HighResolution);
    model.setOutputFormat(QPrinter::PdfFormat);
    model.setPageOrientation(document->orientation());
    RecordingPrinter printer(model, false);
    for (auto _ : state) {
        bench->fetch(kRecapRows, {bench->year});
        document->print(printer);
    }
    state.counters["pages"] = printer.pages();
}

void recapRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(kRecapRows, {bench->year});
}

} // namespace

QList<BenchCase> printingCases()
{
    return {
        {"recapitulatif_apercu/ecran", recapPreviewScreen},
        {"recapitulatif_pdf/ecran", recapPdfScreen},
        {"recapitulatif_pdf/brut", recapDrawnRaw},
        {"recapitulatif/brut", recapRaw},
    };
}

QList<Operation> printingRows()
{
    return {
        {QStringLiteral("Récapitulatif des animaux : première page d'aperçu"),
         QStringLiteral("recapitulatif_apercu/ecran"), QStringLiteral("recapitulatif/brut"), kPreviewMs, 0},
        // Against the same pages drawn on a printer that keeps nothing.
        {QStringLiteral("Récapitulatif des animaux : PDF"), QStringLiteral("recapitulatif_pdf/ecran"),
         QStringLiteral("recapitulatif_pdf/brut"), 0, 3},
    };
}
