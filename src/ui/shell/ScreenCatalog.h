#pragma once

#include <QHash>
#include <QString>

class QWidget;
class ShellNavigator;

// The child screens the menu panel and the toolbar open by name, each brought forward (or
// made) through the navigator so that one instance of each exists.
using ScreenFactory = QWidget *(*)(ShellNavigator &);
const QHash<QString, ScreenFactory> &screenCatalog();
