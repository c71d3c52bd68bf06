/*
 * Posts work as a custom event to one shared Runner owned by the application object, at a priority
 * just below the window repaint's. When the event is delivered, the work runs only if the screen
 * it was posted for still exists.
 */
#include "AfterPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

const QEvent::Type kWorkEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class WorkEvent : public QEvent
{
public:
    WorkEvent(QObject *screen, std::function<void()> work)
        : QEvent(kWorkEvent), screen(screen), work(std::move(work))
    {
    }
    // The QPointer turns null when the screen is destroyed, which is how the work is skipped for a
    // closed screen.
    QPointer<QObject> screen;
    std::function<void()> work;
};

// Receives the posted work in the GUI thread.
class Runner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kWorkEvent)
            return QObject::event(event);
        auto *posted = static_cast<WorkEvent *>(event);
        if (posted->screen)
            posted->work();
        // Returns true whether or not the work ran, so a dropped item is still consumed.
        return true;
    }
};

Runner *runner()
{
    // The Runner is created on first use, and again if it was destroyed. It is parented to the
    // application object.
    static QPointer<Runner> instance;
    if (!instance)
        instance = new Runner(QCoreApplication::instance());
    return instance;
}

} // namespace

void AfterPaint::run(QObject *screen, std::function<void()> work)
{
    // A window's repaint is posted at Qt::LowEventPriority: below it, this comes after.
    QCoreApplication::postEvent(runner(), new WorkEvent(screen, std::move(work)), Qt::LowEventPriority - 1);
}

QEvent::Type AfterPaint::eventType()
{
    return kWorkEvent;
}
