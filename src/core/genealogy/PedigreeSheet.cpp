/*
 * Draws a pedigree onto one page with a QPainter. The head (title, subtitle) is laid from the top
 * down and the foot (inbreeding, common ancestors, print date) from the bottom up, and the
 * generation columns share the space left between them. Positions are numbered as in a binary
 * heap: 0 is the subject and the parents of k are 2k+1 and 2k+2, so each block's column and
 * vertical slot follow from its index alone. Connector lines are drawn first, then each block's
 * text, all inside one save/restore of the painter.
 */
#include "core/genealogy/PedigreeSheet.h"

#include "core/printing/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace {
// Shown in place of every field of an empty position, and in place of a blank strain, so a missing
// value still leaves a mark on the sheet.
const QString kEmpty = QStringLiteral("_");

// One caption per column, indexed by generation; it holds five entries, which is why the caption
// loop also stops at g < 5.
const QString kColumnCaptions[] = {QStringLiteral("Sujet"), QStringLiteral("Parents"), QStringLiteral("Grands-parents"),
                                   QStringLiteral("Arrière-grands-parents"),
                                   QStringLiteral("5e génération")};

// A line of text in a box, cut with "…" when it does not fit.
void line(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
          Qt::Alignment alignment = Qt::AlignLeft)
{
    painter.setFont(font);
    // Metrics are taken against the painter's device, so widths match that device's resolution,
    // such as a printer's, rather than the screen's.
    const QFontMetricsF metrics(font, painter.device());
    // Text is always centred vertically in the box; only the horizontal alignment comes from the
    // caller.
    painter.drawText(box, int(alignment | Qt::AlignVCenter), metrics.elidedText(text, Qt::ElideRight, box.width()));
}

double lineHeight(QPainter &painter, const QFont &font)
{
    // Bound to the same device as line(), so the heights used for layout match what is drawn.
    return QFontMetricsF(font, painter.device()).height();
}
} // namespace

