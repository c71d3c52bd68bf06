/*
 * Turns a prize name into a cup number and paints that cup into a label as a 64 by 72 pixmap,
 * coloured per cup, with the digit 1, 2 or 3 on the bowl of the numbered cups.
 */
#include "ui/shows/TrophyPicture.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace TrophyPicture {

// Only the first character counts: a name starting with 2 gives 114, and an empty name or one
// starting with any other character gives 116.
int cupFor(const QString &prize)
{
    if (prize.startsWith(QLatin1Char('1')))
        return 113;
    if (prize.startsWith(QLatin1Char('2')))
        return 114;
    if (prize.startsWith(QLatin1Char('3')))
        return 115;
    return 116;
}

void show(QLabel *label, int cup)
{
    // Gold, silver, bronze, then a plain gold cup without a number.
    static const QColor colours[4] = {QColor(230, 180, 40), QColor(190, 195, 205), QColor(195, 125, 60),
                                      QColor(220, 175, 50)};
    // Numbers outside 113 to 116 are clamped, so 100 paints cup 1 and 200 the plain cup, while the
    // "cup" property keeps the number as given.
    const int index = qBound(0, cup - 113, 3);
    QPixmap pixmap(64, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours[index].darker(160), 2));
    p.setBrush(colours[index]);
    QPainterPath bowl;
    bowl.moveTo(10, 6);
    bowl.lineTo(54, 6);
    bowl.cubicTo(54, 34, 42, 42, 32, 42);
    bowl.cubicTo(22, 42, 10, 34, 10, 6);
    p.drawPath(bowl);
    p.drawArc(0, 10, 16, 18, 90 * 16, 180 * 16);
    p.drawArc(48, 10, 16, 18, -90 * 16, 180 * 16);
    p.drawRect(28, 42, 8, 14);
    p.drawRoundedRect(16, 56, 32, 10, 3, 3);
    if (index < 3) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(colours[index].darker(250));
        p.drawText(QRect(10, 6, 44, 32), Qt::AlignCenter, QString::number(index + 1));
    }
    p.end();
    label->setPixmap(pixmap);
    label->setProperty("cup", cup);
    label->setAccessibleName(index < 3 ? QStringLiteral("Coupe n° %1").arg(index + 1) : QStringLiteral("Coupe"));
}

} // namespace TrophyPicture
