/*
 * Turns a label into a clickable control: clicked() fires only for a left press followed by a left
 * release that ends inside the label.
 */
#include "ui/records/RecordActionLabel.h"

#include <QMouseEvent>

RecordActionLabel::RecordActionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void RecordActionLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void RecordActionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Moving out of the label before releasing cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