namespace PedigreeSheet {

void paint(QPainter &painter, const QRectF &page, const Pedigree &tree, const Texts &texts)
{
    const int generations = tree.generations();
    const QFont titleFont = ReportRenderer::font(14, true);
    const QFont subtitleFont = ReportRenderer::font(11, false);
    const QFont captionFont = ReportRenderer::font(8, true);
    const QFont ringFont = ReportRenderer::font(9, true);
    const QFont textFont = ReportRenderer::font(8, false);
    const QFont smallFont = ReportRenderer::font(7, false);
    const QFont inbreedingFont = ReportRenderer::font(11, true);
    painter.save();
    painter.setPen(Qt::black);

    // Head: title and subject.
    double top = page.top();
    const double titleHeight = lineHeight(painter, titleFont);
    line(painter, QRectF(page.left(), top, page.width(), titleHeight), texts.title, titleFont, Qt::AlignHCenter);
    top += titleHeight;
    const double subtitleHeight = lineHeight(painter, subtitleFont);
    line(painter, QRectF(page.left(), top, page.width(), subtitleHeight), texts.subtitle, subtitleFont,
         Qt::AlignHCenter);
    // Leaves half a subtitle line blank before the column captions.
    top += subtitleHeight * 1.5;

    // Foot: coefficient, common ancestors, print date.
    const double smallHeight = lineHeight(painter, smallFont);
    const double inbreedingHeight = lineHeight(painter, inbreedingFont);
    // The foot is stacked upwards from the page bottom: print date lowest, then common ancestors,
    // then the inbreeding line, bottom moving up by each line's own height.
    double bottom = page.bottom() - smallHeight;
    line(painter, QRectF(page.left(), bottom, page.width(), smallHeight),
         QStringLiteral("Imprimé le ") + texts.printDate.toString(QStringLiteral("dd/MM/yyyy")), smallFont,
         Qt::AlignRight);
    const double textHeight = lineHeight(painter, textFont);
    bottom -= textHeight;
    line(painter, QRectF(page.left(), bottom, page.width(), textHeight), texts.commonAncestors, textFont);
    bottom -= inbreedingHeight;
    line(painter, QRectF(page.left(), bottom, page.width(), inbreedingHeight), texts.inbreeding, inbreedingFont);
    // Half an inbreeding line of space separates body and foot; from here bottom is the lower edge
    // of the body.
    bottom -= inbreedingHeight * 0.5;

    // Columns, one per generation, with their captions.
    const double gap = page.width() * 0.02;
    // Columns share the width left after the gaps; e.g. five generations on 1000 units: gap 20,
    // columnWidth = (1000 - 4 × 20) / 5 = 184.
    const double columnWidth = (page.width() - (generations - 1) * gap) / generations;
    const double captionHeight = lineHeight(painter, captionFont);
    for (int g = 0; g < generations && g < 5; ++g)
        line(painter, QRectF(page.left() + g * (columnWidth + gap), top, columnWidth, captionHeight),
             kColumnCaptions[g], captionFont);
    // The body starts below the captions plus 0.4 of a caption line; every block is placed between
    // top and bottom.
    top += captionHeight * 1.4;
    const double bodyHeight = bottom - top;

    // A block per position: four lines while they fit in the slot, else the ring and one line.
    auto blockRect = [&](int position, double height) {
        int g = 0;
        // Finds the generation g of a position: generation g holds positions 2^g - 1 to 2^(g+1) -
        // 2. E.g. position 4: 4 >= 1, 4 >= 3, 4 < 7, so g = 2.
        while (position >= (2 << g) - 1)
            ++g;
        const int count = 1 << g;
        const double slot = bodyHeight / count;
        // The count positions of a generation each get an equal slot of the body and are centred
        // in it; position 4 is second of four, so its centre is top + 1.5 × bodyHeight / 4.
        const double centre = top + slot * (position - (count - 1) + 0.5);
        return QRectF(page.left() + g * (columnWidth + gap), centre - height / 2, columnWidth, height);
    };
    const double ringHeight = lineHeight(painter, ringFont);
    const double fourLines = ringHeight + 3 * textHeight;
    auto heightOf = [&](int position) {
        int g = 0;
        while (position >= (2 << g) - 1)
            ++g;
        // The four-line block is used only when the slot has 10 % to spare; otherwise the ring
        // plus one small line. Returning fourLines itself keeps the equality test in the drawing
        // loop exact.
        return bodyHeight / (1 << g) >= fourLines * 1.1 ? fourLines : ringHeight + smallHeight;
    };

    // A width of 0 gives a cosmetic pen, one device pixel wide whatever the transform.
    painter.setPen(QPen(Qt::black, 0));
    const int positions = int(tree.positions.size());
    // Only children whose both parent positions are in the list get connectors.
    for (int child = 0; 2 * child + 2 < positions; ++child) {
        const QRectF c = blockRect(child, heightOf(child));
        const QPointF from(c.right() + gap * 0.1, c.center().y());
        // Each connector runs right from the child, turns at the middle of the gap, goes
        // vertically to the parent's centre line, then right to the parent's block; the 0.1 gap
        // offsets keep lines off the text.
        const double elbow = c.right() + gap / 2;
        for (int parent : {2 * child + 1, 2 * child + 2}) {
            const QRectF p = blockRect(parent, heightOf(parent));
            const QPointF to(p.left() - gap * 0.1, p.center().y());
            painter.drawLine(from, QPointF(elbow, from.y()));
            painter.drawLine(QPointF(elbow, from.y()), QPointF(elbow, to.y()));
            painter.drawLine(QPointF(elbow, to.y()), to);
        }
    }
    for (int k = 0; k < positions; ++k) {
        const Pedigree::Position &p = tree.positions[k];
        const double height = heightOf(k);
        const QRectF box = blockRect(k, height);
        // Empty positions keep their block, filled with placeholders, so the shape of the tree
        // stays visible.
        const QString ring = p.filled() ? p.ring : kEmpty;
        const QString variety = p.filled() ? p.variety : kEmpty;
        const QString year = p.filled() ? p.birthYear : kEmpty;
        const QString strain = p.filled() && !p.strain.isEmpty() ? p.strain : kEmpty;
        line(painter, QRectF(box.left(), box.top(), box.width(), ringHeight), ring, ringFont);
        // The height from heightOf picks the layout: three separate lines under the ring, or one
        // small line joining variety, year and strain with middle dots.
        if (height == fourLines) {
            double y = box.top() + ringHeight;
            for (const QString &text : {variety, year, strain}) {
                line(painter, QRectF(box.left(), y, box.width(), textHeight), text, textFont);
                y += textHeight;
            }
        } else {
            line(painter, QRectF(box.left(), box.top() + ringHeight, box.width(), smallHeight),
                 QStringList{variety, year, strain}.join(QStringLiteral(" · ")), smallFont);
        }
    }
    // Puts back the pen and font changed above, leaving the caller's painter as it came.
    painter.restore();
}

} // namespace PedigreeSheet
