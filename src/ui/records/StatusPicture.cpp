/*
 * Paints the status pictures into a transparent square pixmap: picture() picks a shape and colour
 * for each resource number, and the helpers draw with coordinates given as fractions of the side,
 * so any size keeps the same proportions. A red diagonal stroke marks the negative statuses.
 */
#include "ui/records/StatusPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void crossOut(QPainter &p, int size)
{
    // The stroke is a twelfth of the side wide and runs from 20% to 80% of it; at 48 pixels that
    // is 4 pixels wide, from (9.6, 9.6) to (38.4, 38.4).
    p.setPen(QPen(QColor(200, 30, 30), size / 12.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.2, size * 0.2), QPointF(size * 0.8, size * 0.8));
}

void heart(QPainter &p, int size, const QColor &fill)
{
    const double s = size;
    QPainterPath path;
    // Two cubic curves leave the bottom point at 85% of the height and meet at the dip at 32%, one
    // curve per lobe.
    path.moveTo(s * 0.5, s * 0.85);
    path.cubicTo(s * 0.05, s * 0.55, s * 0.1, s * 0.15, s * 0.5, s * 0.32);
    path.cubicTo(s * 0.9, s * 0.15, s * 0.95, s * 0.55, s * 0.5, s * 0.85);
    p.setPen(QPen(fill.darker(160), s / 24.0));
    p.setBrush(fill);
    p.drawPath(path);
}

void coin(QPainter &p, int size, const QColor &fill)
{
    const double s = size;
    p.setPen(QPen(fill.darker(170), s / 20.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(qRound(s * 0.45));
    p.setFont(f);
    p.setPen(fill.darker(200));
    // The currency sign is centred in the whole square, its pixel size 45% of the side.
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("€"));
}

void plate(QPainter &p, int size, bool served)
{
    const double s = size;
    p.setPen(QPen(QColor(90, 90, 90), s / 24.0));
    p.setBrush(QColor(245, 245, 240));
    p.drawEllipse(QRectF(s * 0.18, s * 0.22, s * 0.64, s * 0.56));
    p.drawEllipse(QRectF(s * 0.3, s * 0.33, s * 0.4, s * 0.34));
    // Fork and knife on each side.
    p.drawLine(QPointF(s * 0.08, s * 0.2), QPointF(s * 0.08, s * 0.82));
    p.drawLine(QPointF(s * 0.92, s * 0.2), QPointF(s * 0.92, s * 0.82));
    // The served plate gets a brown portion in its middle; the other stays bare.
    if (served) {
        p.setBrush(QColor(190, 120, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.36, s * 0.4, s * 0.28, s * 0.2));
    }
}

} // namespace

namespace StatusPicture {

QPixmap picture(int resource, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (resource) {
    case 104: // alive
        heart(p, size, QColor(220, 40, 60));
        break;
    case 101: // dead
        heart(p, size, QColor(120, 120, 120));
        crossOut(p, size);
        break;
    case 102: // sold
        coin(p, size, QColor(240, 200, 40));
        break;
    case 105: // not sold
        coin(p, size, QColor(200, 200, 200));
        crossOut(p, size);
        break;
    case 103: // eaten
        plate(p, size, true);
        break;
    case 106: // not eaten
        plate(p, size, false);
        crossOut(p, size);
        break;
    // An unknown number gives a fully transparent pixmap of the requested size.
    default:
        break;
    }
    return pixmap;
}

} // namespace StatusPicture
