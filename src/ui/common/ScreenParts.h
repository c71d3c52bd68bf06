#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small pieces that most screens build the same way.
namespace ScreenParts {

// The big bold title "lblTitre", pointGrowth points above the default font. Its "Tag" is "0":
// a screen clear leaves it alone.
QLabel *title(QWidget *parent, const QString &text = {}, int pointGrowth = 6);

// A caption that a screen clear leaves alone ("Tag" "0").
QLabel *fixedCaption(const QString &text, QWidget *parent);

// The small "X" button "cmdCroix" in the top right corner; never taken by the Enter key.
QPushButton *closeCross(QWidget *parent);

} // namespace ScreenParts
