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
#include "reproduction/frmCahierElevage.h"
#include "reproduction/frmGestionEclosions.h"
#include "reproduction/frmNouveauCouple.h"
#include "reproduction/frmNouvelleEclosion.h"
#include "reproduction/frmNouvellePonte.h"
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
// A dialog: shown modally, answers nothing.
QWidget *openGestionEclosions(ShellNavigator &navigator)
{
    navigator.showUpcomingHatchings(false);
    return nullptr;
}
} // namespace

const QHash<QString, ScreenFactory> &screenCatalog()
{
    static const QHash<QString, ScreenFactory> catalog = {
        {QStringLiteral("frmEclosion"), &openIn<frmEclosion>},
        {QStringLiteral("frmNouvelleFiche"), &openIn<frmNouvelleFiche>},
        {QStringLiteral("frmNouveauCouple"), &openIn<frmNouveauCouple>},
        {QStringLiteral("frmCahierElevage"), &openIn<frmCahierElevage>},
        {QStringLiteral("frmGestionPoint"), &openIn<frmGestionPoint>},
        {QStringLiteral("frmGraphique"), &openIn<frmGraphique>},
        {QStringLiteral("frmTablePreferences"), &openIn<frmTablePreferences>},
        {QStringLiteral("frmModifFiche"), &openIn<frmModifFiche>},
        {QStringLiteral("frmNouvellePonte"), &openIn<frmNouvellePonte>},
        {QStringLiteral("frmNouvelleEclosion"), &openIn<frmNouvelleEclosion>},
        {QStringLiteral("frmGestionEclosions"), &openGestionEclosions},
        {QStringLiteral("frmSoins"), &openIn<frmSoins>},
        {QStringLiteral("frmSoinAjout"), &openIn<frmSoinAjout>},
        {QStringLiteral("frmSoinIndividuel"), &openIn<frmSoinIndividuel>},
        {QStringLiteral("frmSoinsCollectif"), &openIn<frmSoinsCollectif>},
        {QStringLiteral("GestionSoins"), &openIn<GestionSoins>},
        {QStringLiteral("frmResultatExpo"), &openIn<frmResultatExpo>},
        {QStringLiteral("frmHitParade"), &openIn<frmHitParade>},
        {QStringLiteral("frmStatParCouple"), &openIn<frmStatParCouple>},
        {QStringLiteral("frmComplementaire"), &openIn<frmComplementaire>},
    };
    return catalog;
}
