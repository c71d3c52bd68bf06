#pragma once

#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class Session;

// Pieces the care screens build alike.
namespace CareParts {

// The frame of a care screen: its name and window title, then the big title with the help
// picture (the screen's own topic) and the "X" that closes the screen. The screen adds its
// content below, top to bottom, to the layout given.
struct Frame
{
    QVBoxLayout *layout;
    QPushButton *cross;
};
Frame frame(QWidget *screen, const QString &name, const QString &windowTitle, const QString &title);

// A menu entry drawn as a link-like bold button ("monMenu(1)", "Commencer le traitement").
QPushButton *menuButton(const QString &text, const QString &name, QWidget *parent);
// A fixed caption named name, read out as the name of the control it labels.
QLabel *caption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent);
// A label that shows data (emptied by a screen clear).
QLabel *dataLabel(const QString &name, QWidget *parent, const QString &accessibleName);

// With the care catalogue still empty, offers to fill it: on yes, the screen is closed
// (closeScreen) and the catalogue opened.
void offerCatalogue(Session &session, const std::function<void()> &closeScreen);

} // namespace CareParts
