#include "ui/common/PrintedWindow.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {
// Each widget drawn on its own, clipped to what its parents show of it (a list's lines to its
// frame): a picture keeps the clips set on the painter, not the ones the widgets' painting
// relies on on screen.
void draw(QPainter &painter, QWidget *root, QWidget *widget, const QRect &clip)
{
    const QPoint at = widget->mapTo(root, QPoint());
    const QRect shown = clip & QRect(at, widget->size());
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setClipRect(shown);
    painter.translate(at);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.restore();
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && !child->isHidden())
            draw(painter, root, child, shown);
    }
}
} // namespace

namespace PrintedWindow {

QPicture picture(QWidget *widget)
{
    QPicture picture;
    QPainter painter(&picture);
    draw(painter, widget, widget, widget->rect());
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
