// Statistics: the hit parade, a saved search loaded in the records, the complementarity grids
// and a couple's production.
#include "BenchCases.h"
#include "core/statistics/SavedSearchStore.h"
#include "core/statistics/SearchCriteria.h"
#include "core/statistics/SeasonReview.h"
#include "ui/records/frmModifFiche.h"
#include "ui/statistics/frmBilanSaison.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmRequettes.h"
#include "ui/statistics/frmStatParCouple.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace {

// --- Searches -----------------------------------------------------------------------------------

const QString kSearchColumns = [] {
    // Built once, when the file's statics are initialised, by a lambda that is called on the spot.
    // It holds the select list and FROM clause shared by the raw search queries, which append
    // their own WHERE and ORDER BY.
    QString columns = QStringLiteral("SELECT Identites.refFiche, numeroBague, sexe, variete, souche, photographie, "
                                     "jourNaissance, moisNaissance, anneeNaissance, vivant, vente, consomation, "
                                     "refPharmacie, MemoIdentites, Liaisons.refLiaison");
    // Appends Liaisons.Car1 through Liaisons.Car13, so the select list ends with thirteen link
    // columns.
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    // The trailing space after the join condition is needed because callers append a clause that
    // starts directly with "WHERE"; without it the two words would run together.
    return columns + QStringLiteral(" FROM Identites LEFT JOIN Liaisons ON Identites.refFiche = "
                                    "Liaisons.refFicheLiaison ");
}();

// Year, sex and variety: the busiest year's males of its most common variety.
SearchCriteria threeCriteria()
{
    // Only year, sex and variety are set; every other SearchCriteria field keeps its default.
    SearchCriteria c;
    c.year = QString::number(bench->year);
    c.sexe = QStringLiteral("Male");
    // Picks the variety with the most records born in bench->year. Ties fall to the alphabetically
    // first variety, so repeated runs choose the same one: with A=40, B=40 and C=12, A wins.
    c.variete = bench->scalar(QStringLiteral("SELECT variete FROM Identites WHERE anneeNaissance = ? "
                                             "GROUP BY variete ORDER BY count(*) DESC, variete LIMIT 1"),
                              {bench->year})
                    .toString();
    return c;
}

// Opens the screen and, when criteria is true, sets the three criteria on its widgets. It then
// times a search launch plus event processing, checking the list's row count after every search
// against a count read straight from the database.
void hitParadeScreen(benchmark::State &state, bool criteria)
{
    auto *screen = bench->navigator->open<frmHitParade>();
    // Lets the newly opened screen handle its pending events before its widgets are looked up and
    // changed.
    QCoreApplication::processEvents();
    if (criteria) {
        const SearchCriteria c = threeCriteria();
        screen->findChild<QComboBox *>(QStringLiteral("cmbAnneeNaissance"))->setCurrentText(c.year);
        screen->findChild<QComboBox *>(QStringLiteral("cmbVariete"))->setCurrentText(c.variete);
        // The expected count below filters on 'Male', so the check passes only if the first sex
        // option selects males.
        screen->findChild<QRadioButton *>(QStringLiteral("optSexe(0)"))->setChecked(true);
    }
    // The list model is fetched once, outside the timing loop; its row count is read after each
    // search.
    const QAbstractItemModel *results =
        screen->findChild<QListView *>(QStringLiteral("lstBagueresultat"))->model();
    // Without criteria every record of Identites is expected. The criteria path calls
    // threeCriteria again, so the variety query runs a second time.
    const int expected =
        criteria ? bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ? AND "
                                                "sexe = 'Male' AND variete = ?"),
                                 {bench->year, threeCriteria().variete})
                       .toInt()
                 : bench->scalar(QStringLiteral("SELECT count(*) FROM Identites")).toInt();
    // Events are drained inside the loop so that filling the model is part of the measured time.
    for (auto _ : state) {
        screen->lancerRecherche();
        QCoreApplication::processEvents();
        // A mismatch marks the run as skipped with both counts and stops timing; 57 found against
        // 60 expected gives "57 fiches trouvées au lieu de 60".
        if (results->rowCount() != expected) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 fiches trouvées au lieu de %2")
                                               .arg(results->rowCount())
                                               .arg(expected)));
            break;
        }
    }
    // The counter reports the expected count, not the last measured one.
    state.counters["fiches"] = expected;
    bench->silent(state);
    closeScreen(screen);
}

