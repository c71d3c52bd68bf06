/*
 * Opens the file and prints every page through a PDF writer at 1200 dpi with the given title and
 * page layout, then answers whether the file closed without error and holds data.
 */
#include "core/printing/PdfFile.h"

#include "core/printing/PagedDocument.h"

#include <QFile>
#include <QPdfWriter>

namespace {
constexpr int kPrinterDpi = 1200; // a high-resolution printer's
} // namespace

bool writePdf(const PagedDocument &document, const QString &file, const QString &title, const QPageLayout &page)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer lives in its own scope so it is gone before the file is closed and its size
        // read.
        QPdfWriter writer(&out);
        writer.setResolution(kPrinterDpi);
        writer.setTitle(title);
        writer.setPageLayout(page);
        document.print(writer);
    }
    out.close();
    return out.error() == QFileDevice::NoError && out.size() > 0;
}
