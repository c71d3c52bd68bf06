/*
 * Watches its screen's events to emit activated each time the screen becomes active. It emits once
 * on the first Show. After that, a screen inside an MDI sub-window is followed through the area's
 * subWindowActivated, and a standalone window through WindowActivate and WindowDeactivate.
 * m_active allows one emission per activation: it is set when emitting and cleared when another
 * sub-window or window takes over.
 */
#include "ui/common/ActivationWatcher.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// The watcher is parented to the screen, so it is deleted with it.
ActivationWatcher::ActivationWatcher(QWidget *screen) : QObject(screen), m_screen(screen)
{
    screen->installEventFilter(this);
}

bool ActivationWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_screen)
        return false;
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        // The sub-window is looked up at the first Show rather than in the constructor. This way,
        // a screen placed into its sub-window after the watcher was made is still hooked.
        hook();
        // Without a window manager no activation may come: the first showing counts as one.
        m_active = true;
        emit activated();
    } else if (event->type() == QEvent::WindowActivate && m_shown &&
               !qobject_cast<QMdiSubWindow *>(m_screen->parentWidget())) {
        if (!m_active && m_screen->isVisible()) {
            m_active = true;
            emit activated();
        }
    } else if (event->type() == QEvent::WindowDeactivate && !qobject_cast<QMdiSubWindow *>(m_screen->parentWidget())) {
        m_active = false;
    }
    return false;
}

void ActivationWatcher::hook()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(m_screen->parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return;
    connect(area, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *active) {
        // A null sub-window, meaning the area itself lost focus, changes nothing. Returning to the
        // same sub-window afterwards therefore does not emit again.
        if (!active)
            return;
        if (active != frame) {
            m_active = false;
        } else if (!m_active && m_screen->isVisible()) {
            m_active = true;
            emit activated();
        }
    });
}
