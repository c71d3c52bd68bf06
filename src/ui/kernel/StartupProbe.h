#pragma once
// Start-up measurement: once installed on the application, says on the standard output when
// `window` is first on screen ("fenetre-principale-affichee"), then ends the program there.
// Header only: the benchmark's one-window yardstick uses it without the rest of the program.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

class StartupProbe : public QObject
{
public:
    StartupProbe(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            std::fputs("fenetre-principale-affichee\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    QWidget *m_window;
};