void hitParadeThreeScreen(benchmark::State &state)
{
    hitParadeScreen(state, true);
}

void hitParadeNoneScreen(benchmark::State &state)
{
    hitParadeScreen(state, false);
}

// Uses the same three filters as the screen, reading only ring numbers. The criteria are computed
// once, before timing. The year text is turned back into an integer, as the count queries bind
// bench->year itself.
void hitParadeThreeRaw(benchmark::State &state)
{
    const SearchCriteria c = threeCriteria();
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT Identites.numeroBague FROM Identites LEFT JOIN Liaisons ON "
                                    "Identites.refFiche = Liaisons.refFicheLiaison WHERE Identites.anneeNaissance = ? "
                                    "AND Identites.variete = ? AND Identites.sexe = ? ORDER BY Identites.refFiche"),
                     {c.year.toLongLong(), c.variete, c.sexe});
}

// Reads every record with its links, with no filter, in refFiche order.
void hitParadeNoneRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT Identites.numeroBague FROM Identites LEFT JOIN Liaisons ON "
                                    "Identites.refFiche = Liaisons.refFicheLiaison ORDER BY Identites.refFiche"));
}

// addMeasuredSearch stores the criteria under this name, and savedSearchScreen looks up the same
// exact text in the dialog's list, so both depend on this constant.
const QString kSavedSearch = QStringLiteral("Mesure : mâles de la saison");

// "CHARGER UNE RECHERCHE" of the record screen, the search chosen in the saved searches.
void savedSearchScreen(benchmark::State &state)
{
    // The expected row count is read once, before the screen opens, and is outside timing.
    const SearchCriteria c = threeCriteria();
    const int expected = bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ? AND "
                                                      "sexe = 'Male' AND variete = ?"),
                                       {bench->year, c.variete})
                             .toInt();
    auto *screen = bench->navigator->open<frmModifFiche>();
    QCoreApplication::processEvents();
    auto *load = screen->findChild<QPushButton *>(QStringLiteral("monMenu(7)"));
    for (auto _ : state) {
        // The zero-delay timer is queued before the click, so it runs from within whatever event
        // loop the click enters. It acts only if the active modal widget is a frmRequettes; it
        // selects the named search and calls charger on the dialog.
        QTimer::singleShot(0, [] {
            auto *searches = qobject_cast<frmRequettes *>(QApplication::activeModalWidget());
            if (!searches)
                return;
            auto *list = searches->findChild<QListWidget *>(QStringLiteral("lstListeRecherches"));
            // Matching is exact. If the name is absent, the current item is left as it is and
            // charger still runs.
            const QList<QListWidgetItem *> named = list->findItems(kSavedSearch, Qt::MatchExactly);
            if (!named.isEmpty())
                list->setCurrentItem(named.first());
            searches->charger();
        });
        load->click();
        QCoreApplication::processEvents();
        // The loaded search counts as shown only when the record screen's keys number exactly the
        // matching records.
        if (screen->keys().size() != expected) {
            state.SkipWithError("la recherche enregistrée ne s'affiche pas dans les fiches");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

// Mirrors the screen's reads: the saved-search list, the filtered search over the shared columns,
// then kValues for the lowest refFiche among the matches.
void savedSearchRaw(benchmark::State &state)
{
    const SearchCriteria c = threeCriteria();
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT refRequete, nomRequete, commentaire, sourceRequete FROM Requetes "
                                    "ORDER BY refRequete"));
        bench->fetch(kSearchColumns + QStringLiteral("WHERE Identites.anneeNaissance = ? AND Identites.variete = ? "
                                                     "AND Identites.sexe = ? ORDER BY Identites.refFiche"),
                     {c.year.toLongLong(), c.variete, c.sexe});
        // The min(refFiche) lookup sits inside the loop, so its cost is timed as well.
        bench->fetch(kValues, {bench->scalar(QStringLiteral("SELECT min(refFiche) FROM Identites WHERE "
                                                            "anneeNaissance = ? AND variete = ? AND sexe = ?"),
                                             {bench->year, c.variete, c.sexe})});
    }
}

