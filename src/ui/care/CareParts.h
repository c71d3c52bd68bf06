#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Pieces the care screens build alike.
namespace CareParts {

// A menu entry drawn as a link-like bold button ("monMenu(1)", "Commencer le traitement").
QPushButton *menuButton(const QString &text, const QString &name, QWidget *parent);
// A fixed caption named name, read out as the name of the control it labels.
QLabel *caption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent);
// A label that shows data (emptied by a screen clear).
QLabel *dataLabel(const QString &name, QWidget *parent, const QString &accessibleName);

} // namespace CareParts
