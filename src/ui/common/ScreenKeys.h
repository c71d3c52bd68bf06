#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

// The keyboard of a child screen, as a dialog has it: Enter in a box, a list of choices or an
// option presses the screen's main button, Enter on a button presses that button, and Escape
// presses the button that closes the screen, so that its closing rules apply. Keys a control
// uses itself (a text of several lines, a grid, an open list) stay with that control.
class ScreenKeys : public QObject
{
    Q_OBJECT
public:
    // Either button may be null: that key is then left alone.
    static ScreenKeys *install(QWidget *screen, QAbstractButton *mainButton, QAbstractButton *closeButton);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenKeys(QWidget *screen, QAbstractButton *mainButton, QAbstractButton *closeButton);

    QWidget *m_screen;
    QAbstractButton *m_main;
    QAbstractButton *m_close;
};
