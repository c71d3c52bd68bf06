#pragma once

#include <QObject>

class QWidget;

// Tells a screen each time it becomes the active window: its first showing, then each return
// to its child window (or to the window itself when it stands alone, as a dialog does).
class ActivationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ActivationWatcher(QWidget *screen);

signals:
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hook();

    QWidget *m_screen;
    bool m_shown = false;
    bool m_active = false;
};
