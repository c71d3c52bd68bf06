#pragma once

#include "core/genealogy/Pedigree.h"

#include <QDate>
#include <QString>

class QPainter;
class QRectF;

// A pedigree drawn on one page (A4 landscape is meant): the bird on the left, each generation
// in a column to its right with lines joining every bird to its parents, the coefficient of
// inbreeding and its common ancestors at the foot. Any number of generations up to five.
namespace PedigreeSheet {

struct Texts
{
    QString title;           // "ASCENDANCE SUR CINQ GÉNÉRATIONS"
    QString subtitle;        // the ring number and the breed
    QString inbreeding;      // "Consanguinité : 6,25 %"
    QString commonAncestors; // "Ancêtres communs : ..."
    QDate printDate;
};

void paint(QPainter &painter, const QRectF &page, const Pedigree &tree, const Texts &texts);

} // namespace PedigreeSheet