// --- Complementarity and production statistics --------------------------------------------------

// The busiest year's males in the upper grid, its females in the lower one.
void complementarityScreen(benchmark::State &state)
{
    auto *screen = bench->navigator->open<frmStatParCouple>();
    QCoreApplication::processEvents();
    // females is copied from males and only its sex changes, so both grids use the same year.
    SearchCriteria males;
    males.year = QString::number(bench->year);
    males.sexe = QStringLiteral("Male");
    SearchCriteria females = males;
    females.sexe = QStringLiteral("Femelle");
    auto *upper = screen->findChild<QTableView *>(QStringLiteral("GrilleListeHaut"));
    auto *lower = screen->findChild<QTableView *>(QStringLiteral("GrilleListeBas"));
    int rows = 0;
    for (auto _ : state) {
        // The boolean selects the grid: true fills the upper grid with males and false fills the
        // lower one with females, matching the comment above.
        screen->ChargeRecherche(males, true);
        screen->ChargeRecherche(females, false);
        QCoreApplication::processEvents();
        // Overwritten each iteration, so the counter holds the rows of the last pass.
        rows = upper->model()->rowCount() + lower->model()->rowCount();
    }
    state.counters["lignes"] = rows;
    // An empty result is reported only after the loop, so the timings are still recorded.
    if (rows == 0)
        state.SkipWithError("grilles vides");
    bench->silent(state);
    closeScreen(screen);
}

void complementarityRaw(benchmark::State &state)
{
    // Each iteration runs two queries, one per sex, over the shared columns.
    for (auto _ : state)
        for (const char *sex : {"Male", "Femelle"})
            bench->fetch(kSearchColumns + QStringLiteral("WHERE Identites.anneeNaissance = ? AND Identites.sexe = ? "
                                                         "ORDER BY Identites.refFiche"),
                         {bench->year, QString::fromLatin1(sex)});
}

// The ids and ring numbers of one couple. The ids are zero and the rings empty when busyCouple
// finds no row.
struct BusyCouple
{
    qint64 male = 0;
    qint64 female = 0;
    QString maleRing;
    QString femaleRing;
};

// The couple with the most products.
BusyCouple busyCouple()
{
    QSqlQuery query(bench->raw);
    // The inner joins keep only couples that have at least one child row and existing male and
    // female records. Children are counted per couple, highest first, and ties go to the lowest
    // refCouple.
    query.exec(QStringLiteral("SELECT Couples.refMale, Couples.refFemelle, m.numeroBague, f.numeroBague FROM Couples "
                              "JOIN EnfantsParents ON EnfantsParents.refCouple = Couples.refCouple "
                              "JOIN Identites m ON m.refFiche = Couples.refMale "
                              "JOIN Identites f ON f.refFiche = Couples.refFemelle "
                              "GROUP BY Couples.refCouple, m.numeroBague, f.numeroBague "
                              "ORDER BY count(*) DESC, Couples.refCouple LIMIT 1"));
    if (!query.next())
        return {};
    return {query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toString(),
            query.value(3).toString()};
}

