// Care: the follow-up grids of the running treatments.
#include "BenchCases.h"
#include "ui/care/GestionSoins.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTableView>

namespace {

// --- The care follow-up -------------------------------------------------------------------------

const QString kRunningIndividual =
    QStringLiteral("SELECT s.detailSoinIndividuel, s.dateAdministration, s.periodicite, c.nomSoin, i.numeroBague, "
                   "i.variete FROM SoinIndividuel s JOIN Soins c ON c.refSoin = s.refSoin "
                   "JOIN Identites i ON i.refFiche = s.refFiche WHERE s.TraitementFini = 0 ORDER BY 1");
// Read with the individual query to fill the two grids of running treatments.
const QString kRunningCollective =
    QStringLiteral("SELECT s.detailSoinCollectif, s.dateAdministration, s.periodicite, c.nomSoin, v.nomVoliere "
                   "FROM SoinCollectif s JOIN Soins c ON c.refSoin = s.refSoin "
                   "JOIN Volieres v ON v.refVoliere = s.refVoliere WHERE s.TraitementFini = 0 ORDER BY 1");

// "N'afficher que les traitements à administrer aujourd'hui", ticked and unticked: both grids
// read again and drawn.
void careFollowUpScreen(benchmark::State &state)
{
    // Events are processed once so the screen is shown and its grids filled before the checkbox
    // and grid are looked up.
    auto *screen = bench->navigator->open<GestionSoins>();
    QCoreApplication::processEvents();
    auto *today = screen->findChild<QCheckBox *>(QStringLiteral("chkNow"));
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("MSFIndividuel"));
    // Without either widget the whole case is skipped before any iteration.
    if (!today || !grid)
        return state.SkipWithError("grilles de suivi introuvables");
    int rows = 0;
    for (auto _ : state) {
        // Each click flips the checkbox, so iterations alternate between ticked and unticked.
        today->click();
        QCoreApplication::processEvents();
        // Only the individual grid is counted, summed over all iterations; a total of 0 skips the
        // case.
        rows += grid->model()->rowCount();
    }
    state.counters["lignes"] = rows;
    if (rows == 0)
        state.SkipWithError("aucun traitement en cours");
    bench->silent(state);
    closeScreen(screen);
}

void careFollowUpRaw(benchmark::State &state)
{
    for (auto _ : state) {
        // Both grids are read each iteration, as the screen reads both on each toggle.
        bench->fetch(kRunningCollective);
        bench->fetch(kRunningIndividual);
    }
}

} // namespace

QList<BenchCase> careCases()
{
    return {
        {"suivi_soins/ecran", careFollowUpScreen},
        {"suivi_soins/brut", careFollowUpRaw},
    };
}

QList<Operation> careRows()
{
    return {
        {QStringLiteral("Grilles de suivi des soins"), QStringLiteral("suivi_soins/ecran"),
         QStringLiteral("suivi_soins/brut"), kRefreshMs, 3},
    };
}

QList<Navigation> careNavigations()
{
    return {
        {QStringLiteral("Suivi des soins : à administrer aujourd'hui ou tous"),
         openShown<GestionSoins>,
         [](QWidget *screen, int) { screen->findChild<QCheckBox *>(QStringLiteral("chkNow"))->click(); },
         [](QWidget *screen) { closeScreen(screen); }},
    };
}
