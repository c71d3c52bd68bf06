#include "shell/ScreenCatalog.h"

#include "breeding/frmEclosion.h"
#include "care/GestionSoins.h"
#include "care/frmSoinAjout.h"
#include "care/frmSoinIndividuel.h"
#include "care/frmSoins.h"
#include "care/frmSoinsCollectif.h"
#include "preferences/frmTablePreferences.h"
#include "records/frmGestionPoint.h"
#include "records/frmGraphique.h"
#include "records/frmModifFiche.h"
#include "records/frmNouvelleFiche.h"
#include "shell/ShellNavigator.h"

namespace {
template <class Screen> QWidget *openIn(ShellNavigator &navigator)
{
    return navigator.open<Screen>();
}
} // namespace

const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmEclosion"), &openIn<frmEclosion>},
        {QStringLiteral("frmNouvelleFiche"), &openIn<frmNouvelleFiche>},
        {QStringLiteral("frmGestionPoint"), &openIn<frmGestionPoint>},
        {QStringLiteral("frmGraphique"), &openIn<frmGraphique>},
        {QStringLiteral("frmTablePreferences"), &openIn<frmTablePreferences>},
        {QStringLiteral("frmModifFiche"), &openIn<frmModifFiche>},
        {QStringLiteral("frmSoins"), &openIn<frmSoins>},
        {QStringLiteral("frmSoinAjout"), &openIn<frmSoinAjout>},
        {QStringLiteral("frmSoinIndividuel"), &openIn<frmSoinIndividuel>},
        {QStringLiteral("frmSoinsCollectif"), &openIn<frmSoinsCollectif>},
        {QStringLiteral("GestionSoins"), &openIn<GestionSoins>},
    };
    return catalog;
}
