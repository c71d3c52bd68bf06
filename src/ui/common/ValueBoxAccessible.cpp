/*
 * Gives labels marked as value boxes an accessible interface of their own: the caption as name,
 * and the text shown as both value and description. mark sets a property on the label and, once
 * per process, installs a factory that builds this interface for any QLabel carrying that
 * property.
 */
#include "ui/common/ValueBoxAccessible.h"

#include <QLabel>

namespace {
const char *const kValueBox = "nidarelValueBox";
}

ValueBoxAccessible::ValueBoxAccessible(QLabel *box) : QAccessibleWidget(box, QAccessible::StaticText) {}

QString ValueBoxAccessible::text(QAccessible::Text t) const
{
    const auto *box = static_cast<const QLabel *>(widget());
    switch (t) {
    case QAccessible::Name:
        return box->accessibleName();
    case QAccessible::Value:
    case QAccessible::Description:
        return box->text();
    default:
        return QAccessibleWidget::text(t);
    }
}

void ValueBoxAccessible::mark(QLabel *box)
{
    // A local static runs its initialiser only once, so the factory is installed by the first mark
    // alone.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            auto *label = qobject_cast<QLabel *>(object);
            if (label && label->property(kValueBox).toBool())
                return new ValueBoxAccessible(label);
            // Returning nullptr lets Qt build the usual interface for every other object.
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
    box->setProperty(kValueBox, true);
}
