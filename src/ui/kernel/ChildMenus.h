#pragma once

#include <QList>

class QMenu;

// A child screen whose menus go into the main window's menu bar while it is the active
// child window.
class ChildMenus
{
public:
    virtual ~ChildMenus() = default;
    virtual QList<QMenu *> childMenus() const = 0;
};
