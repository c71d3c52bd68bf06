#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// What a reader of a PDF file gets from it, through poppler's tools (poppler-utils, installed
// by scripts/deps).

// The text of its pages as pdftotext extracts it (what can be selected and searched); text
// drawn outside a page is not in it. Empty when the file cannot be read.
QString pdfText(const QString &pdfPath);
// Its first page drawn by pdftoppm at that resolution; null when the file cannot be read.
QImage pdfPageImage(const QString &pdfPath, int dpi = 50);
// Its pages as the file lists them, and the size of its first page in points (empty when
// the file cannot be read): read from the file itself, as a viewer lays it out.
int pdfPageCount(const QString &pdfPath);
QSizeF pdfPageSize(const QString &pdfPath);
