#pragma once

#include <QColor>

class QWidget;

// Background and text colours of a window, through its palette so that the message
// boxes it opens keep their own colours.
void setWindowColours(QWidget *window, const QColor &background, const QColor &text);

// Places a window in the middle of the screen it is on.
void centreOnScreen(QWidget *window);
