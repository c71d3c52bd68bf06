/*
 * Installs one application-wide event filter that makes each QLabel plain text on its Polish
 * event; install does nothing without an application or once such a filter is its direct child.
 */
#include "kernel/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

void PlainTextLabels::install()
{
    if (!qApp || qApp->findChild<PlainTextLabels *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new PlainTextLabels(qApp));
}

bool PlainTextLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish)
        if (auto *label = qobject_cast<QLabel *>(watched))
            label->setTextFormat(Qt::PlainText);
    return QObject::eventFilter(watched, event);
}
