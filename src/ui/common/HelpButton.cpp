/*
 * Shows a help picture as a fixed 34 by 34 label that opens the topic it was built with when
 * clicked. The picture is drawn at run time, and the accessible interface is registered on
 * construction so assistive tools can press it too.
 */
#include "ui/common/HelpButton.h"

#include "ui/common/HelpButtonAccessible.h"
#include "ui/common/frmAide.h"

#include <QMouseEvent>
#include <QPainter>

HelpButton::HelpButton(const QString &topic, QWidget *parent) : QLabel(parent), m_topic(topic)
{
    setObjectName(QStringLiteral("ImgAide"));
    setProperty("Tag", QStringLiteral("0"));
    setPixmap(picture());
    setFixedSize(34, 34);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Aide"));
    setAccessibleName(QStringLiteral("Aide"));
    // Only the first button built installs the factory; later calls do nothing.
    HelpButtonAccessible::install();
}

void HelpButton::showHelp()
{
    frmAide::showTopic(m_topic, window());
}

QPixmap HelpButton::picture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 160, 60));
    painter.setPen(QPen(QColor(20, 90, 30), 2));
    // The circle is inset by 1 on each side so its 2-pixel pen is not cut off at the pixmap's
    // edge.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font = painter.font();
    font.setBold(true);
    // Example: size 32 gives a 21-pixel question mark, from the integer division 64 / 3.
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

void HelpButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Help opens only when the left button is released over the picture, so pressing and then
    // dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showHelp();
    QLabel::mouseReleaseEvent(event);
}
