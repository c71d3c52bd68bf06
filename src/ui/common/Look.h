#pragma once

#include <QColor>

class QWidget;

// Background and text colours of a window, through its palette so that the message
// boxes it opens keep their own colours.
void setWindowColours(QWidget *window, const QColor &background, const QColor &text);
