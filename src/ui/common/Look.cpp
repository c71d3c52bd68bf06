/*
 * Two window helpers. One sets a window's background and text colours on its palette and turns on
 * background filling so the colour is painted. The other moves a window so its frame is centred on
 * the available area of its screen.
 */
#include "ui/common/Look.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

void setWindowColours(QWidget *window, const QColor &background, const QColor &text)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    window->setPalette(palette);
    // Without auto fill, a plain widget does not paint its Window colour.
    window->setAutoFillBackground(true);
}

void centreOnScreen(QWidget *window)
{
    // A window not yet on a screen uses the primary one; with no screen at all, the window is left
    // where it is.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar and borders, so the whole window is centred, not
    // just its contents.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
