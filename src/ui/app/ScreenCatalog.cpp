#include "ScreenCatalog.h"

#include "Session.h"
#include "frmModifFiche.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmModifFiche"), [](Session &s) -> QWidget * { return new frmModifFiche(s); }},
    };
    return catalog;
}