// The couple chosen, then its products, then every product of its male.
void productionScreen(benchmark::State &state)
{
    // The couple is chosen once, outside timing; if none exists, empty rings are passed to the
    // screen.
    const BusyCouple couple = busyCouple();
    auto *screen = bench->navigator->open<frmComplementaire>();
    QCoreApplication::processEvents();
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("GrilleProduits"));
    auto *couples = screen->findChild<QRadioButton *>(QStringLiteral("optTout"));
    auto *males = screen->findChild<QRadioButton *>(QStringLiteral("optMale"));
    // The grid and both option buttons must exist under these object names, or the case is skipped
    // before any iteration.
    if (!grid || !couples || !males)
        return state.SkipWithError("options de la grille introuvables");
    int rows = 0;
    for (auto _ : state) {
        // Each pass shows the couple's products, then switches to all of the male's products,
        // adding both grid counts. Unlike the other cases, rows accumulates across iterations, so
        // the counter grows with their number: 3 passes of 5 and 12 rows give 51.
        couples->click();
        screen->RemplitCouple(couple.maleRing, couple.femaleRing);
        screen->RemplirGrilleEclosions();
        QCoreApplication::processEvents();
        rows += grid->model()->rowCount();
        males->click();
        QCoreApplication::processEvents();
        rows += grid->model()->rowCount();
    }
    state.counters["lignes"] = rows;
    if (rows == 0)
        state.SkipWithError("aucun produit");
    bench->silent(state);
    closeScreen(screen);
}

