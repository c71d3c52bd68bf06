#include "shell/ScreenCatalog.h"

#include "breeding/frmEclosion.h"
#include "preferences/frmTablePreferences.h"
#include "records/frmGestionPoint.h"
#include "records/frmGraphique.h"
#include "records/frmModifFiche.h"
#include "records/frmNouvelleFiche.h"
#include "shell/ShellNavigator.h"
#include "shows/frmResultatExpo.h"
#include "statistics/frmComplementaire.h"
#include "statistics/frmHitParade.h"
#include "statistics/frmStatParCouple.h"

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
        {QStringLiteral("frmResultatExpo"), &openIn<frmResultatExpo>},
        {QStringLiteral("frmHitParade"), &openIn<frmHitParade>},
        {QStringLiteral("frmStatParCouple"), &openIn<frmStatParCouple>},
        {QStringLiteral("frmComplementaire"), &openIn<frmComplementaire>},
    };
    return catalog;
}
