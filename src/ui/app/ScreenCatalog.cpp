#include "ScreenCatalog.h"

#include "Session.h"
#include "frmEclosion.h"
#include "frmNouvelleFiche.h"
#include "frmTablePreferences.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmEclosion"), [](Session &s) -> QWidget * { return new frmEclosion(s); }},
        {QStringLiteral("frmNouvelleFiche"), [](Session &s) -> QWidget * { return new frmNouvelleFiche(s); }},
        {QStringLiteral("frmTablePreferences"), [](Session &s) -> QWidget * { return new frmTablePreferences(s); }},
    };
    return catalog;
}