// What the screen must read for what it shows: "De ce couple" clicked shows the couple's
// products; the couple chosen, its two birds and its products again; "De la fiche male" every
// product of the male.
void productionRaw(benchmark::State &state)
{
    const BusyCouple couple = busyCouple();
    // Select list for each child's identity and link columns, reached from Couples through
    // EnfantsParents to Identites.
    QString columns = QStringLiteral("SELECT Identites.refFiche, Identites.numeroBague, Identites.sexe, "
                                     "Identites.variete, Liaisons.refLiaison");
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    columns += QStringLiteral(" FROM Couples JOIN EnfantsParents ON Couples.refCouple = EnfantsParents.refCouple "
                              "JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                              "LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison ");
    for (auto _ : state) {
        // This query and the third one are identical, so the couple's products are read twice, as
        // the screen does.
        bench->fetch(columns + QStringLiteral("WHERE Couples.refMale = ? AND Couples.refFemelle = ? "
                                              "ORDER BY EnfantsParents.refEnfantParent"),
                     {couple.male, couple.female});
        // Finds the couple by its two ring numbers; with several matches, LIMIT 1 keeps the lowest
        // refCouple.
        bench->fetch(QStringLiteral("SELECT Couples.refCouple, m.refFiche, m.numeroBague, m.variete, m.jourNaissance, "
                                    "m.moisNaissance, m.anneeNaissance, m.souche, f.refFiche, f.numeroBague, "
                                    "f.variete, f.jourNaissance, f.moisNaissance, f.anneeNaissance, f.souche "
                                    "FROM Couples JOIN Identites m ON m.refFiche = Couples.refMale "
                                    "JOIN Identites f ON f.refFiche = Couples.refFemelle "
                                    "WHERE m.numeroBague = ? AND f.numeroBague = ? ORDER BY Couples.refCouple LIMIT 1"),
                     {couple.maleRing, couple.femaleRing});
        bench->fetch(columns + QStringLiteral("WHERE Couples.refMale = ? AND Couples.refFemelle = ? "
                                              "ORDER BY EnfantsParents.refEnfantParent"),
                     {couple.male, couple.female});
        // Filters only on the male, so his products from every couple he belongs to are read.
        bench->fetch(columns + QStringLiteral("WHERE Couples.refMale = ? ORDER BY EnfantsParents.refEnfantParent"),
                     {couple.male});
    }
}

// --- Season review ------------------------------------------------------------------------------

// The screen on the busiest season, every aviary: its five charts and grids read and drawn again.
void seasonReviewScreen(benchmark::State &state)
{
    auto *screen = bench->navigator->open<frmBilanSaison>();
    QCoreApplication::processEvents();
    auto *year = screen->findChild<QComboBox *>(QStringLiteral("CmbAnnee"));
    auto *months = screen->findChild<QTableView *>(QStringLiteral("grdPontes"));
    auto *couples = screen->findChild<QTableView *>(QStringLiteral("grdCouples"));
    if (!year || !months || !couples)
        return state.SkipWithError("année ou grilles introuvables");
    // findText returns -1 when the year is not listed, and setCurrentIndex(-1) then leaves the
    // combo with no selection.
    year->setCurrentIndex(year->findText(QString::number(bench->year)));
    QCoreApplication::processEvents();
    int rows = 0;
    for (auto _ : state) {
        screen->refresh();
        QCoreApplication::processEvents();
        // Only the monthly and couple grids are counted, from the last refresh.
        rows = months->model()->rowCount() + couples->model()->rowCount();
    }
    state.counters["lignes"] = rows;
    if (rows == 0)
        state.SkipWithError("saison vide");
    bench->silent(state);
    closeScreen(screen);
}

// The five charts of the busiest season, every aviary: what the core reads and sums for them.
void seasonReviewRaw(benchmark::State &state)
{
    // The core class reads through the raw connection. The filter sets the year and leaves its
    // second member empty.
    const SeasonReview review(bench->raw);
    const SeasonReview::Filter season{bench->year, {}};
    qsizetype rows = 0;
    for (auto _ : state) {
        // Sums the sizes of the five result sets. DoNotOptimize keeps the compiler from discarding
        // the calls whose results are otherwise unused.
        rows = review.eggsByMonth(season).size() + review.couples(season).size() + review.seasons(season).size() +
               review.careByMonth(season).size() + review.showPoints(season).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["lignes"] = double(rows);
    if (rows == 0)
        state.SkipWithError("saison vide");
}

} // namespace

// Saves the three criteria as text under kSavedSearch, with an empty second argument. Without this
// entry, savedSearchScreen's dialog finds no item with that name.
void addMeasuredSearch()
{
    bench->session->savedSearches().add(kSavedSearch, QString(), threeCriteria().text());
}

// Each operation has a screen case ("ecran") and a raw case ("brut") under the same prefix;
// statisticsRows refers to them by these exact strings.
QList<BenchCase> statisticsCases()
{
    return {
        {"hit_parade_trois/ecran", hitParadeThreeScreen},
        {"hit_parade_trois/brut", hitParadeThreeRaw},
        {"hit_parade_tout/ecran", hitParadeNoneScreen},
        {"hit_parade_tout/brut", hitParadeNoneRaw},
        {"recherche_fiches/ecran", savedSearchScreen},
        {"recherche_fiches/brut", savedSearchRaw},
        {"complementarite/ecran", complementarityScreen},
        {"complementarite/brut", complementarityRaw},
        {"production/ecran", productionScreen},
        {"production/brut", productionRaw},
        {"bilan_saison/ecran", seasonReviewScreen},
        {"bilan_saison/brut", seasonReviewRaw},
    };
}

// Each row pairs a label with one screen case name and one raw case name, which must match
// statisticsCases, followed by a time constant and a number.
QList<Operation> statisticsRows()
{
    return {
        {QStringLiteral("Hit-parade : trois critères"), QStringLiteral("hit_parade_trois/ecran"),
         QStringLiteral("hit_parade_trois/brut"), kRefreshMs, 3},
        {QStringLiteral("Hit-parade : sans critère"), QStringLiteral("hit_parade_tout/ecran"),
         QStringLiteral("hit_parade_tout/brut"), kRefreshMs, 3},
        {QStringLiteral("Recherche enregistrée chargée dans les fiches"), QStringLiteral("recherche_fiches/ecran"),
         QStringLiteral("recherche_fiches/brut"), kOpeningMs, 0},
        {QStringLiteral("Grilles de complémentarité"), QStringLiteral("complementarite/ecran"),
         QStringLiteral("complementarite/brut"), kRefreshMs, 3},
        {QStringLiteral("Statistiques de production d'un couple"), QStringLiteral("production/ecran"),
         QStringLiteral("production/brut"), kRefreshMs, 3},
        {QStringLiteral("Bilan de la saison : une année, toutes volières"), QStringLiteral("bilan_saison/ecran"),
         QStringLiteral("bilan_saison/brut"), kSeasonReviewMs, 3},
    };
}
