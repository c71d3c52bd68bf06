#include "ScreenCatalog.h"

#include "Session.h"
#include "frmTablePreferences.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmTablePreferences"), [](Session &s) { return new frmTablePreferences(s); }},
    };
    return catalog;
}
