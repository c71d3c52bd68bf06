#include "ScreenCatalog.h"

#include "Session.h"
#include "frmNouvelleFiche.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmNouvelleFiche"), [](Session &s) -> QWidget * { return new frmNouvelleFiche(s); }},
    };
    return catalog;
}
