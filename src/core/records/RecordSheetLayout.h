#pragma once

class QPagedPaintDevice;
class QPainter;
struct RecordSheet;

// Draws the record sheet on a page device (a printer, a PDF): title, identity,
// characteristics, parents, then the comment, which continues on further pages when long.
namespace RecordSheetLayout {
void paint(QPainter &painter, QPagedPaintDevice &device, const RecordSheet &sheet);
} // namespace RecordSheetLayout
