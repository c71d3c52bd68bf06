#include "common/PrintedWindow.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace PrintedWindow {

QPicture picture(QWidget *widget)
{
    QPicture picture;
    QPainter painter(&picture);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    picture.setBoundingRect(widget->rect());
    return picture;
}

void fitToPage(QPainter &painter, const QPicture &picture)
{
    const QRect area = painter.viewport();
    const QRect source = picture.boundingRect();
    if (source.isEmpty())
        return;
    // A picture plays itself enlarged from its own resolution to the device's: the scale that
    // fits it to the page is taken on that size.
    const QPaintDevice *device = painter.device();
    const qreal width = source.width() * qreal(device->logicalDpiX()) / picture.logicalDpiX();
    const qreal height = source.height() * qreal(device->logicalDpiY()) / picture.logicalDpiY();
    const qreal scale = std::min(area.width() / width, area.height() / height);
    painter.save();
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

} // namespace PrintedWindow
