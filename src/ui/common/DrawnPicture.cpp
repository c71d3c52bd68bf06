/*
 * Draws four small pictures into transparent square pixmaps at run time, each in the same order of
 * steps. canvas makes the empty pixmap, then prepare scales the painter so every shape is placed
 * on a 100 by 100 grid whatever the size. The shapes are then painted in order, each later one
 * covering the earlier ones. The nest and egg helpers are shared: eggs paints its two eggs before
 * the nest so the bowl hides their lower ends, and hatching likewise ends with the nest.
 */
#include "ui/common/DrawnPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Filled transparent so only the drawn shapes show, since a new QPixmap's contents are otherwise
// undefined.
QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Drawn on a 100 x 100 grid, scaled to the picture's size.
void prepare(QPainter &p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Example: size 64 gives a factor of 0.64, so grid point (100, 100) lands on the pixmap's
    // corner (64, 64); dividing by 100.0 keeps sizes below 100 from truncating the factor to 0.
    p.scale(size / 100.0, size / 100.0);
}

void nest(QPainter &p)
{
    p.setPen(QPen(QColor(110, 80, 40), 3));
    p.setBrush(QColor(170, 130, 70));
    QPainterPath bowl;
    bowl.moveTo(10, 62);
    // From (10, 62) the curve dips to near y 96 and rises back to (90, 62); closing the subpath
    // joins the two ends with the straight rim.
    bowl.cubicTo(18, 96, 82, 96, 90, 62);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.setPen(QPen(QColor(120, 90, 45), 2));
    // Straw strokes start at x 18, 30, 42, 54, 66 and 78, each slanting 10 right and 10 down
    // across the bowl.
    for (int x = 18; x <= 80; x += 12)
        p.drawLine(QPointF(x, 70), QPointF(x + 10, 80));
}

void egg(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(QColor(150, 140, 120), 2));
    p.setBrush(QColor(250, 246, 232));
    p.drawEllipse(box);
}
} // namespace

namespace DrawnPicture {

QPixmap pigeon(bool male, int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    prepare(p, size);
    // The outline is the body colour darkened: darker(150) divides its brightness by 1.5.
    const QColor body = male ? QColor(112, 128, 150) : QColor(196, 140, 150);
    const QColor dark = body.darker(150);

    p.setPen(QPen(dark, 2));
    p.setBrush(body);
    QPainterPath shape; // body and tail, facing left
    shape.moveTo(30, 42);
    shape.cubicTo(36, 66, 62, 76, 92, 70);
    shape.lineTo(80, 60);
    shape.cubicTo(70, 48, 52, 40, 38, 36);
    shape.closeSubpath();
    p.drawPath(shape);
    p.drawEllipse(QRectF(18, 22, 24, 22)); // head
    p.setBrush(body.lighter(115));
    QPainterPath wing;
    wing.moveTo(44, 48);
    wing.cubicTo(56, 44, 72, 50, 80, 62);
    wing.cubicTo(64, 64, 52, 60, 44, 48);
    p.drawPath(wing);
    p.setBrush(QColor(120, 170, 140)); // the neck's sheen
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(30, 38, 12, 10));
    p.setBrush(QColor(230, 170, 60)); // beak
    QPolygonF beak{{18, 32}, {8, 35}, {18, 37}};
    p.drawPolygon(beak);
    p.setBrush(Qt::black); // eye
    p.drawEllipse(QRectF(25, 28, 4, 4));
    p.setPen(QPen(QColor(200, 90, 80), 2)); // legs
    p.drawLine(QPointF(50, 72), QPointF(48, 84));
    p.drawLine(QPointF(60, 73), QPointF(60, 85));

    // The pixel size 30 is in grid units, so the sign scales with the picture; it is centred in
    // the top-right 40 by 40 cell.
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(male ? QColor(30, 70, 160) : QColor(190, 40, 90));
    p.drawText(QRectF(60, 0, 40, 40), Qt::AlignCenter, male ? QStringLiteral("\u2642") : QStringLiteral("\u2640"));
    return pixmap;
}

QPixmap eggs(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    prepare(p, size);
    // Eggs first and nest last: the bowl, which starts at y 62, covers the eggs' lower ends so
    // they seem to sit in it.
    egg(p, QRectF(24, 36, 26, 34));
    egg(p, QRectF(48, 34, 26, 34));
    nest(p);
    return pixmap;
}

QPixmap hatching(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    prepare(p, size);
    // The chick's head above the broken shell.
    p.setPen(QPen(QColor(200, 160, 30), 2));
    p.setBrush(QColor(255, 220, 80));
    // The head goes in before the shell, so the shell's jagged top, from y 38 down, covers the
    // head's lower part.
    p.drawEllipse(QRectF(36, 16, 28, 26));
    p.setBrush(QColor(240, 140, 40));
    p.drawPolygon(QPolygonF{{36, 30}, {28, 32}, {36, 35}});
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(43, 24, 4, 4));
    // The lower shell, with its broken edge.
    p.setPen(QPen(QColor(150, 140, 120), 2));
    p.setBrush(QColor(250, 246, 232));
    QPainterPath shell;
    shell.moveTo(28, 40);
    shell.lineTo(36, 48);
    shell.lineTo(44, 38);
    shell.lineTo(52, 48);
    shell.lineTo(60, 38);
    shell.lineTo(72, 44);
    // After the zig-zag broken edge from (28, 40) to (72, 44), the curve rounds the bottom and
    // returns to (28, 40), closing the shell.
    shell.cubicTo(76, 80, 24, 80, 28, 40);
    p.drawPath(shell);
    nest(p);
    return pixmap;
}

QPixmap health(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    prepare(p, size);
    // Cap, neck and amber glass body.
    p.setPen(QPen(QColor(120, 120, 130), 2));
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(36, 8, 28, 14), 3, 3);
    const QColor glass(190, 120, 50);
    p.setPen(QPen(glass.darker(150), 2));
    // Neck and body share this pen and brush; the neck spans y 22 to 32, meeting the cap's bottom
    // and the body's top.
    p.setBrush(glass);
    p.drawRect(QRectF(41, 22, 18, 10));
    p.drawRoundedRect(QRectF(26, 32, 48, 60), 10, 10);
    // The label and its cross.
    p.setPen(QPen(QColor(150, 140, 120), 2));
    p.setBrush(QColor(250, 246, 232));
    p.drawRoundedRect(QRectF(32, 46, 36, 34), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(46, 51, 8, 24));
    p.drawRect(QRectF(38, 59, 24, 8));
    // A light on the glass.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(29, 36, 5, 50), 2, 2);
    return pixmap;
}

} // namespace DrawnPicture
