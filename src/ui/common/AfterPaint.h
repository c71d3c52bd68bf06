#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// Work a screen does once what it has just changed is painted: what the breeder needs at once
// (the record, its values) shows without waiting for what may take longer to find (a coefficient
// over ten generations, a photo). The work is posted below the priority of the window's repaint,
// so the repaint comes first; it runs on the screen's own thread and connection, and never once
// the screen is gone. A screen that moves on meanwhile drops what the work found for the old row.
namespace AfterPaint {
void run(QObject *screen, std::function<void()> work);
// The type of the event that carries the work, for whoever times a screen up to its paint.
QEvent::Type eventType();
}
