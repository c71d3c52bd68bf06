// Printing: the animals recap list, its first preview page and its PDF.
#include "BenchCases.h"
#include "ui/printing/frmChoixAnnee.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include <functional>

namespace {

// --- The animals recap list: first preview page, PDF -----------------------------------------

// The paint routine the print menu hands to the preview, as "OK" in the year choice makes it.
std::function<void(QPrinter *)> recapPaint()
{
    std::function<void(QPrinter *)> paint;
    bench->prompter.onPreview = [&paint](const QString &, const std::function<void(QPrinter *)> &given) {
        paint = given;
    };
    frmChoixAnnee dialog(*bench->session, bench->mdi.get());
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    bench->prompter.onPreview = nullptr;
    return paint;
}

void recapPreviewScreen(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        const std::function<void(QPrinter *)> paint = recapPaint();
        if (!paint)
            break;
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&paint](QPrinter *p) { paint(p); });
        preview.resize(900, 700);
        preview.show();
        QCoreApplication::processEvents(); // the pages laid out, the first one drawn
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
    if (pages < 1)
        state.SkipWithError("aucune page dans l'aperçu");
    bench->silent(state);
}

void recapPdfScreen(benchmark::State &state)
{
    const QString pdf = bench->home.filePath(QStringLiteral("recapitulatif.pdf"));
    for (auto _ : state) {
        const std::function<void(QPrinter *)> paint = recapPaint();
        if (!paint)
            break;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(&printer);
    }
    if (QFileInfo(pdf).size() < 1000)
        state.SkipWithError("aucun PDF écrit");
    bench->silent(state);
}

void recapRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT refFiche, numeroBague, sexe, variete, photographie, anneeNaissance, "
                                    "souche, vivant, vente FROM Identites WHERE anneeNaissance = ? "
                                    "ORDER BY numeroBague, refFiche"),
                     {bench->year});
}

} // namespace

QList<BenchCase> printingCases()
{
    return {
        {"recapitulatif_apercu/ecran", recapPreviewScreen},
        {"recapitulatif_pdf/ecran", recapPdfScreen},
        {"recapitulatif/brut", recapRaw},
    };
}

QList<Operation> printingRows()
{
    return {
        {QStringLiteral("Récapitulatif des animaux : première page d'aperçu"),
         QStringLiteral("recapitulatif_apercu/ecran"), QStringLiteral("recapitulatif/brut"), kOpeningMs, 0},
        {QStringLiteral("Récapitulatif des animaux : PDF"), QStringLiteral("recapitulatif_pdf/ecran"),
         QStringLiteral("recapitulatif/brut"), 0, 3},
    };
}
