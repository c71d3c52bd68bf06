#pragma once

#include <QAccessibleWidget>

class HelpButton;

// What assistive technology sees of a help picture: a button named "Aide" whose press
// action shows the screen's help topic, as a click does.
class HelpButtonAccessible : public QAccessibleWidget
{
public:
    explicit HelpButtonAccessible(HelpButton *button);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Registers the interface for every HelpButton (once).
    static void install();
};
