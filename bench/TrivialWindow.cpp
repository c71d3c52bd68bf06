// nidarel-trivialwindow: the least a Qt program does before its window is on screen, the
// yardstick of Nidarel's start-up. A QApplication shows one maximised window and, when it is
// first exposed, prints the line Nidarel prints under NIDAREL_STARTUP_PROBE, then stops there.
#include "ui/kernel/StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Nidarel"));
    app.installEventFilter(new StartupProbe(&window, &app));
    window.showMaximized();
    return QApplication::exec();
}
