/*
 * Maps the class name of each child screen to the function that opens it, for
 * ShellNavigator::openScreen(). Most entries go through openIn(), which asks the navigator for the
 * single instance of that screen and hands it back. The hatching management entry instead runs its
 * modal dialog through the navigator and gives back nullptr, as nothing stays open in the main
 * window. A name not in the table is not opened at all.
 */
#include "ui/shell/ScreenCatalog.h"

#include "ui/breeding/frmEclosion.h"
#include "ui/care/GestionSoins.h"
#include "ui/care/frmSoinAjout.h"
#include "ui/care/frmSoinIndividuel.h"
#include "ui/care/frmSoins.h"
#include "ui/care/frmSoinsCollectif.h"
#include "ui/preferences/frmTablePreferences.h"
#include "ui/records/frmGestionPoint.h"
#include "ui/records/frmGraphique.h"
#include "ui/records/frmModifFiche.h"
#include "ui/records/frmNouvelleFiche.h"
#include "ui/reproduction/frmCahierElevage.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmNouveauCouple.h"
#include "ui/reproduction/frmNouvelleEclosion.h"
#include "ui/reproduction/frmNouvellePonte.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shows/frmResultatExpo.h"
#include "ui/statistics/frmBilanSaison.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmStatParCouple.h"

namespace {
// One instance of this template per screen class, so that each entry can be a plain function
// pointer of the ScreenFactory type.
template <class Screen> QWidget *openIn(ShellNavigator &navigator)
{
    return navigator.open<Screen>();
}
// A dialog: shown modally, answers nothing.
QWidget *openGestionEclosions(ShellNavigator &navigator)
{
    // false asks for every upcoming hatching, not just today's; the call returns once the dialog
    // is closed.
    navigator.showUpcomingHatchings(false);
    return nullptr;
}
} // namespace

const QHash<QString, ScreenFactory> &screenCatalog()
{
    // Built once, on the first call, and shared after that; each key must be written exactly as
    // the name passed to openScreen().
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
        {QStringLiteral("frmBilanSaison"), &openIn<frmBilanSaison>},
    };
    return catalog;
}
