#pragma once

#include <QString>

// The text of a PDF's pages as poppler's pdftotext extracts it (what a reader of the file can
// select and search); text drawn outside a page is not in it. Empty when the file cannot be
// read. Needs poppler-utils (scripts/deps).
QString pdfText(const QString &pdfPath);
