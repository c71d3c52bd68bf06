/*
 * Maps each child screen's class name to a factory that builds it on a Session, so a name such as
 * "frmGraphique" becomes a new widget without the caller including that screen's header.
 */
#include "ScreenCatalog.h"

#include "Session.h"
#include "frmEclosion.h"
#include "frmNouvelleFiche.h"
#include "frmGestionPoint.h"
#include "frmGraphique.h"
#include "frmTablePreferences.h"
#include "frmModifFiche.h"

// One line per child screen: its name and how it is made.
const QHash<QString, ScreenFactory> &screenCatalog()
{
    // Built once, on the first call, as a function-local static; each factory returns a newly made
    // widget that its caller must place, as ScreenHub::addChild does.
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmEclosion"), [](Session &s) -> QWidget * { return new frmEclosion(s); }},
        {QStringLiteral("frmNouvelleFiche"), [](Session &s) -> QWidget * { return new frmNouvelleFiche(s); }},
        {QStringLiteral("frmGestionPoint"), [](Session &s) -> QWidget * { return new frmGestionPoint(s); }},
        {QStringLiteral("frmGraphique"), [](Session &s) -> QWidget * { return new frmGraphique(s); }},
        {QStringLiteral("frmTablePreferences"), [](Session &s) -> QWidget * { return new frmTablePreferences(s); }},
        {QStringLiteral("frmModifFiche"), [](Session &s) -> QWidget * { return new frmModifFiche(s); }},
    };
    return catalog;
}
