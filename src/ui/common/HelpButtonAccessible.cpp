/*
 * Gives help pictures an accessible button interface whose press action calls
 * HelpButton::showHelp, leaving other actions to the widget defaults. install registers a factory
 * with QAccessible the first time it runs.
 */
#include "ui/common/HelpButtonAccessible.h"

#include "ui/common/HelpButton.h"

HelpButtonAccessible::HelpButtonAccessible(HelpButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

QStringList HelpButtonAccessible::actionNames() const
{
    // Press is listed first, ahead of the inherited actions.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void HelpButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        static_cast<HelpButton *>(widget())->showHelp();
    else
        QAccessibleWidget::doAction(actionName);
}

void HelpButtonAccessible::install()
{
    // The static local runs the lambda once, so the factory is installed once however many buttons
    // are made.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            if (auto *button = qobject_cast<HelpButton *>(object))
                return new HelpButtonAccessible(button);
            // Returning nullptr leaves every other object to other factories or Qt's default
            // interface.
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
