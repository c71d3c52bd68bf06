/*
 * Makes every widget's defaults apply from one application-wide event filter that acts when a
 * widget is polished. install parents the filter to qApp, so finding it again as a direct child
 * tells that it is already there. keepFormat only marks a widget with a property, and the filter
 * then looks for that mark on the label and on each of its ancestors.
 */
#include "ui/kernel/WidgetDefaults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

void WidgetDefaults::install()
{
    // Without a running application there is nothing to install on; a second call finds the first
    // filter and stops.
    if (!qApp || qApp->findChild<WidgetDefaults *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new WidgetDefaults(qApp));
}

namespace {
const char *const kOwnFormat = "nidarelOwnFormat";

bool keepsFormat(const QWidget *label)
{
    // Walks from the label up through every parent, so one marked ancestor, such as a calendar's
    // popup, covers every label beneath it.
    for (const QWidget *w = label; w; w = w->parentWidget())
        if (w->property(kOwnFormat).toBool())
            return true;
    return false;
}
} // namespace

void WidgetDefaults::keepFormat(QWidget *owner)
{
    owner->setProperty(kOwnFormat, true);
}

bool WidgetDefaults::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            if (!keepsFormat(label))
                label->setTextFormat(Qt::PlainText);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            rich->setTabChangesFocus(true);
        else if (auto *view = qobject_cast<QAbstractItemView *>(watched))
            view->setTabKeyNavigation(false);
    }
    // The base filter lets the Polish event go on, so Qt still polishes the widget.
    return QObject::eventFilter(watched, event);
}
