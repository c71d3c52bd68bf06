#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;
class Session;

// The child screens the main window can open by name, each made by its factory.
using ScreenFactory = std::function<QWidget *(Session &)>;
const QHash<QString, ScreenFactory> &screenCatalog();
