#include "Look.h"

#include <QPalette>
#include <QWidget>

void setWindowColours(QWidget *window, const QColor &background, const QColor &text)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
