// nidarel-trivialwindow: the least a Qt program does before its window is on screen, the
// yardstick of Nidarel's start-up. A QApplication shows one maximised window and, when it is
// first exposed, prints the line Nidarel prints under NIDAREL_STARTUP_PROBE, then stops there.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class Probe : public QObject
{
public:
    explicit Probe(QWidget *window) : m_window(window) {}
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Nidarel"));
    Probe probe(&window);
    app.installEventFilter(&probe);
    window.showMaximized();
    return QApplication::exec();
}
