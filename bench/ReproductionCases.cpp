// Reproduction: the couple selection list, a new laying, the hatchings of the month, the
// pending hatchings and the breeding book.
#include "BenchCases.h"
#include "ui/reproduction/frmCahierElevage.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmNouvelleEclosion.h"
#include "ui/reproduction/frmNouvellePonte.h"
#include "ui/reproduction/frmSelectionCouple.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// --- The couple selection list ----------------------------------------------------------------

const QString kCouplesInBox = QStringLiteral(
    "SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.Annee, DetailAccouplements.refVoliere, "
    "Volieres.nomVoliere, DetailAccouplements.numeroCase, TableMale.numeroBague, TableFemelle.numeroBague "
    "FROM DetailAccouplements INNER JOIN Volieres ON Volieres.refVoliere = DetailAccouplements.refVoliere "
    "INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
    "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
    "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
    "WHERE DetailAccouplements.Annee = ? AND Volieres.nomVoliere = ? AND DetailAccouplements.numeroCase = ? "
    "ORDER BY DetailAccouplements.refLiaisonCouple");

// Opens the dialog once. Each iteration then picks the next box and emits activated, because
// setCurrentIndex alone does not emit activated, and activated is the signal that comes from a
// user's choice.
void coupleListScreen(benchmark::State &state)
{
    frmSelectionCouple dialog(*bench->session, bench->mdi.get());
    dialog.show();
    QCoreApplication::processEvents();
    auto *boxes = dialog.findChild<QComboBox *>(QStringLiteral("cmbNumeroCase"));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstCouple"));
    // At least two boxes are needed so that every iteration changes the selection. With a single
    // box the index would stay at 0.
    if (!boxes || !list || boxes->count() < 2) {
        state.SkipWithError("pas de case à choisir");
        return;
    }
    int box = 0;
    int lines = 0;
    for (auto _ : state) {
        // The index cycles through the combo's entries. With five entries the sequence is 1, 2, 3,
        // 4, 0, 1 and so on.
        box = (box + 1) % boxes->count();
        boxes->setCurrentIndex(box);
        emit boxes->activated(box); // as a click in the list of boxes
        QCoreApplication::processEvents();
        // The list's line counts are summed over all iterations and reported as the "lignes"
        // counter.
        lines += list->count();
    }
    state.counters["lignes"] = lines;
    // An empty total counts as an error only after at least 40 iterations, so a short run that
    // meets only empty boxes is not skipped.
    if (state.iterations() >= 40 && lines == 0)
        state.SkipWithError("aucun couple dans les cases parcourues");
    bench->silent(state);
}

