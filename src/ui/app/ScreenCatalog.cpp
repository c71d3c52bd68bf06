#include "ScreenCatalog.h"

#include "Session.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
    };
    return catalog;
}
