/*
 * Implements Prompter with Qt's dialogs, each modal and parented to the active modal widget, else
 * the active window. Message boxes get a spacer row so their titles stay readable. The two
 * printPreview variants show either QPrintPreviewDialog fed by a paint callback or
 * PagePreviewDialog on a PagedDocument; both get a saving bar whose PDF action probes the chosen
 * file, then calls the variant's own savePdf.
 */
#include "ui/kernel/QtPrompter.h"

#include "core/printing/PagedDocument.h"
#include "core/printing/PdfFile.h"
#include "ui/kernel/PagePreviewDialog.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>

namespace {
QWidget *parentWindow()
{
    QWidget *w = QApplication::activeModalWidget();
    // A modal dialog comes first, so a message asked from inside a dialog stays above it.
    return w ? w : QApplication::activeWindow();
}

// A short message makes a narrow box whose frame cuts its title down to "...": keep the
// box wide enough for the title and the frame's buttons.
void keepTitleReadable(QMessageBox &box)
{
    // The title's width plus 160 for the frame's buttons, at least 260: a title 150 wide gives
    // 310.
    const int width = qMax(260, box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160);
    // The spacer takes a new row spanning every column; a layout other than a grid is left as it
    // is.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}
} // namespace

void QtPrompter::information(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parentWindow());
    keepTitleReadable(box);
    box.exec();
}

bool QtPrompter::question(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.setDefaultButton(QMessageBox::Yes);
    keepTitleReadable(box);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompter::retry(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parentWindow());
    QPushButton *again = box.addButton(QStringLiteral("Réessayer"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(again);
    keepTitleReadable(box);
    box.exec();
    // Any way of closing other than Réessayer gives false.
    return box.clickedButton() == again;
}

QString QtPrompter::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, filter);
}

QString QtPrompter::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, folder, filter);
}

std::optional<QColor> QtPrompter::colour(const QColor &initial, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(initial, parentWindow(), title);
    // getColor gives an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

namespace {

// Besides printing, a preview keeps the document as a PDF file (or its list as CSV). These have
// a row of their own under the preview's tool bar: at its end they would hide behind its
// overflow arrow on a 1024-pixel screen. savePdf writes every page to the file it is given, on
// the preview's page, and answers whether it could.
void addSavingBar(QDialog &dialog, const QPrinter &printer, const QString &title, const QString &pdfPath,
                  const std::function<bool(const QString &, const QPageLayout &)> &savePdf,
                  const std::function<void()> &saveCsv)
{
    // Without a box layout the dialog gets no saving bar.
    auto *column = qobject_cast<QBoxLayout *>(dialog.layout());
    if (!column)
        return;
    auto *bar = new QToolBar(&dialog);
    bar->setObjectName(QStringLiteral("barEnregistrer"));
    // Position 1 puts the bar just after the first item, which in PagePreviewDialog's column is
    // its tool bar.
    column->insertWidget(1, bar);
    QAction *pdf = bar->addAction(QStringLiteral("Enregistrer en PDF"));
    pdf->setObjectName(QStringLiteral("actEnregistrerPdf"));
    // dialog and printer are captured by reference and live for the whole exec; title, pdfPath and
    // savePdf are copied.
    QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &printer, title, pdfPath, savePdf] {
        // With no path given, the trimmed title is proposed: " Portée 3 " gives "Portée 3.pdf".
        QString file =
            QFileDialog::getSaveFileName(&dialog, QStringLiteral("Enregistrer en PDF"),
                                         pdfPath.isEmpty() ? title.trimmed() + QStringLiteral(".pdf") : pdfPath,
                                         QStringLiteral("Document PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        // Case-insensitive, so "Liste.PDF" is kept as it is.
        if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file += QStringLiteral(".pdf");
        // A folder that cannot be written would otherwise give no file and no word.
        QFile probe(file);
        // Opening for writing creates or empties the file; it is closed before savePdf writes it.
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.close();
        // savePdf runs only when the probe passed, and either failure shows the same message.
        if (!writable || !savePdf(file, printer.pageLayout())) {
            QMessageBox box(QMessageBox::Warning, title,
                            QStringLiteral("Impossible d'enregistrer le document PDF dans « %1 » : "
                                           "vérifiez que le dossier existe et que vous pouvez y écrire.")
                                .arg(QDir::toNativeSeparators(file)),
                            QMessageBox::Ok, &dialog);
            box.exec();
        }
    });
    // The CSV action is added only when a saveCsv callback was given.
    if (saveCsv) {
        QAction *csv = bar->addAction(QStringLiteral("Exporter (CSV)"));
        csv->setObjectName(QStringLiteral("actExporterCsv"));
        QObject::connect(csv, &QAction::triggered, &dialog, [saveCsv] { saveCsv(); });
    }
}

} // namespace

void QtPrompter::printPreview(const QString &title, const std::function<void(QPrinter *)> &paint,
                              const QString &pdfPath, const std::function<void()> &saveCsv)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parentWindow());
    dialog.setWindowTitle(title);
    // The preview asks for its pages again on each rendering, and each request goes to paint.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter *p) { paint(p); });
    // A new PDF printer takes the page layout from the preview's printer; it always answers true,
    // so only the probe can report a failure for this variant.
    const auto savePdf = [&paint, title](const QString &file, const QPageLayout &page) {
        QPrinter pdfPrinter(QPrinter::HighResolution);
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        pdfPrinter.setOutputFileName(file);
        pdfPrinter.setDocName(title);
        pdfPrinter.setPageLayout(page);
        paint(&pdfPrinter);
        return true;
    };
    // The printer is passed by reference and its page layout read when the button is pressed, so
    // the user's page setup applies to the PDF.
    addSavingBar(dialog, printer, title, pdfPath, savePdf, saveCsv);
    dialog.resize(900, 700);
    dialog.exec();
}

void QtPrompter::printPreview(const QString &title, const std::shared_ptr<PagedDocument> &document,
                              const QString &pdfPath, const std::function<void()> &saveCsv)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    PagePreviewDialog dialog(printer, document, parentWindow());
    dialog.setWindowTitle(title);
    // writePdf's result becomes savePdf's answer, so a failed write shows the message.
    const auto savePdf = [document, title](const QString &file, const QPageLayout &page) {
        return writePdf(*document, file, title, page);
    };
    addSavingBar(dialog, printer, title, pdfPath, savePdf, saveCsv);
    dialog.resize(900, 700);
    dialog.exec();
}