void coupleListRaw(benchmark::State &state)
{
    // The raw side walks the first aviary by name, whose box count bounds the box numbers.
    const QString aviary =
        bench->scalar(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY nomVoliere LIMIT 1")).toString();
    const int boxes =
        bench->scalar(QStringLiteral("SELECT nombreMaxCase FROM Volieres WHERE nomVoliere = ?"), {aviary}).toInt();
    int box = 0;
    for (auto _ : state) {
        // Boxes run from 1 to `boxes`. With boxes = 5 the sequence is 1, 2, 3, 4, 5, 1 and so on.
        box = box % boxes + 1;
        bench->fetch(kCouplesInBox, {QString::number(bench->year), aviary, box});
    }
}

// --- Layings and hatchings --------------------------------------------------------------------

struct Mating
{
    // refLiaisonCouple of the mating, which the screen must report as its current mating.
    qint64 ref;
    // refVoliere of the mating.
    qint64 aviary;
    int box;
    // The male's and female's ring numbers (numeroBague).
    QString male;
    QString female;
};

// Returns the first 50 matings of the year by refLiaisonCouple. The screen and raw laying cases
// both call it, so they walk the same couples in the same order.
QList<Mating> matingsOfYear()
{
    QList<Mating> matings;
    QSqlQuery query(bench->raw);
    query.prepare(QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.refVoliere, "
                                 "DetailAccouplements.numeroCase, TableMale.numeroBague, TableFemelle.numeroBague "
                                 "FROM DetailAccouplements "
                                 "INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                                 "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                                 "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                                 "WHERE DetailAccouplements.Annee = ? ORDER BY 1 LIMIT 50"));
    // The year is bound as text, as in every DetailAccouplements.Annee comparison in this file.
    query.addBindValue(QString::number(bench->year));
    query.exec();
    while (query.next())
        matings << Mating{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt(),
                          query.value(3).toString(), query.value(4).toString()};
    return matings;
}

void layingScreen(benchmark::State &state)
{
    const QList<Mating> matings = matingsOfYear();
    auto *screen = bench->navigator->open<frmNouvellePonte>();
    QCoreApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        // Matings are used in turn, wrapping after the last.
        const Mating &m = matings[i++ % matings.size()];
        screen->RemplitCoupleEtRefLiaison(QString::number(bench->year), m.aviary, m.box, m.male, m.female);
        QCoreApplication::processEvents();
        // The screen must show the same refLiaisonCouple that was read for this mating.
        if (screen->currentMating() != m.ref) {
            state.SkipWithError("le couple choisi ne s'affiche pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

// The leading and trailing spaces let this join sit between a FROM clause and a WHERE clause.
const QString kParentJoin =
    QStringLiteral(" INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                   "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                   "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle ");

// Looks up the mating from year, aviary, box and both rings, as the screen does, then reads both
// parents' details by its key.
void layingRaw(benchmark::State &state)
{
    const QList<Mating> matings = matingsOfYear();
    qsizetype i = 0;
    for (auto _ : state) {
        const Mating &m = matings[i++ % matings.size()];
        bench->fetch(QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple FROM DetailAccouplements") +
                         kParentJoin +
                         QStringLiteral("WHERE DetailAccouplements.Annee = ? AND DetailAccouplements.refVoliere = ? "
                                        "AND DetailAccouplements.numeroCase = ? AND TableMale.numeroBague = ? "
                                        "AND TableFemelle.numeroBague = ?"),
                     {QString::number(bench->year), m.aviary, m.box, m.male, m.female});
        bench->fetch(QStringLiteral("SELECT TableMale.numeroBague, TableMale.variete, TableMale.jourNaissance, "
                                    "TableMale.moisNaissance, TableMale.anneeNaissance, TableMale.souche, "
                                    "TableFemelle.numeroBague, TableFemelle.variete, TableFemelle.jourNaissance, "
                                    "TableFemelle.moisNaissance, TableFemelle.anneeNaissance, TableFemelle.souche "
                                    "FROM DetailAccouplements") +
                         kParentJoin + QStringLiteral("WHERE DetailAccouplements.refLiaisonCouple = ?"),
                     {m.ref});
    }
}

// The trailing space lets a WHERE clause be appended directly.
const QString kLayingColumns = QStringLiteral(
    "SELECT Pontes.refPonte, Pontes.refDetailAccouplement, Volieres.nomVoliere, DetailAccouplements.numeroCase, "
    "Pontes.datePonte, Pontes.nombreOeuf, Pontes.vivant, Pontes.mort, Pontes.oeufClair, Pontes.ConfirmationEclosion "
    "FROM (Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere) "
    "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement ");

// Aviary names in refVoliere order, shared by both month cases so they cycle through the same
// aviaries.
QStringList aviaryNames()
{
    QStringList names;
    QSqlQuery query(bench->raw);
    query.exec(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY refVoliere"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void hatchingMonthScreen(benchmark::State &state)
{
    const QStringList aviaries = aviaryNames();
    auto *screen = bench->navigator->open<frmNouvelleEclosion>();
    QCoreApplication::processEvents();
    // Takes the first list widget found. If there is none, the lines are counted as 0.
    auto *list = screen->findChild<QListWidget *>();
    int i = 0;
    int lines = 0;
    for (auto _ : state) {
        // The aviary cycles with i, and the month runs 3 + i % 4, from March to June. For example,
        // with three aviaries, i = 5 gives aviary index 2 and month 4.
        screen->showMonth(aviaries[i % aviaries.size()], 3 + i % 4);
        QCoreApplication::processEvents();
        lines += list ? list->count() : 0;
        ++i;
    }
    state.counters["lignes"] = lines;
    bench->silent(state);
    closeScreen(screen);
}

void hatchingMonthRaw(benchmark::State &state)
{
    const QStringList aviaries = aviaryNames();
    // Listing a month's hatchings means selecting the layings whose date plus the hatching delay
    // falls in that month.
    const int delay = bench->session->hatchingDelay();
    int i = 0;
    for (auto _ : state) {
        const int month = 3 + i % 4;
        // For year 2024, month 3 and an 18-day delay, the range is 2024-02-12 to 2024-03-13. Those
        // are the month's first and last days minus 18 days.
        const QDate first = QDate(bench->year, month, 1).addDays(-delay);
        const QDate last = QDate(bench->year, month, 1).addMonths(1).addDays(-1 - delay);
        bench->fetch(kLayingColumns + QStringLiteral("WHERE Volieres.nomVoliere = ? AND Pontes.ConfirmationEclosion "
                                                     "= ? AND Pontes.datePonte BETWEEN ? AND ? "
                                                     "ORDER BY Pontes.datePonte, Pontes.refPonte"),
                     {aviaries[i % aviaries.size()], 1, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
        ++i;
    }
}

void pendingHatchingsScreen(benchmark::State &state)
{
    for (auto _ : state) {
        // A new dialog for each iteration, so each timed run includes its opening.
        auto dialog = std::make_unique<frmGestionEclosions>(*bench->session, bench->mdi.get());
        dialog->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Destroying the dialog and letting things settle stay outside the timing.
        dialog.reset();
        settle();
        state.ResumeTiming();
    }
    bench->silent(state);
}

void pendingHatchingsRaw(benchmark::State &state)
{
    // Reads every laying whose hatching is not confirmed (ConfirmationEclosion = 0), across all
    // aviaries and years.
    for (auto _ : state)
        bench->fetch(
            kLayingColumns +
            QStringLiteral("WHERE Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.datePonte, Pontes.refPonte"));
}

// --- The breeding book --------------------------------------------------------------------------

// What a page shows: the matings of the aviary and year, then the layings not validated and
// the products of the page's boxes.
void breedingBookPageRaw(qint64 aviary, const QString &year, int firstBox)
{
    // Reads every mating of the aviary and year, whatever the page.
    bench->fetch(QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple, Couples.refCouple, "
                                "DetailAccouplements.numeroCase, TableMale.numeroBague, TableMale.variete, "
                                "TableFemelle.numeroBague, TableFemelle.variete, TableMale.anneeNaissance, "
                                "TableFemelle.anneeNaissance FROM DetailAccouplements") +
                     kParentJoin +
                     QStringLiteral("WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ? "
                                    "ORDER BY DetailAccouplements.refLiaisonCouple"),
                 {aviary, year});
    // Reads layings not validated for this year and the year before, limited to the page's five
    // boxes. For example, firstBox 6 covers boxes 6 to 10.
    bench->fetch(QStringLiteral("SELECT Pontes.refPonte, DetailAccouplements.numeroCase, Pontes.datePonte "
                                "FROM DetailAccouplements INNER JOIN Pontes "
                                "ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                                "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee IN (?, ?) "
                                "AND DetailAccouplements.numeroCase BETWEEN ? AND ? "
                                "AND Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.refPonte"),
                 {aviary, year, QString::number(year.toInt() - 1), firstBox, firstBox + 4});
    // Reads the products of the same five boxes, for this year only.
    bench->fetch(QStringLiteral("SELECT EnfantsParents.refDetailAccouplement, EnfantsParents.refCouple, "
                                "DetailAccouplements.numeroCase, Identites.numeroBague, Identites.variete, "
                                "Identites.sexe, Identites.moisNaissance FROM DetailAccouplements "
                                "INNER JOIN EnfantsParents "
                                "ON DetailAccouplements.refLiaisonCouple = EnfantsParents.refDetailAccouplement "
                                "INNER JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                                "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ? "
                                "AND DetailAccouplements.numeroCase BETWEEN ? AND ? "
                                "ORDER BY EnfantsParents.refEnfantParent"),
                 {aviary, year, firstBox, firstBox + 4});
}

qint64 aviaryKey(const QString &name)
{
    return bench->scalar(QStringLiteral("SELECT refVoliere FROM Volieres WHERE nomVoliere = ?"), {name}).toLongLong();
}

// The page on screen, as the raw side reads it again.
struct BookPage
{
    // refVoliere, which aviaryKey looks up from the shown name.
    qint64 aviary;
    // The year as the lblAnnee label shows it, bound as text.
    QString year;
    // The box number shown in lblCase(1), the first of the page's five boxes.
    int firstBox;
};
// Only the screen cases fill this list. A raw case that runs while it is empty skips with an
// error.
QList<BookPage> bookPages; // filled by the screen case, read by the raw one

// Reads the aviary name from the combo, the year label and the first box label of the book as it
// is shown.
BookPage pageShown(QWidget *book)
{
    return {aviaryKey(book->findChild<QComboBox *>(QStringLiteral("cmbChoixVoliere"))->currentText()),
            book->findChild<QLabel *>(QStringLiteral("lblAnnee"))->text(),
            book->findChild<QLabel *>(QStringLiteral("lblCase(1)"))->text().toInt()};
}

// The page has five couple lists, lstCouple(1) to lstCouple(5), one for each box.
int couplesShown(QWidget *book)
{
    int lines = 0;
    for (int r = 1; r <= 5; ++r)
        lines += book->findChild<QListWidget *>(QStringLiteral("lstCouple(%1)").arg(r))->count();
    return lines;
}

// Opens and closes the book in each iteration. Counting the couples and recording the page happen
// with the timing paused.
void breedingBookOpeningScreen(benchmark::State &state)
{
    int couples = 0;
    for (auto _ : state) {
        auto *book = bench->navigator->open<frmCahierElevage>();
        QCoreApplication::processEvents();
        state.PauseTiming();
        couples = couplesShown(book);
        // Keeps only the page shown by the last opening.
        bookPages = {pageShown(book)};
        closeBook(book);
        state.ResumeTiming();
    }
    state.counters["couples"] = couples;
    if (couples == 0)
        state.SkipWithError("aucun couple sur la première page du livre");
    bench->silent(state);
}

// Mirrors the opening: the aviary list, then the shown aviary's row by name, then the page itself.
void breedingBookOpeningRaw(benchmark::State &state)
{
    if (bookPages.isEmpty())
        return state.SkipWithError("le livre ne s'est pas ouvert");
    const BookPage page = bookPages.first();
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY nomVoliere"));
        // The aviary's name is found again from its key, as the screen looks the aviary up by the
        // name in its combo.
        bench->fetch(QStringLiteral("SELECT refVoliere, nomVoliere, nombreMaxCase FROM Volieres WHERE nomVoliere = ?"),
                     {bench->scalar(QStringLiteral("SELECT nomVoliere FROM Volieres WHERE refVoliere = ?"),
                                    {page.aviary})});
        breedingBookPageRaw(page.aviary, page.year, page.firstBox);
    }
}

// In turn: the other half-year, the next (or previous) page, the next aviary, another year.
void breedingBookChangesScreen(benchmark::State &state)
{
    auto *book = bench->navigator->open<frmCahierElevage>();
    QCoreApplication::processEvents();
    auto *years = book->findChild<QComboBox *>(QStringLiteral("cmbAnneeElevage"));
    auto *aviaries = book->findChild<QComboBox *>(QStringLiteral("cmbChoixVoliere"));
    const auto button = [book](const char *name) { return book->findChild<QPushButton *>(QLatin1String(name)); };
    // Clears the pages recorded by the opening case, so the raw case replays only the pages
    // reached here.
    bookPages.clear();
    int step = 0;
    int couples = 0;
    for (auto _ : state) {
        // Steps rotate among four changes. Step 0 mod 8 clicks lblDernierMois and step 4 mod 8
        // clicks lblPremierMois. Step 1 mod 8 goes to the next page and step 5 mod 8 to the
        // previous one, so the book goes back and forth and never runs off its end.
        switch (step % 4) {
        case 0:
            button(step % 8 == 0 ? "lblDernierMois" : "lblPremierMois")->click();
            break;
        case 1:
            button(step % 8 == 1 ? "lblCaseSuivante" : "lblCasePrecedante")->click();
            break;
        case 2: {
            // Moves to the next aviary, wrapping from the last aviary to the first.
            const int index = (aviaries->currentIndex() + 1) % aviaries->count();
            aviaries->setCurrentIndex(index);
            emit aviaries->activated(index);
            break;
        }
        default: {
            const int index = years->currentIndex() == 1 ? 2 : 1; // the busiest year and the one before
            years->setCurrentIndex(index);
            emit years->activated(index);
        }
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        // At most 64 pages are recorded, so the raw case replays a bounded set in the order they
        // were reached.
        if (bookPages.size() < 64)
            bookPages << pageShown(book);
        couples += couplesShown(book);
        state.ResumeTiming();
        ++step;
    }
    state.counters["couples"] = couples;
    if (couples == 0)
        state.SkipWithError("aucun couple dans les pages parcourues");
    bench->silent(state);
    closeBook(book);
}

void breedingBookChangesRaw(benchmark::State &state)
{
    if (bookPages.isEmpty())
        return state.SkipWithError("le livre ne s'est pas ouvert");
    qsizetype i = 0;
    for (auto _ : state) {
        // Replays the recorded pages in order and wraps around after the last.
        const BookPage &page = bookPages[i++ % bookPages.size()];
        breedingBookPageRaw(page.aviary, page.year, page.firstBox);
    }
}

} // namespace

QList<BenchCase> reproductionCases()
{
    return {
        {"selection_couple/ecran", coupleListScreen},
        {"selection_couple/brut", coupleListRaw},
        {"ponte/ecran", layingScreen},
        {"ponte/brut", layingRaw},
        {"eclosions_mois/ecran", hatchingMonthScreen},
        {"eclosions_mois/brut", hatchingMonthRaw},
        {"eclosions_attendues/ecran", pendingHatchingsScreen},
        {"eclosions_attendues/brut", pendingHatchingsRaw},
        {"livre_ouverture/ecran", breedingBookOpeningScreen},
        {"livre_ouverture/brut", breedingBookOpeningRaw},
        {"livre_changements/ecran", breedingBookChangesScreen},
        {"livre_changements/brut", breedingBookChangesRaw},
    };
}

QList<Operation> reproductionRows()
{
    return {
        {QStringLiteral("Sélection d'un couple : liste d'une case"), QStringLiteral("selection_couple/ecran"),
         QStringLiteral("selection_couple/brut"), kRefreshMs, 3},
        {QStringLiteral("Nouvelle ponte : couple choisi"), QStringLiteral("ponte/ecran"), QStringLiteral("ponte/brut"),
         kRefreshMs, 3},
        {QStringLiteral("Éclosions : liste du mois"), QStringLiteral("eclosions_mois/ecran"),
         QStringLiteral("eclosions_mois/brut"), kRefreshMs, 3},
        {QStringLiteral("Gestion des éclosions : ouverture"), QStringLiteral("eclosions_attendues/ecran"),
         QStringLiteral("eclosions_attendues/brut"), kOpeningMs, 3},
        {QStringLiteral("Livre d'élevage : ouverture"), QStringLiteral("livre_ouverture/ecran"),
         QStringLiteral("livre_ouverture/brut"), kOpeningMs, 0},
        {QStringLiteral("Livre d'élevage : année, semestre, page, volière"), QStringLiteral("livre_changements/ecran"),
         QStringLiteral("livre_changements/brut"), kRefreshMs, 3},
    };
}

QList<Navigation> reproductionNavigations()
{
    return {
        {QStringLiteral("Livre d'élevage : page suivante ou précédente"),
         openShown<frmCahierElevage>,
         [](QWidget *book, int i) {
             // Alternating next and previous keeps the book moving between two neighbouring pages.
             book->findChild<QPushButton *>(i % 2 == 0 ? QStringLiteral("lblCaseSuivante")
                                                       : QStringLiteral("lblCasePrecedante"))
                 ->click();
         },
         [](QWidget *book) { closeBook(book); }},
        {QStringLiteral("Éclosions : changement de mois"),
         openShown<frmNouvelleEclosion>,
         [](QWidget *screen, int i) {
             screen->findChild<QComboBox *>(QStringLiteral("cmbMois"))->setCurrentIndex(2 + i % 4); // March to June
         },
         [](QWidget *screen) { closeScreen(screen); }},
    };
}
