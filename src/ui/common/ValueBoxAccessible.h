#pragma once

#include <QAccessibleWidget>

class QLabel;

// What assistive technology sees of a value box: a read-only text named by its caption
// ("Variété") whose value and description are the value it shows now ("Rouge"), so a screen
// reader says both, as it does for a read-only field.
class ValueBoxAccessible : public QAccessibleWidget
{
public:
    explicit ValueBoxAccessible(QLabel *box);

    QString text(QAccessible::Text t) const override;

    // Marks a label as a value box and registers the interface (once). Mark it before anything
    // asks for its interface (setting its accessible name does): Qt keeps the first one made.
    static void mark(QLabel *box);
};
