#pragma once

#include <QPageLayout>
#include <QString>

class PagedDocument;

// Writes every page of a document to a PDF file, on the given page (size, orientation, margins)
// and at the resolution a printer prints at. A PDF writer, not a printer: no print system is
// asked for its printers, which can take long where one is slow to answer. False when the file
// cannot be written.
bool writePdf(const PagedDocument &document, const QString &file, const QString &title, const QPageLayout &page);
