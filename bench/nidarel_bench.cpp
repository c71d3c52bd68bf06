// nidarel-bench: each screen operation of Nidarel timed on a generated breeding, in the
// offscreen platform, beside raw SQLite (one prepared query on its own connection) fetching
// the same rows in the same run; then the program's start-up and the memory it holds.
//
//   nidarel-bench [--breeding FILE | --seasons N] [--json OUT] [--smoke] [--benchmark_...]
//
// Prints the table "opération, écran ms, brut ms, rapport, objectif" and writes it as JSON.
// Exits with 1 when a goal is missed (never in --smoke, which checks only that every case
// runs and shows what it should).
#include "breeding/Backups.h"
#include "breeding/BreedingOpener.h"
#include "breeding/OpeningReminders.h"
#include "care/GestionSoins.h"
#include "common/Clock.h"
#include "common/NidarelError.h"
#include "common/ProgramFolder.h"
#include "genealogy/frmAscendance.h"
#include "genealogy/frmGenerations.h"
#include "kernel/AmbientSound.h"
#include "kernel/Session.h"
#include "makebreeding/BreedingGenerator.h"
#include "preferences/NameList.h"
#include "printing/frmChoixAnnee.h"
#include "records/frmModifFiche.h"
#include "reproduction/frmCahierElevage.h"
#include "reproduction/frmGestionEclosions.h"
#include "reproduction/frmNouvelleEclosion.h"
#include "reproduction/frmNouvellePonte.h"
#include "reproduction/frmSelectionCouple.h"
#include "settings/SettingsStore.h"
#include "shell/ShellNavigator.h"
#include "statistics/SavedSearchStore.h"
#include "statistics/SearchCriteria.h"
#include "statistics/frmComplementaire.h"
#include "statistics/frmHitParade.h"
#include "statistics/frmRequettes.h"
#include "statistics/frmStatParCouple.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Time goals in milliseconds per iteration of a screen case. 50 is for a change on a screen that
// is already open, and it is also the default of Operation::goalMs. 150 is for opening a screen or
// a breeding.
constexpr double kRefreshMs = 50;
constexpr double kOpeningMs = 150;
// kStartupMs bounds the median of the start-up runs from startups. kMemoryMb bounds the peak
// resident memory read by peakMb after the record screen and the breeding book have been open.
constexpr double kStartupMs = 300;
constexpr double kMemoryMb = 120;

// One row of the table.
struct Operation
{
    // The label printed in the table's first column and written under "operation" in the JSON.
    QString name;
    // A row with an empty screenCase prints "pas encore" and gets no time, ratio or goal check.
    QString screenCase; // benchmark names; empty when the program does not have it yet
    // Two rows can share a raw case: both recap rows are compared against recapitulatif/brut.
    QString rawCase;
    // 0 removes the time goal. Otherwise the screen case's time must not exceed this many
    // milliseconds.
    double goalMs = kRefreshMs;
    // 0 removes the ratio goal. Otherwise the screen time divided by the raw time must not exceed
    // it: 30 ms against 12 ms gives 2.5, which keeps a goal of 3 but misses a goal of 2.
    double goalRatio = 2; // 3 where the screen must also draw
};

// What the benchmark runs on: the generated breeding opened as the program opens it, the
// shell's navigator over an MDI area on screen, and a second connection for raw SQLite.
struct Bench
{
    // The scratch home for the run, deleted with its contents when Bench is destroyed. main points
    // NIDAREL_HOME at it, and the start-up runs receive the same path.
    QTemporaryDir home;
    // The single file both sides work on: the session opens it through BreedingOpener, and the raw
    // connections open it by name.
    QString breedingPath;
    // Receives whatever the screens show or ask. silent and the compaction case read its shown
    // list, and recapPaint hooks its onPreview.
    ScriptedPrompter prompter;
    // Given to the session by reference. main sets its today to 15 June of the busiest year before
    // any screen opens.
    Clock clock;
    // main builds settings, sound and session in this order, because each later one takes the
    // earlier ones by reference.
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AmbientSound> sound;
    std::unique_ptr<Session> session;
    std::unique_ptr<QMdiArea> mdi;
    // Held by pointer so that main can release the navigator before the MDI area it was given, and
    // both before the session's database is closed.
    std::unique_ptr<ShellNavigator> navigator;
    // A separate connection named "raw" on the same file. Raw timings therefore use none of the
    // session's database state.
    QSqlDatabase raw;
    // Ties go to the later year (see the query in main). Cases bind it both as a number and as
    // text.
    int year = 0; // the year with the most records
    // The last raw statement that failed to run, or "VACUUM INTO" from openingWithCopyRaw. silent
    // reports it ahead of the prompter's messages.
    QString failure;

    // A fresh prepared query on the raw connection; every value of every row is read.
    int fetch(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(raw);
        // Forward-only lets the driver step through rows without keeping them for scrolling back,
        // and the loop below reads each row only once.
        query.setForwardOnly(true);
        query.prepare(statement);
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values[i]);
        // On failure the statement is kept for silent to report and -1 is returned. An empty
        // result returns 0.
        if (!query.exec()) {
            failure = statement;
            return -1;
        }
        // The column count is read once from the result's record. DoNotOptimize marks each value
        // as used, so the compiler cannot drop the reading as dead work.
        const int columns = query.record().count();
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        return rows;
    }
    // Returns the first column of the first row, or an invalid QVariant when the statement fails
    // or yields no row. Callers then get 0 from toInt or an empty string from toString, as in
    // aviaryKey.
    QVariant scalar(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(raw);
        query.prepare(statement);
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values[i]);
        // Unlike fetch, a failure here leaves failure untouched; it only shows up as the invalid
        // result.
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
    // Anything the screens said (an error, an unexpected question) spoils the measure.
    bool silent(benchmark::State &state)
    {
        // No message from the screens and no failed raw statement: the measure stands.
        if (prompter.shown.isEmpty() && failure.isEmpty())
            return true;
        // A raw failure is reported first. Otherwise the text of the first message the prompter
        // received names the error.
        const QString text = failure.isEmpty() ? prompter.shown.first().text : failure;
        // SkipWithError marks the case as errored. Collector then keeps the message in errors,
        // which makes main print it and return 3.
        state.SkipWithError(qPrintable(text));
        return false;
    }
};

// Points at main's Bench for the whole run. Google Benchmark hands the case functions only a
// State, so they reach the bench through here.
Bench *bench = nullptr;

void settle()
{
    // Deletions queued by deleteLater run now. A plain processEvents call outside a running event
    // loop does not carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Then the remaining posted events, such as repaints and queued signals of the screens still
    // open.
    QCoreApplication::processEvents();
}

template <class Screen> void closeScreen(Screen *screen)
{
    // Screens opened through the navigator sit in an MDI sub-window, and closing that window
    // closes the screen. A screen without such a parent is left open, and only the event queues
    // are drained.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    settle();
}

// --- Opening a breeding --------------------------------------------------------------------

void openingScreen(benchmark::State &state)
{
    Session &s = *bench->session;
    for (auto _ : state) {
        // Each iteration closes and reopens the breeding, then reloads the preferences and the
        // hatching parameters in that order. If opening fails, the loop ends early and silent
        // reports what the prompter was told.
        BreedingOpener::FermeBase(s);
        if (!BreedingOpener::OuvreBase(s))
            break;
        BreedingOpener::ChargePreferences(s);
        BreedingOpener::loadHatchingParams(s);
        // The search that decides the opening reminders (the questions then wait for the breeder).
        benchmark::DoNotOptimize(OpeningReminders::RechercheNow(
            s.database.db(), s.clock.today(), {s.hatchingDelay, s.remindHatching, s.remindTreatment}));
    }
    bench->silent(state);
}

void openingRaw(benchmark::State &state)
{
    for (auto _ : state) {
        {
            // A new named connection in each iteration, so opening the file is part of every timed
            // iteration.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-opening"));
            db.setDatabaseName(bench->breedingPath);
            db.open();
            QSqlQuery check(db);
            // Counting the tables makes SQLite read the schema of the newly opened file.
            check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
            check.next();
            QSqlQuery params(db);
            // Only the delay is used below, but the whole row is fetched as one read.
            params.exec(QStringLiteral("SELECT DelaiEclosion, prevenirEclosion, prevenirTraitement FROM Params"));
            params.next();
            benchmark::DoNotOptimize(params.value(0));
            const int delay = params.value(0).toInt();
            // The reminders: the recall dates of the running treatments, and a laying due today.
            for (const char *table : {"SoinIndividuel s JOIN Identites i ON i.refFiche = s.refFiche",
                                      "SoinCollectif s JOIN Volieres v ON v.refVoliere = s.refVoliere"}) {
                QSqlQuery care(db);
                care.setForwardOnly(true);
                // In SQLite a unary plus on a column keeps an index on that column from being used
                // for this term.
                care.exec(QStringLiteral("SELECT s.dateAdministration, s.periodicite FROM %1 "
                                         "JOIN Soins c ON c.refSoin = s.refSoin "
                                         "WHERE +s.TraitementFini = 0 AND s.prevenir <> 0")
                              .arg(QLatin1String(table)));
                while (care.next())
                    benchmark::DoNotOptimize(care.value(1));
            }
            QSqlQuery hatching(db);
            hatching.prepare(QStringLiteral("SELECT 1 FROM Pontes p JOIN DetailAccouplements d "
                                            "ON d.refLiaisonCouple = p.refDetailAccouplement "
                                            "WHERE p.ConfirmationEclosion = 0 AND p.datePonte = ? LIMIT 1"));
            // A laying that should hatch today was laid delay days ago: with a delay of 18 and a
            // date of 15 June, the bound date is 28 May.
            hatching.addBindValue(QDate::currentDate().addDays(-delay).toString(Qt::ISODate));
            hatching.exec();
            benchmark::DoNotOptimize(hatching.next());
        }
        // Called after the scope above has destroyed db and its queries. Removing a connection
        // that is still in use makes Qt warn.
        QSqlDatabase::removeDatabase(QStringLiteral("raw-opening"));
    }
}

// The first opening of the day also writes the day's copy of the breeding.
void openingWithCopyScreen(benchmark::State &state)
{
    Session &s = *bench->session;
    const QString copies = Backups::folder(s.type, s.breed);
    for (auto _ : state) {
        // Closing the breeding and deleting the day's copies are paused. Only the opening is
        // timed, and it then finds no copy for the day.
        state.PauseTiming();
        BreedingOpener::FermeBase(s);
        QDir(copies).removeRecursively();
        state.ResumeTiming();
        // A failed opening ends the loop early, and silent then reports the prompter's message.
        if (!BreedingOpener::OuvreBase(s))
            break;
    }
    bench->silent(state);
}

void openingWithCopyRaw(benchmark::State &state)
{
    const QString copy = bench->home.path() + QStringLiteral("/copie-brute.sqlite");
    for (auto _ : state) {
        // VACUUM INTO refuses a target file that already holds data, so the previous copy is
        // deleted first, outside the timing.
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
        // The whole file is copied from the raw connection in one statement, with the target path
        // bound as a parameter.
        QSqlQuery vacuum(bench->raw);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(copy);
        if (!vacuum.exec())
            bench->failure = QStringLiteral("VACUUM INTO");
    }
    // The scratch home keeps no copy after the case.
    QFile::remove(copy);
    bench->silent(state);
}

// --- The record screen ------------------------------------------------------------------------

const QString kRecordColumns = QStringLiteral(
    "refFiche, numeroBague, sexe, variete, souche, photographie, jourNaissance, moisNaissance, anneeNaissance, "
    "vivant, vente, consomation, refPharmacie, MemoIdentites");
// The thirteen value columns of a record's first Liaisons row (the lowest refLiaison), looked up
// by record key. recordOpeningRaw, recordNextRaw and savedSearchRaw use it.
const QString kValues =
    QStringLiteral("SELECT Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11, Car12, Car13 "
                   "FROM Liaisons WHERE refFicheLiaison = ? ORDER BY refLiaison LIMIT 1");

void recordOpeningScreen(benchmark::State &state)
{
    // The number of records born in the busiest year, counted once before timing. The opened
    // record screen must hold exactly that many keys.
    const int expected =
        bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ?"), {bench->year}).toInt();
    for (auto _ : state) {
        // Opening through the navigator and the events that follow are timed. The key count check
        // and the closing are paused.
        auto *screen = bench->navigator->open<frmModifFiche>();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool right = screen->keys().size() == expected;
        closeScreen(screen);
        state.ResumeTiming();
        // A wrong count stops the case with an error, so a screen that opened on another year is
        // never timed.
        if (!right) {
            state.SkipWithError("la fiche ne s'ouvre pas sur l'année la plus remplie");
            return;
        }
    }
    bench->silent(state);
}

void recordOpeningRaw(benchmark::State &state)
{
    for (auto _ : state) {
        // The raw side of the opening: characteristics, strain names, variety names, the year's
        // records in key order, then the values of the year's first record.
        bench->fetch(QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                    "FROM Caracteristiques ORDER BY refCaracteristique"));
        bench->fetch(QStringLiteral("SELECT nomSouche FROM Souches"));
        bench->fetch(QStringLiteral("SELECT nomVariete FROM Varietes"));
        bench->fetch(
            QStringLiteral("SELECT %1 FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche").arg(kRecordColumns),
            {bench->year});
        // The key of the year's first record is looked up by scalar inside the timed loop. Its
        // values are then fetched with kValues.
        bench->fetch(kValues, {bench->scalar(QStringLiteral("SELECT min(refFiche) FROM Identites WHERE "
                                                            "anneeNaissance = ?"),
                                             {bench->year})});
    }
}

// The core's share of the opening (shown in the benchmark's output, not in the table): the
// stores reading what the screen shows, without any widget.
void recordOpeningStores(benchmark::State &state)
{
    // Read through the session's stores with no widget. This case has no row in operations, so it
    // appears only in Google Benchmark's own output.
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench->session->lists().catalog());
        benchmark::DoNotOptimize(bench->session->lists().names(NameList::strains()));
        benchmark::DoNotOptimize(bench->session->lists().names(NameList::varieties()));
        const QList<Record> rows = bench->session->records().recordsOfYear(bench->year, false);
        benchmark::DoNotOptimize(bench->session->records().values(rows.first().refFiche));
    }
}

void recordNextScreen(benchmark::State &state)
{
    // The screen is opened once, outside the loop, and stepped through with the button named
    // monMenu(11).
    auto *screen = bench->navigator->open<frmModifFiche>();
    QCoreApplication::processEvents();
    auto *next = screen->findChild<QPushButton *>(QStringLiteral("monMenu(11)"));
    // Without that button or any key there is nothing to step through, and the case ends with an
    // error before any timing.
    if (!next || screen->keys().isEmpty()) {
        state.SkipWithError("pas de fiche à parcourir");
        return;
    }
    for (auto _ : state) {
        // Once the position has reached the last key, the screen is filled again with the year's
        // records while timing is paused. The next click is then checked against the position it
        // has afterwards.
        if (screen->position() + 1 >= screen->keys().size()) {
            state.PauseTiming();
            screen->RemplitChamps(bench->session->records().recordsOfYear(bench->year));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const int before = screen->position();
        next->click();
        QCoreApplication::processEvents(); // the values, points, chart and photo, painted
        // A click must advance the position by exactly one; anything else stops the case.
        if (screen->position() != before + 1) {
            state.SkipWithError("la fiche suivante ne vient pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

void recordNextRaw(benchmark::State &state)
{
    // The year's keys in key order, read once before timing.
    QList<qint64> refs;
    QSqlQuery query(bench->raw);
    query.prepare(QStringLiteral("SELECT refFiche FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche"));
    query.addBindValue(bench->year);
    query.exec();
    while (query.next())
        refs << query.value(0).toLongLong();
    qsizetype i = 0;
    for (auto _ : state) {
        // i is incremented before use, so the first iteration reads the second key and the index
        // wraps with the modulo: with three keys the indexes are 1, 2, 0, 1 and so on.
        const qint64 ref = refs[++i % refs.size()];
        // Two reads per step: the identity columns of the record, then the values of its first
        // Liaisons row.
        bench->fetch(QStringLiteral("SELECT %1 FROM Identites WHERE refFiche = ?").arg(kRecordColumns), {ref});
        bench->fetch(kValues, {ref});
    }
}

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

void coupleListScreen(benchmark::State &state)
{
    // The dialog is built on the stack with the MDI area as parent and is shown once. The loop
    // times only the change of box.
    frmSelectionCouple dialog(*bench->session, bench->mdi.get());
    dialog.show();
    QCoreApplication::processEvents();
    auto *boxes = dialog.findChild<QComboBox *>(QStringLiteral("cmbNumeroCase"));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstCouple"));
    // Both widgets are looked up by object name. With a single box, (box + 1) % 1 stays at 0, so
    // at least two are needed for any change.
    if (!boxes || !list || boxes->count() < 2) {
        state.SkipWithError("pas de case à choisir");
        return;
    }
    int box = 0;
    int lines = 0;
    for (auto _ : state) {
        // The index cycles through the boxes starting after the first: with five entries it runs
        // 1, 2, 3, 4, 0, 1 and so on.
        box = (box + 1) % boxes->count();
        boxes->setCurrentIndex(box);
        // setCurrentIndex emits currentIndexChanged but not activated, which Qt emits only for a
        // user's choice, so activated is emitted by hand.
        emit boxes->activated(box); // as a click in the list of boxes
        QCoreApplication::processEvents();
        // The list's line count after events are processed, summed over all iterations and
        // reported as the "lignes" counter.
        lines += list->count();
    }
    state.counters["lignes"] = lines;
    // The empty-list error needs at least 40 iterations. A run of few iterations, as in --smoke,
    // that visits only empty boxes is not failed by it.
    if (state.iterations() >= 40 && lines == 0)
        state.SkipWithError("aucun couple dans les cases parcourues");
    bench->silent(state);
}

void coupleListRaw(benchmark::State &state)
{
    // The raw side takes the first aviary by name and reads its number of boxes.
    const QString aviary =
        bench->scalar(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY nomVoliere LIMIT 1")).toString();
    const int boxes =
        bench->scalar(QStringLiteral("SELECT nombreMaxCase FROM Volieres WHERE nomVoliere = ?"), {aviary}).toInt();
    int box = 0;
    for (auto _ : state) {
        // Boxes are numbered from 1: with four boxes the sequence is 1, 2, 3, 4, 1 and so on.
        box = box % boxes + 1;
        // The year is bound as text for DetailAccouplements.Annee, as matingsOfYear also binds it.
        bench->fetch(kCouplesInBox, {QString::number(bench->year), aviary, box});
    }
}

// --- Layings and hatchings --------------------------------------------------------------------

struct Mating
{
    // refLiaisonCouple of the mating. layingScreen checks that the screen's current mating equals
    // it.
    qint64 ref;
    // refVoliere of the mating and its box number, passed to the screen as they are.
    qint64 aviary;
    int box;
    // Ring numbers of the couple's male and female, read through the two joins on Identites.
    QString male;
    QString female;
};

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
    // At most the first 50 matings of the busiest year by key. layingScreen and layingRaw cycle
    // through the same list, so with 50 matings iteration 51 returns to the first.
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
    // One screen for the whole case. Each iteration fills it with the next mating's year, aviary,
    // box and rings.
    auto *screen = bench->navigator->open<frmNouvellePonte>();
    QCoreApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        const Mating &m = matings[i++ % matings.size()];
        screen->RemplitCoupleEtRefLiaison(QString::number(bench->year), m.aviary, m.box, m.male, m.female);
        QCoreApplication::processEvents();
        // The screen must end up on the mating whose key was read; otherwise the case stops with
        // an error.
        if (screen->currentMating() != m.ref) {
            state.SkipWithError("le couple choisi ne s'affiche pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

// Starts and ends with a space, so it can sit between a FROM clause and a WHERE clause without
// gluing words together.
const QString kParentJoin =
    QStringLiteral(" INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                   "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                   "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle ");

void layingRaw(benchmark::State &state)
{
    const QList<Mating> matings = matingsOfYear();
    qsizetype i = 0;
    for (auto _ : state) {
        const Mating &m = matings[i++ % matings.size()];
        // Two reads per mating: its key found from year, aviary, box and both rings, then both
        // parents' details read by that key.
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

// The laying joined to its mating and aviary. It ends with a space so that a WHERE clause can be
// appended.
const QString kLayingColumns = QStringLiteral(
    "SELECT Pontes.refPonte, Pontes.refDetailAccouplement, Volieres.nomVoliere, DetailAccouplements.numeroCase, "
    "Pontes.datePonte, Pontes.nombreOeuf, Pontes.vivant, Pontes.mort, Pontes.oeufClair, Pontes.ConfirmationEclosion "
    "FROM (Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere) "
    "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement ");

// Every aviary name in key order. The hatching-month cases index into it modulo its size, so both
// sides visit the aviaries in the same sequence.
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
    // The first QListWidget child, found without a name. If there is none the line count stays 0,
    // but the case still runs.
    auto *list = screen->findChild<QListWidget *>();
    int i = 0;
    int lines = 0;
    for (auto _ : state) {
        // The month cycles from March to June (3 + i % 4) while the aviaries cycle in step: with
        // three aviaries, i = 5 shows the third aviary in April.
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
    // The session's hatching delay moves the month window back onto laying dates.
    const int delay = bench->session->hatchingDelay;
    int i = 0;
    for (auto _ : state) {
        const int month = 3 + i % 4;
        // With a delay of 18 and March 2024, first is 1 March minus 18 days, 12 February. last is
        // 1 April minus 19 days, 13 March. A laying of 12 February plus 18 days lands on 1 March,
        // and one of 13 March lands on 31 March.
        const QDate first = QDate(bench->year, month, 1).addDays(-delay);
        const QDate last = QDate(bench->year, month, 1).addMonths(1).addDays(-1 - delay);
        // Only layings whose hatching is confirmed (ConfirmationEclosion bound to 1) are read,
        // ordered by date and then by key.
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
        // A new dialog in each iteration. Building, showing and the events that follow are timed.
        auto dialog = std::make_unique<frmGestionEclosions>(*bench->session, bench->mdi.get());
        dialog->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The dialog is destroyed inside the pause, and settle drains what that destruction
        // queued, so the teardown stays out of the measure.
        dialog.reset();
        settle();
        state.ResumeTiming();
    }
    bench->silent(state);
}

void pendingHatchingsRaw(benchmark::State &state)
{
    // Layings not yet confirmed as hatched, oldest first, the same columns as the hatching month
    // list.
    for (auto _ : state)
        bench->fetch(
            kLayingColumns +
            QStringLiteral("WHERE Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.datePonte, Pontes.refPonte"));
}

// --- The animals recap list: first preview page, PDF -----------------------------------------

// The paint routine the print menu hands to the preview, as "OK" in the year choice makes it.
std::function<void(QPrinter *)> recapPaint()
{
    std::function<void(QPrinter *)> paint;
    // The hook captures paint by reference and is cleared before the function returns, so it never
    // outlives the local.
    bench->prompter.onPreview = [&paint](const QString &, const std::function<void(QPrinter *)> &given) {
        paint = given;
    };
    frmChoixAnnee dialog(*bench->session, bench->mdi.get());
    // Clicking OK is what hands the paint routine to the prompter's preview hook. If the hook is
    // not called, paint stays empty and the cases that use it stop at once.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    bench->prompter.onPreview = nullptr;
    return paint;
}

void recapPreviewScreen(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        // The year-choice dialog is built and its OK clicked inside the timing, so choosing the
        // year is part of the measure.
        const std::function<void(QPrinter *)> paint = recapPaint();
        if (!paint)
            break;
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        // The preview asks for its pages through paintRequested. Forwarding that request to the
        // captured routine paints them on the preview's printer.
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&paint](QPrinter *p) { paint(p); });
        preview.resize(900, 700);
        preview.show();
        QCoreApplication::processEvents(); // the pages laid out, the first one drawn
        // The page count of the last iteration. Fewer than one page after the loop is an error.
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
    if (pages < 1)
        state.SkipWithError("aucune page dans l'aperçu");
    bench->silent(state);
}

void recapPdfScreen(benchmark::State &state)
{
    const QString pdf = bench->home.filePath(QStringLiteral("recapitulatif.pdf"));
    for (auto _ : state) {
        const std::function<void(QPrinter *)> paint = recapPaint();
        if (!paint)
            break;
        QPrinter printer(QPrinter::HighResolution);
        // The same routine painted straight onto a PDF printer, so the file is rewritten in every
        // iteration.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(&printer);
    }
    // A file under 1000 bytes, or no file at all (size 0), counts as no PDF written.
    if (QFileInfo(pdf).size() < 1000)
        state.SkipWithError("aucun PDF écrit");
    bench->silent(state);
}

void recapRaw(benchmark::State &state)
{
    // The busiest year's records sorted by ring. This one read is the raw side of both recap rows.
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT refFiche, numeroBague, sexe, variete, photographie, anneeNaissance, "
                                    "souche, vivant, vente FROM Identites WHERE anneeNaissance = ? "
                                    "ORDER BY numeroBague, refFiche"),
                     {bench->year});
}

// --- The breeding book --------------------------------------------------------------------------

// What a page shows: the matings of the aviary and year, then the layings not validated and
// the products of the page's boxes.
void breedingBookPageRaw(qint64 aviary, const QString &year, int firstBox)
{
    // The matings of the aviary and year, with both parents' ring, variety and birth year, in key
    // order.
    bench->fetch(QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple, Couples.refCouple, "
                                "DetailAccouplements.numeroCase, TableMale.numeroBague, TableMale.variete, "
                                "TableFemelle.numeroBague, TableFemelle.variete, TableMale.anneeNaissance, "
                                "TableFemelle.anneeNaissance FROM DetailAccouplements") +
                     kParentJoin +
                     QStringLiteral("WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ? "
                                    "ORDER BY DetailAccouplements.refLiaisonCouple"),
                 {aviary, year});
    // Layings not yet confirmed for the page's five boxes, firstBox to firstBox + 4, in the page's
    // year and the year before: year "2024" and firstBox 6 cover boxes 6 to 10 in 2024 and 2023.
    bench->fetch(QStringLiteral("SELECT Pontes.refPonte, DetailAccouplements.numeroCase, Pontes.datePonte "
                                "FROM DetailAccouplements INNER JOIN Pontes "
                                "ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                                "WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee IN (?, ?) "
                                "AND DetailAccouplements.numeroCase BETWEEN ? AND ? "
                                "AND Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.refPonte"),
                 {aviary, year, QString::number(year.toInt() - 1), firstBox, firstBox + 4});
    // Products of the same five boxes, in the page's year only.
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
    // The key of the aviary with that name, or 0 when no aviary has it.
    return bench->scalar(QStringLiteral("SELECT refVoliere FROM Volieres WHERE nomVoliere = ?"), {name}).toLongLong();
}

// The book stays open in the background until its "Fermer" is pressed.
void closeBook(QWidget *book)
{
    // The button is found by its name, CmdFermer. settle then runs the deletions and events that
    // the closing queued.
    book->findChild<QPushButton *>(QStringLiteral("CmdFermer"))->click();
    settle();
}

// The page on screen, as the raw side reads it again.
struct BookPage
{
    // Aviary key, the year as the label shows it, and the number in the first box label: the three
    // inputs of breedingBookPageRaw.
    qint64 aviary;
    QString year;
    int firstBox;
};
// The screen case of each pair must run before its raw case, so registerCases lists them in that
// order.
QList<BookPage> bookPages; // filled by the screen case, read by the raw one

BookPage pageShown(QWidget *book)
{
    // Read back from the widgets: the aviary combo's text turned into its key, the year label's
    // text, and the first box label as a number (0 if it is not a number).
    return {aviaryKey(book->findChild<QComboBox *>(QStringLiteral("cmbChoixVoliere"))->currentText()),
            book->findChild<QLabel *>(QStringLiteral("lblAnnee"))->text(),
            book->findChild<QLabel *>(QStringLiteral("lblCase(1)"))->text().toInt()};
}

int couplesShown(QWidget *book)
{
    int lines = 0;
    // The five lists lstCouple(1) to lstCouple(5), one for each box of the page, which matches the
    // five boxes of breedingBookPageRaw.
    for (int r = 1; r <= 5; ++r)
        lines += book->findChild<QListWidget *>(QStringLiteral("lstCouple(%1)").arg(r))->count();
    return lines;
}

void breedingBookOpeningScreen(benchmark::State &state)
{
    int couples = 0;
    for (auto _ : state) {
        // Opening is timed. Counting, recording the page and closing the book are paused, so
        // bookPages ends up with the page of the last opening only.
        auto *book = bench->navigator->open<frmCahierElevage>();
        QCoreApplication::processEvents();
        state.PauseTiming();
        couples = couplesShown(book);
        bookPages = {pageShown(book)};
        closeBook(book);
        state.ResumeTiming();
    }
    state.counters["couples"] = couples;
    if (couples == 0)
        state.SkipWithError("aucun couple sur la première page du livre");
    bench->silent(state);
}

void breedingBookOpeningRaw(benchmark::State &state)
{
    // Without a page recorded by livre_ouverture/ecran there is nothing to read again, so the case
    // fails at once.
    if (bookPages.isEmpty())
        return state.SkipWithError("le livre ne s'est pas ouvert");
    const BookPage page = bookPages.first();
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY nomVoliere"));
        // The aviary's name is looked up from the recorded key, then its row is read by that name.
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
    // Buttons are looked up by object name each time they are pressed.
    const auto button = [book](const char *name) { return book->findChild<QPushButton *>(QLatin1String(name)); };
    // The pages visited here replace the one left by the opening case.
    bookPages.clear();
    int step = 0;
    int couples = 0;
    for (auto _ : state) {
        // Four kinds of change in turn, the first two alternating direction every eight steps:
        // step 0 presses lblDernierMois and step 4 lblPremierMois; step 1 presses lblCaseSuivante
        // and step 5 lblCasePrecedante.
        switch (step % 4) {
        case 0:
            button(step % 8 == 0 ? "lblDernierMois" : "lblPremierMois")->click();
            break;
        case 1:
            button(step % 8 == 1 ? "lblCaseSuivante" : "lblCasePrecedante")->click();
            break;
        case 2: {
            // Next aviary, wrapping to the first after the last; activated is emitted by hand, as
            // setCurrentIndex does not emit it.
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
        // The list is capped at 64 pages. Later pages are still counted but not kept.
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
        // The raw side replays the recorded pages in order and wraps after the last, so it reads
        // the same pages the screen showed.
        const BookPage &page = bookPages[i++ % bookPages.size()];
        breedingBookPageRaw(page.aviary, page.year, page.firstBox);
    }
}

// --- The care follow-up -------------------------------------------------------------------------

const QString kRunningIndividual =
    QStringLiteral("SELECT s.detailSoinIndividuel, s.dateAdministration, s.periodicite, c.nomSoin, i.numeroBague, "
                   "i.variete FROM SoinIndividuel s JOIN Soins c ON c.refSoin = s.refSoin "
                   "JOIN Identites i ON i.refFiche = s.refFiche WHERE s.TraitementFini = 0");
// Running collective treatments with their care name and aviary. The individual query above joins
// the record instead.
const QString kRunningCollective =
    QStringLiteral("SELECT s.detailSoinCollectif, s.dateAdministration, s.periodicite, c.nomSoin, v.nomVoliere "
                   "FROM SoinCollectif s JOIN Soins c ON c.refSoin = s.refSoin "
                   "JOIN Volieres v ON v.refVoliere = s.refVoliere WHERE s.TraitementFini = 0");

// "N'afficher que les traitements à administrer aujourd'hui", ticked and unticked: both grids
// read again and drawn.
void careFollowUpScreen(benchmark::State &state)
{
    auto *screen = bench->navigator->open<GestionSoins>();
    QCoreApplication::processEvents();
    // The "today only" box and the individual care grid, both found by object name; without either
    // one the case fails before timing.
    auto *today = screen->findChild<QCheckBox *>(QStringLiteral("chkNow"));
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("MSFIndividuel"));
    if (!today || !grid)
        return state.SkipWithError("grilles de suivi introuvables");
    int rows = 0;
    for (auto _ : state) {
        // Each click flips the box, so the iterations alternate between ticked and unticked.
        today->click();
        QCoreApplication::processEvents();
        // Only the individual grid's rows are counted, summed over the iterations.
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
        bench->fetch(kRunningCollective);
        bench->fetch(kRunningIndividual);
    }
}

// --- Searches -----------------------------------------------------------------------------------

const QString kSearchColumns = [] {
    // 28 columns: 14 from the record, then refLiaison and Car1 to Car13 from the left-joined
    // Liaisons rows. The string ends with a space for the WHERE clause.
    QString columns = QStringLiteral("SELECT Identites.refFiche, numeroBague, sexe, variete, souche, photographie, "
                                     "jourNaissance, moisNaissance, anneeNaissance, vivant, vente, consomation, "
                                     "refPharmacie, MemoIdentites, Liaisons.refLiaison");
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    return columns + QStringLiteral(" FROM Identites LEFT JOIN Liaisons ON Identites.refFiche = "
                                    "Liaisons.refFicheLiaison ");
}();

// Year, sex and variety: the busiest year's males of its most common variety.
SearchCriteria threeCriteria()
{
    // The year as text, the sex "Male", and the variety with the most records in that year.
    SearchCriteria c;
    c.year = QString::number(bench->year);
    c.sexe = QStringLiteral("Male");
    c.variete = bench->scalar(QStringLiteral("SELECT variete FROM Identites WHERE anneeNaissance = ? "
                                             "GROUP BY variete ORDER BY count(*) DESC LIMIT 1"),
                              {bench->year})
                    .toString();
    return c;
}

void hitParadeScreen(benchmark::State &state, bool criteria)
{
    auto *screen = bench->navigator->open<frmHitParade>();
    QCoreApplication::processEvents();
    if (criteria) {
        const SearchCriteria c = threeCriteria();
        // The criteria are set directly on the widgets outside the loop, so only the search and
        // its display are timed.
        screen->findChild<QComboBox *>(QStringLiteral("cmbAnneeNaissance"))->setCurrentText(c.year);
        screen->findChild<QComboBox *>(QStringLiteral("cmbVariete"))->setCurrentText(c.variete);
        screen->findChild<QRadioButton *>(QStringLiteral("optSexe(0)"))->setChecked(true);
    }
    const QAbstractItemModel *results =
        screen->findChild<QListView *>(QStringLiteral("lstBagueresultat"))->model();
    // With three criteria: the year's males of that variety. Without criteria: the count of all
    // Identites rows. The result list must show exactly this many rows in every iteration.
    const int expected =
        criteria ? bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ? AND "
                                                "sexe = 'Male' AND variete = ?"),
                                 {bench->year, threeCriteria().variete})
                       .toInt()
                 : bench->scalar(QStringLiteral("SELECT count(*) FROM Identites")).toInt();
    for (auto _ : state) {
        screen->lancerRecherche();
        QCoreApplication::processEvents();
        // A wrong count gives both numbers, for example "12 fiches trouvées au lieu de 14", and
        // ends the case.
        if (results->rowCount() != expected) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 fiches trouvées au lieu de %2")
                                               .arg(results->rowCount())
                                               .arg(expected)));
            break;
        }
    }
    // The expected count is reported whatever happened in the loop.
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

// The year string is turned back into a number for anneeNaissance, and the sex is bound as the
// criteria hold it.
void hitParadeThreeRaw(benchmark::State &state)
{
    const SearchCriteria c = threeCriteria();
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT Identites.numeroBague FROM Identites LEFT JOIN Liaisons ON "
                                    "Identites.refFiche = Liaisons.refFicheLiaison WHERE Identites.anneeNaissance = ? "
                                    "AND Identites.variete = ? AND Identites.sexe = ? ORDER BY Identites.refFiche"),
                     {c.year.toLongLong(), c.variete, c.sexe});
}

void hitParadeNoneRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT Identites.numeroBague FROM Identites LEFT JOIN Liaisons ON "
                                    "Identites.refFiche = Liaisons.refFicheLiaison ORDER BY Identites.refFiche"));
}

// The name under which main saves the three-criteria search and under which savedSearchScreen
// picks it again.
const QString kSavedSearch = QStringLiteral("Mesure : mâles de la saison");

// "CHARGER UNE RECHERCHE" of the record screen, the search chosen in the saved searches.
void savedSearchScreen(benchmark::State &state)
{
    const SearchCriteria c = threeCriteria();
    const int expected = bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ? AND "
                                                      "sexe = 'Male' AND variete = ?"),
                                       {bench->year, c.variete})
                             .toInt();
    auto *screen = bench->navigator->open<frmModifFiche>();
    QCoreApplication::processEvents();
    auto *load = screen->findChild<QPushButton *>(QStringLiteral("monMenu(7)"));
    for (auto _ : state) {
        // Queued before the click, the single-shot runs once an event loop turns, which is inside
        // the modal dialog the click should open. If the active modal widget is not a
        // frmRequettes, it does nothing and the key check below fails.
        QTimer::singleShot(0, [] {
            auto *searches = qobject_cast<frmRequettes *>(QApplication::activeModalWidget());
            if (!searches)
                return;
            auto *list = searches->findChild<QListWidget *>(QStringLiteral("lstListeRecherches"));
            // An exact name match. If there is none, the list keeps its current item and charger
            // loads that one.
            const QList<QListWidgetItem *> named = list->findItems(kSavedSearch, Qt::MatchExactly);
            if (!named.isEmpty())
                list->setCurrentItem(named.first());
            searches->charger();
        });
        load->click();
        QCoreApplication::processEvents();
        // The record screen must then hold exactly the males of the year's main variety.
        if (screen->keys().size() != expected) {
            state.SkipWithError("la recherche enregistrée ne s'affiche pas dans les fiches");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

void savedSearchRaw(benchmark::State &state)
{
    const SearchCriteria c = threeCriteria();
    for (auto _ : state) {
        // The saved searches, then the matching records with their values, then the values of the
        // first match found by scalar.
        bench->fetch(QStringLiteral("SELECT refRequete, nomRequete, commentaire, sourceRequete FROM Requetes "
                                    "ORDER BY refRequete"));
        bench->fetch(kSearchColumns + QStringLiteral("WHERE Identites.anneeNaissance = ? AND Identites.variete = ? "
                                                     "AND Identites.sexe = ? ORDER BY Identites.refFiche"),
                     {c.year.toLongLong(), c.variete, c.sexe});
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
    SearchCriteria males;
    males.year = QString::number(bench->year);
    males.sexe = QStringLiteral("Male");
    // females copies males, year included, and then changes only the sex.
    SearchCriteria females = males;
    females.sexe = QStringLiteral("Femelle");
    auto *upper = screen->findChild<QTableView *>(QStringLiteral("GrilleListeHaut"));
    auto *lower = screen->findChild<QTableView *>(QStringLiteral("GrilleListeBas"));
    int rows = 0;
    for (auto _ : state) {
        screen->ChargeRecherche(males, true);
        screen->ChargeRecherche(females, false);
        QCoreApplication::processEvents();
        // The rows of the last iteration only, both grids together.
        rows = upper->model()->rowCount() + lower->model()->rowCount();
    }
    state.counters["lignes"] = rows;
    if (rows == 0)
        state.SkipWithError("grilles vides");
    bench->silent(state);
    closeScreen(screen);
}

void complementarityRaw(benchmark::State &state)
{
    // One search per sex with the same columns as the record search.
    for (auto _ : state)
        for (const char *sex : {"Male", "Femelle"})
            bench->fetch(kSearchColumns + QStringLiteral("WHERE Identites.anneeNaissance = ? AND Identites.sexe = ? "
                                                         "ORDER BY Identites.refFiche"),
                         {bench->year, QString::fromLatin1(sex)});
}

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
    // Couples ranked by their number of rows in EnfantsParents. When no couple has any, a default
    // BusyCouple is returned, with keys 0 and empty rings.
    QSqlQuery query(bench->raw);
    query.exec(QStringLiteral("SELECT Couples.refMale, Couples.refFemelle, m.numeroBague, f.numeroBague FROM Couples "
                              "JOIN EnfantsParents ON EnfantsParents.refCouple = Couples.refCouple "
                              "JOIN Identites m ON m.refFiche = Couples.refMale "
                              "JOIN Identites f ON f.refFiche = Couples.refFemelle "
                              "GROUP BY Couples.refCouple ORDER BY count(*) DESC LIMIT 1"));
    if (!query.next())
        return {};
    return {query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toString(),
            query.value(3).toString()};
}

// The couple chosen, then its products, then every product of its male.
void productionScreen(benchmark::State &state)
{
    const BusyCouple couple = busyCouple();
    auto *screen = bench->navigator->open<frmComplementaire>();
    QCoreApplication::processEvents();
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("GrilleProduits"));
    auto *couples = screen->findChild<QRadioButton *>(QStringLiteral("optTout"));
    auto *males = screen->findChild<QRadioButton *>(QStringLiteral("optMale"));
    // Any of the three widgets missing ends the case before timing.
    if (!grid || !couples || !males)
        return state.SkipWithError("options de la grille introuvables");
    int rows = 0;
    for (auto _ : state) {
        // The row counts after the couple fill and after the male option are both added: an
        // iteration showing 4 products of the couple and 9 of the male adds 13.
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

void productionRaw(benchmark::State &state)
{
    const BusyCouple couple = busyCouple();
    // Built once outside the loop: four record columns, refLiaison and the 13 values of each
    // product.
    QString columns = QStringLiteral("SELECT Identites.refFiche, Identites.numeroBague, Identites.sexe, "
                                     "Identites.variete, Liaisons.refLiaison");
    for (int i = 1; i <= 13; ++i)
        columns += QStringLiteral(", Liaisons.Car%1").arg(i);
    columns += QStringLiteral(" FROM Couples JOIN EnfantsParents ON Couples.refCouple = EnfantsParents.refCouple "
                              "JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                              "LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison ");
    for (auto _ : state) {
        // The couple found by both rings, then its products by both keys, then every product of
        // the male alone.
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
        bench->fetch(columns + QStringLiteral("WHERE Couples.refMale = ? ORDER BY EnfantsParents.refEnfantParent"),
                     {couple.male});
    }
}

// --- Genealogy ----------------------------------------------------------------------------------

// The newest bird with a great-grandfather on its father's father's side, and the tree
// position of that ancestor (7). A breeding of too few seasons gives its deepest bird: the
// grandfather (3) or the father (1).
std::pair<QString, int> fourthGeneration()
{
    // Each join climbs one generation through the father: the bird's couple, the father's couple,
    // then the grandfather's parent row.
    const QString chain[] = {QStringLiteral("JOIN EnfantsParents e1 ON e1.refFicheEnfant = i.refFiche "
                                            "JOIN Couples c1 ON c1.refCouple = e1.refCouple "),
                             QStringLiteral("JOIN EnfantsParents e2 ON e2.refFicheEnfant = c1.refMale "
                                            "JOIN Couples c2 ON c2.refCouple = e2.refCouple "),
                             QStringLiteral("JOIN EnfantsParents e3 ON e3.refFicheEnfant = c2.refMale ")};
    // Positions for depths 1, 2 and 3. Each one is twice the previous plus one.
    const int positions[] = {1, 3, 7};
    // The deepest depth is tried first. A breeding with no great-grandfather on that line falls
    // back to depth 2, then to depth 1.
    for (int depth = 3; depth >= 1; --depth) {
        QString joins;
        for (int g = 0; g < depth; ++g)
            joins += chain[g];
        // The newest such bird by key. An empty ring means no bird has ancestors to this depth.
        const QString ring =
            bench
                ->scalar(QStringLiteral("SELECT i.numeroBague FROM Identites i ") + joins +
                         QStringLiteral("ORDER BY i.refFiche DESC LIMIT 1"))
                .toString();
        if (!ring.isEmpty())
            return {ring, positions[depth - 1]};
    }
    // No bird with a recorded father: an empty ring and position 0.
    return {};
}

void pedigreeScreen(benchmark::State &state)
{
    const auto [ring, deepest] = fourthGeneration();
    if (ring.isEmpty())
        return state.SkipWithError("aucun oiseau avec des parents");
    // The ancestry window is opened with no bird, then found through the navigator.
    bench->navigator->openAncestry(QString());
    auto *screen = bench->navigator->find<frmAscendance>();
    QCoreApplication::processEvents();
    // The button of the deepest ancestor found, for example LblBague(7) when a great-grandfather
    // exists.
    auto *ancestor = screen->findChild<QPushButton *>(QStringLiteral("LblBague(%1)").arg(deepest));
    for (auto _ : state) {
        screen->chercher(ring);
        QCoreApplication::processEvents();
        // A missing button or an empty label means the pedigree did not reach that ancestor, and
        // the case stops.
        if (!ancestor || ancestor->text().isEmpty()) {
            state.SkipWithError("l'ancêtre le plus lointain ne s'affiche pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

void pedigreeRaw(benchmark::State &state)
{
    const QString ring = fourthGeneration().first;
    // %1 receives one placeholder for each key of the current generation. The left joins keep a
    // parent row even when a parent's record is missing.
    const QString parents =
        QStringLiteral("SELECT ep.refFicheEnfant, m.refFiche, m.numeroBague, m.variete, m.anneeNaissance, m.souche, "
                       "f.refFiche, f.numeroBague, f.variete, f.anneeNaissance, f.souche "
                       "FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                       "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                       "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                       "WHERE ep.refFicheEnfant IN (%1) ORDER BY ep.refEnfantParent");
    for (auto _ : state) {
        // Starts from the bird's key. Up to three rounds then climb one generation each.
        QVariantList generation{
            bench->scalar(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = ?"), {ring})};
        bench->fetch(QStringLiteral("SELECT refFiche, numeroBague, variete, anneeNaissance, souche FROM Identites "
                                    "WHERE numeroBague = ? ORDER BY refFiche"),
                     {ring});
        for (int g = 0; g < 3 && !generation.isEmpty(); ++g) {
            QSqlQuery query(bench->raw);
            query.setForwardOnly(true);
            // With three keys the list reads ?,?,? and the keys are bound in the same order.
            query.prepare(parents.arg(QStringList(generation.size(), QStringLiteral("?")).join(u',')));
            for (qsizetype i = 0; i < generation.size(); ++i)
                query.bindValue(int(i), generation[i]);
            query.exec();
            QVariantList next;
            while (query.next()) {
                // All 11 columns are read. Columns 1 and 6 are the father's and mother's keys, and
                // the non-null ones form the next generation: at most 2, then 4, then 8 keys.
                for (int c = 0; c < 11; ++c)
                    benchmark::DoNotOptimize(query.value(c));
                for (int c : {1, 6})
                    if (!query.value(c).isNull())
                        next << query.value(c);
            }
            generation = next;
        }
        // The number of parent rows of each bird in the last generation reached, grouped by bird.
        if (!generation.isEmpty())
            bench->fetch(QStringLiteral("SELECT ep.refFicheEnfant, COUNT(*) FROM EnfantsParents ep INNER JOIN Couples "
                                        "c ON c.refCouple = ep.refCouple WHERE ep.refFicheEnfant IN (%1) "
                                        "GROUP BY ep.refFicheEnfant")
                             .arg(QStringList(generation.size(), QStringLiteral("?")).join(u',')),
                         generation);
    }
}

// The male with the most matings.
QString busyMale()
{
    // The ring of the male whose couples have the most rows in DetailAccouplements.
    return bench
        ->scalar(QStringLiteral("SELECT m.numeroBague FROM Couples c JOIN DetailAccouplements d ON d.refCouple = "
                                "c.refCouple JOIN Identites m ON m.refFiche = c.refMale "
                                "GROUP BY c.refMale ORDER BY count(*) DESC LIMIT 1"))
        .toString();
}

// The generations window opened on him, as the record screen's "Descendance" opens it.
void descendantsScreen(benchmark::State &state)
{
    const QString ring = busyMale();
    int matings = 0;
    for (auto _ : state) {
        // Built, filled and shown in each iteration. It is destroyed at the end of the loop body,
        // after timing has resumed, so its teardown counts in the measure.
        frmGenerations screen(*bench->session, bench->mdi.get());
        screen.chercher(ring);
        screen.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The matings grid's row count, read while paused; zero after the loop is an error.
        matings = screen.findChild<QTableView *>(QStringLiteral("MflxAccouplementCouples"))->model()->rowCount();
        state.ResumeTiming();
    }
    state.counters["accouplements"] = matings;
    if (matings == 0)
        state.SkipWithError("aucun accouplement");
    bench->silent(state);
}

void descendantsRaw(benchmark::State &state)
{
    const QString ring = busyMale();
    // The ring may belong to several records. The two IN subqueries take them all, whether as
    // father or as mother.
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT c.refCouple, d.refLiaisonCouple, m.numeroBague, f.numeroBague, "
                                    "d.jourAccouplement, d.moisAccouplement, d.Annee, v.nomVoliere, d.numeroCase "
                                    "FROM Couples c INNER JOIN Identites m ON m.refFiche = c.refMale "
                                    "INNER JOIN Identites f ON f.refFiche = c.refFemelle "
                                    "INNER JOIN DetailAccouplements d ON d.refCouple = c.refCouple "
                                    "INNER JOIN Volieres v ON v.refVoliere = d.refVoliere "
                                    "WHERE c.refMale IN (SELECT refFiche FROM Identites WHERE numeroBague = ?) "
                                    "OR c.refFemelle IN (SELECT refFiche FROM Identites WHERE numeroBague = ?) "
                                    "ORDER BY d.refLiaisonCouple"),
                     {ring, ring});
}

// --- Compaction of the whole file ---------------------------------------------------------------

// "Optimiser vos enregistrement": closed, compacted, checked, put in place, opened again.
void compactionScreen(benchmark::State &state)
{
    // The exact success text, leading and trailing spaces included, compared in full with the
    // prompter's last message.
    const QString done = QStringLiteral(" Les données de votre elevage ont été optimisées avec succés ");
    for (auto _ : state) {
        BreedingOpener::compactCurrent(*bench->session);
        state.PauseTiming();
        // Right means exactly one message, that message is the success text, and the database is
        // open again.
        const bool right = bench->prompter.shown.size() == 1 && bench->prompter.last() == done &&
                           bench->session->database.isOpen();
        // The expected message is cleared, so the next iteration and silent start from an empty
        // list.
        if (right)
            bench->prompter.shown.clear();
        state.ResumeTiming();
        if (!right)
            break;
    }
    bench->silent(state);
}

// The same work by hand: a compact copy, its check, then the copy dropped.
void compactionRaw(benchmark::State &state)
{
    // Unlike openingWithCopyRaw, the removal of the previous copy is timed with the rest here.
    const QString copy = bench->home.filePath(QStringLiteral("copie-compacte.sqlite"));
    for (auto _ : state) {
        QFile::remove(copy);
        // A statement with no rows through fetch, so a failure is still recorded for silent.
        bench->fetch(QStringLiteral("VACUUM INTO ?"), {copy});
        {
            // The check runs on its own connection to the copy, scoped so that it is gone before
            // removeDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-copy"));
            db.setDatabaseName(copy);
            db.open();
            QSqlQuery check(db);
            check.exec(QStringLiteral("PRAGMA integrity_check"));
            check.next();
            benchmark::DoNotOptimize(check.value(0));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw-copy"));
    }
    QFile::remove(copy);
}

// --- Trial matings: a male of the latest season against every living, unsold female ----------

// The male of the latest season with a mating, so that his ancestry goes back many seasons.
qint64 proposalMale()
{
    QSqlQuery query(bench->raw);
    // The living male with recorded parents, born in the latest year, lowest key first among
    // equals.
    query.exec(QStringLiteral("SELECT i.refFiche FROM Identites i INNER JOIN EnfantsParents ep "
                              "ON ep.refFicheEnfant = i.refFiche WHERE i.sexe = 'Male' AND i.vivant = 1 "
                              "ORDER BY i.anneeNaissance DESC, i.refFiche LIMIT 1"));
    // 0 when no living male has parents.
    return query.next() ? query.value(0).toLongLong() : 0;
}

void proposalsScreen(benchmark::State &state)
{
    const qint64 male = proposalMale();
    qsizetype candidates = 0;
    for (auto _ : state)
        candidates = bench->session->inbreeding().candidates(male, QStringLiteral("Femelle")).size();
    state.counters["candidates"] = double(candidates);
    if (candidates == 0)
        state.SkipWithError("aucune femelle");
}

void proposalsRaw(benchmark::State &state)
{
    // COALESCE makes a NULL sale or consumption flag count as 0, so such a female is kept.
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT i.refFiche, i.numeroBague, i.variete, i.souche, l.* FROM Identites i "
                                    "LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche WHERE i.sexe = 'Femelle' "
                                    "AND i.vivant = 1 AND COALESCE(i.vente, 0) = 0 AND COALESCE(i.consomation, 0) = 0"));
}

// --- The family checks over the whole breeding ------------------------------------------------

void pedigreeChecksScreen(benchmark::State &state)
{
    // The session's family checks over the whole breeding, with their result marked as used.
    for (auto _ : state)
        benchmark::DoNotOptimize(bench->session->pedigreeChecks().run());
}

void pedigreeChecksRaw(benchmark::State &state)
{
    // One join over every parent row, with the birth years of the child and both parents for
    // comparison.
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT ep.refFicheEnfant, c.refMale, c.refFemelle, i.anneeNaissance, "
                                    "m.anneeNaissance, f.anneeNaissance FROM EnfantsParents ep "
                                    "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                    "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                    "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                    "LEFT JOIN Identites f ON f.refFiche = c.refFemelle"));
}

// --- The table ----------------------------------------------------------------------------------

// Keeps the time of each case (milliseconds per iteration) as Google Benchmark reports it.
class Collector : public benchmark::ConsoleReporter
{
public:
    // Keyed by case name, or by case name plus "_" plus aggregate for repeated runs, for example
    // ouverture/ecran_min.
    std::map<QString, double> ms;
    std::map<QString, QString> errors;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // function_name is the name the case was registered under. For aggregates, the
            // aggregate's name is appended after an underscore.
            QString name = QString::fromStdString(run.run_name.function_name);
            if (!run.aggregate_name.empty())
                name += QLatin1Char('_') + QString::fromStdString(run.aggregate_name);
            // An errored run keeps only its message. It gets no time, so the table shows "—" for
            // it.
            if (run.error_occurred)
                errors[name] = QString::fromStdString(run.error_message);
            else
                ms[name] = run.GetAdjustedRealTime(); // the cases report in milliseconds
        }
        // Passing the runs on keeps Google Benchmark's usual console output.
        ConsoleReporter::ReportRuns(runs);
    }
};

QList<Operation> operations()
{
    // Each row names a screen case, a raw case, a time goal and a ratio goal, where 0 means no
    // goal of that kind; fiche_ouverture/magasins appears in none of them.
    return {
        {QStringLiteral("Ouverture d'un élevage, rappels du jour cherchés"), QStringLiteral("ouverture/ecran"),
         QStringLiteral("ouverture/brut"), kOpeningMs, 0},
        {QStringLiteral("Ouverture d'un élevage avec la sauvegarde du jour"), QStringLiteral("ouverture_copie/ecran"),
         QStringLiteral("ouverture_copie/brut"), kOpeningMs, 2},
        {QStringLiteral("Fiches : ouverture sur l'année la plus remplie"), QStringLiteral("fiche_ouverture/ecran"),
         QStringLiteral("fiche_ouverture/brut"), kOpeningMs, 3},
        {QStringLiteral("Fiches : fiche suivante"), QStringLiteral("fiche_suivante/ecran"),
         QStringLiteral("fiche_suivante/brut"), kRefreshMs, 3},
        {QStringLiteral("Sélection d'un couple : liste d'une case"), QStringLiteral("selection_couple/ecran"),
         QStringLiteral("selection_couple/brut"), kRefreshMs, 3},
        {QStringLiteral("Nouvelle ponte : couple choisi"), QStringLiteral("ponte/ecran"), QStringLiteral("ponte/brut"),
         kRefreshMs, 3},
        {QStringLiteral("Éclosions : liste du mois"), QStringLiteral("eclosions_mois/ecran"),
         QStringLiteral("eclosions_mois/brut"), kRefreshMs, 3},
        {QStringLiteral("Gestion des éclosions : ouverture"), QStringLiteral("eclosions_attendues/ecran"),
         QStringLiteral("eclosions_attendues/brut"), kOpeningMs, 3},
        {QStringLiteral("Récapitulatif des animaux : première page d'aperçu"),
         QStringLiteral("recapitulatif_apercu/ecran"), QStringLiteral("recapitulatif/brut"), kOpeningMs, 0},
        {QStringLiteral("Récapitulatif des animaux : PDF"), QStringLiteral("recapitulatif_pdf/ecran"),
         QStringLiteral("recapitulatif/brut"), 0, 3},
        {QStringLiteral("Livre d'élevage : ouverture"), QStringLiteral("livre_ouverture/ecran"),
         QStringLiteral("livre_ouverture/brut"), kOpeningMs, 0},
        {QStringLiteral("Livre d'élevage : année, semestre, page, volière"), QStringLiteral("livre_changements/ecran"),
         QStringLiteral("livre_changements/brut"), kRefreshMs, 3},
        {QStringLiteral("Grilles de suivi des soins"), QStringLiteral("suivi_soins/ecran"),
         QStringLiteral("suivi_soins/brut"), kRefreshMs, 3},
        {QStringLiteral("Hit-parade : trois critères"), QStringLiteral("hit_parade_trois/ecran"),
         QStringLiteral("hit_parade_trois/brut"), kRefreshMs, 3},
        {QStringLiteral("Hit-parade : sans critère"), QStringLiteral("hit_parade_tout/ecran"),
         QStringLiteral("hit_parade_tout/brut"), kRefreshMs, 3},
        {QStringLiteral("Propositions d'accouplements : un mâle contre les femelles vivantes"),
         QStringLiteral("propositions/ecran"), QStringLiteral("propositions/brut"), 1000, 0},
        {QStringLiteral("Vérification de la généalogie"), QStringLiteral("verification/ecran"),
         QStringLiteral("verification/brut"), 2000, 0},
        {QStringLiteral("Recherche enregistrée chargée dans les fiches"), QStringLiteral("recherche_fiches/ecran"),
         QStringLiteral("recherche_fiches/brut"), kOpeningMs, 0},
        {QStringLiteral("Grilles de complémentarité"), QStringLiteral("complementarite/ecran"),
         QStringLiteral("complementarite/brut"), kRefreshMs, 3},
        {QStringLiteral("Statistiques de production d'un couple"), QStringLiteral("production/ecran"),
         QStringLiteral("production/brut"), kRefreshMs, 3},
        {QStringLiteral("Pedigree d'un oiseau de quatrième génération"), QStringLiteral("pedigree/ecran"),
         QStringLiteral("pedigree/brut"), kRefreshMs, 3},
        {QStringLiteral("Descendance d'un mâle très utilisé"), QStringLiteral("descendance/ecran"),
         QStringLiteral("descendance/brut"), kOpeningMs, 0},
        {QStringLiteral("Optimisation du fichier entier"), QStringLiteral("optimisation/ecran"),
         QStringLiteral("optimisation/brut"), 0, 2},
    };
}

void registerCases(bool smoke)
{
    // A case name and the function that runs it, in the form RegisterBenchmark accepts.
    struct Case
    {
        const char *name;
        void (*run)(benchmark::State &);
    };
    // Cases run in the order they are registered, so each screen case that fills bookPages comes
    // before its raw case.
    const Case cases[] = {
        {"ouverture/ecran", openingScreen},
        {"ouverture/brut", openingRaw},
        {"ouverture_copie/ecran", openingWithCopyScreen},
        {"ouverture_copie/brut", openingWithCopyRaw},
        {"fiche_ouverture/ecran", recordOpeningScreen},
        {"fiche_ouverture/brut", recordOpeningRaw},
        {"fiche_ouverture/magasins", recordOpeningStores},
        {"fiche_suivante/ecran", recordNextScreen},
        {"fiche_suivante/brut", recordNextRaw},
        {"selection_couple/ecran", coupleListScreen},
        {"selection_couple/brut", coupleListRaw},
        {"ponte/ecran", layingScreen},
        {"ponte/brut", layingRaw},
        {"eclosions_mois/ecran", hatchingMonthScreen},
        {"eclosions_mois/brut", hatchingMonthRaw},
        {"eclosions_attendues/ecran", pendingHatchingsScreen},
        {"eclosions_attendues/brut", pendingHatchingsRaw},
        {"recapitulatif_apercu/ecran", recapPreviewScreen},
        {"recapitulatif_pdf/ecran", recapPdfScreen},
        {"propositions/ecran", proposalsScreen},
        {"propositions/brut", proposalsRaw},
        {"verification/ecran", pedigreeChecksScreen},
        {"verification/brut", pedigreeChecksRaw},
        {"recapitulatif/brut", recapRaw},
        {"livre_ouverture/ecran", breedingBookOpeningScreen},
        {"livre_ouverture/brut", breedingBookOpeningRaw},
        {"livre_changements/ecran", breedingBookChangesScreen},
        {"livre_changements/brut", breedingBookChangesRaw},
        {"suivi_soins/ecran", careFollowUpScreen},
        {"suivi_soins/brut", careFollowUpRaw},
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
        {"pedigree/ecran", pedigreeScreen},
        {"pedigree/brut", pedigreeRaw},
        {"descendance/ecran", descendantsScreen},
        {"descendance/brut", descendantsRaw},
        // Last: it replaces the file under the raw connection.
        {"optimisation/ecran", compactionScreen},
        {"optimisation/brut", compactionRaw},
    };
    for (const Case &c : cases) {
        // Times are reported in milliseconds, the unit Collector stores and the table's goals use.
        auto *b = benchmark::RegisterBenchmark(c.name, c.run)->Unit(benchmark::kMillisecond);
        // --smoke runs each case once, to check that it runs and shows what it should.
        if (smoke)
            b->Iterations(1);
        else
            b->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
                "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    }
}

// --- Start-up and memory ----------------------------------------------------------------------

// Starts the real program on the breeding as last choice, splash pause 0, five times; the time
// until its main window is first on screen.
QList<double> startups(const QString &home, int times)
{
    // One elapsed time per run, in milliseconds, returned sorted.
    QList<double> ms;
    for (int i = 0; i < times; ++i) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NIDAREL_HOME"), home);
        env.insert(QStringLiteral("NIDAREL_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("NIDAREL_SILENT"), QStringLiteral("1"));
        env.insert(QStringLiteral("NIDAREL_STARTUP_PROBE"), QStringLiteral("1"));
        // The offscreen platform is forced only when the caller has not chosen one, so a real
        // display can be measured.
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        // NIDAREL_PROGRAM is a compile-time string, the path of the program that is started.
        program.start(QStringLiteral(NIDAREL_PROGRAM), {});
        bool shown = false;
        // Output is read as it arrives until the marker shows up. A wait of 10 seconds without any
        // output ends the loop.
        while (!shown && program.waitForReadyRead(10000))
            shown = program.readAllStandardOutput().contains("fenetre-principale-affichee");
        // From the start of the process to the read that held the marker, in milliseconds.
        const double elapsed = clock.nsecsElapsed() / 1.0e6;
        // The probe makes the program stop once its window is on screen, so this waits up to 5
        // seconds for it to end.
        program.waitForFinished(5000);
        // One run without the marker voids all of them. main reports the empty list as a failure.
        if (!shown)
            return {};
        ms << elapsed;
    }
    // Sorted so that the first entry is the minimum, the last the maximum, and the middle one the
    // median main reads.
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Peak resident memory of this process (VmHWM), in megabytes.
double peakMb()
{
    // Linux only. Elsewhere the open fails and -1 is returned, and the memory goal is then missed.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

QString figure(double ms)
{
    // Negative means no value and prints "—". Below 10 the value gets two decimals, otherwise one:
    // 3.14159 gives "3.14", 42.37 gives "42.4".
    return ms < 0 ? QStringLiteral("—") : QString::number(ms, 'f', ms < 10 ? 2 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication exists, because the platform is chosen when the application is
    // built. A platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NIDAREL_SILENT", "1");
    // Called first, so that the --benchmark_ options are removed from argv before QApplication and
    // the loop below see the arguments.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    // A French locale, as the labels and numbers the screens show expect.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QString source;
    QString jsonPath;
    bool smoke = false;
    BreedingGenerator::Settings generated;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Every remaining argument must be one of these four. An option missing its value falls
    // through to the error branch.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--breeding") && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == QLatin1String("--json") && i + 1 < args.size())
            jsonPath = args[++i];
        else if (args[i] == QLatin1String("--seasons") && i + 1 < args.size())
            generated.seasons = args[++i].toInt();
        else if (args[i] == QLatin1String("--smoke"))
            smoke = true;
        else {
            std::fprintf(stderr, "Argument inconnu : %s\n", qPrintable(args[i]));
            // Exit code 2 is used for every setup failure: an unknown argument, a failed copy or
            // generation, or a breeding that does not open.
            return 2;
        }
    }

    Bench b;
    bench = &b;
    // The temporary home becomes NIDAREL_HOME for this process before any folder is asked for, and
    // startups hands the same path to the child programs.
    qputenv("NIDAREL_HOME", b.home.path().toUtf8());
    QDir().mkpath(ProgramFolder::breedingsFolder());
    // The same two names, Pigeons and Cauchois, appear in this file name, in the settings written
    // below and in the session's type and breed.
    b.breedingPath = ProgramFolder::breedingsFolder() + QStringLiteral("/Pigeons__Cauchois.sqlite");
    try {
        if (source.isEmpty()) {
            // The generated seasons end with the current year.
            generated.lastYear = QDate::currentDate().year();
            QElapsedTimer clock;
            clock.start();
            BreedingGenerator::generate(generated, ProgramFolder::templatePath(), b.breedingPath);
            std::printf("Élevage généré : %d saisons en %lld ms\n", generated.seasons,
                        static_cast<long long>(clock.elapsed()));
        } else if (!QFile::copy(source, b.breedingPath)) {
            std::fprintf(stderr, "Impossible de copier %s\n", qPrintable(source));
            return 2;
        }
    } catch (const NidarelError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 2;
    }
    // Adds the owner's write permission, so the breeding can be written even when the file given
    // with --breeding was read-only.
    QFile::setPermissions(b.breedingPath, QFile::permissions(b.breedingPath) | QFile::WriteOwner);

    b.settings = std::make_unique<SettingsStore>(ProgramFolder::settingsFolder());
    // The current breeding recorded as Pigeons / Cauchois in the settings the session is built on.
    b.settings->write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomE"),
                      QStringLiteral("Pigeons"));
    b.settings->write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomR"),
                      QStringLiteral("Cauchois"));
    b.sound = std::make_unique<AmbientSound>(*b.settings);
    b.session = std::make_unique<Session>(b.prompter, b.clock, *b.settings, *b.sound);
    b.session->type = QStringLiteral("Pigeons");
    b.session->breed = QStringLiteral("Cauchois");
    // The session opens the breeding first. On failure the last prompter message explains why.
    if (!BreedingOpener::OuvreBase(*b.session)) {
        std::fprintf(stderr, "%s\n", qPrintable(b.prompter.last()));
        return 2;
    }
    BreedingOpener::ChargePreferences(*b.session);
    BreedingOpener::loadHatchingParams(*b.session);
    // The raw connection is opened after the session, on the same file.
    b.raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    b.raw.setDatabaseName(b.breedingPath);
    b.raw.open();
    // The birth year with the most records, and the later year on a tie.
    b.year = b.scalar(QStringLiteral("SELECT anneeNaissance FROM Identites GROUP BY anneeNaissance "
                                     "ORDER BY count(*) DESC, anneeNaissance DESC LIMIT 1"))
                 .toInt();
    // The screens open on the current year: today is in the busiest one.
    b.clock.setToday(QDate(b.year, 6, 15));

    // The MDI area is shown before any screen opens, so the screens in it are really drawn
    // offscreen.
    b.mdi = std::make_unique<QMdiArea>();
    b.mdi->resize(1280, 1000);
    b.navigator = std::make_unique<ShellNavigator>(*b.session, b.mdi.get());
    b.session->navigator = b.navigator.get();
    b.mdi->show();
    QCoreApplication::processEvents();

    // A saved search, in the form the hit parade writes it.
    b.session->savedSearches().add(kSavedSearch, QString(), threeCriteria().text());

    // Memory: the record screen open on the busiest year, beside the breeding book.
    {
        // Both screens are open together before the memory is read. VmHWM keeps its peak after
        // they close.
        auto *screen = b.navigator->open<frmModifFiche>();
        auto *book = b.navigator->open<frmCahierElevage>();
        QCoreApplication::processEvents();
        closeBook(book);
        closeScreen(screen);
    }
    // Read before the cases run, so the benchmark loops do not count in the memory figure.
    const double memoryMb = peakMb();

    registerCases(smoke);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // Five start-ups, or one with --smoke, run after every case.
    const QList<double> starts = startups(b.home.path(), smoke ? 1 : 5);

    // The table.
    const auto time = [&](const QString &name) -> double {
        // The minimum of the repetitions, else their median, else the single run of --smoke, else
        // -1 when the case did not run or failed.
        if (collector.ms.count(name + QStringLiteral("_min")))
            return collector.ms[name + QStringLiteral("_min")];
        if (collector.ms.count(name + QStringLiteral("_median")))
            return collector.ms[name + QStringLiteral("_median")];
        return collector.ms.count(name) ? collector.ms[name] : -1;
    };
    QTextStream out(stdout);
    QJsonArray rows;
    bool missed = false;
    // Any case error, or any message still held by the prompter at the end, counts as a failure.
    bool failed = !collector.errors.empty() || !b.prompter.shown.isEmpty();
    // Negative widths pad on the right, so the operation column stays left-aligned across rows.
    out << QStringLiteral("\n%1 | %2 | %3 | %4 | %5\n")
               .arg(QStringLiteral("opération"), -55)
               .arg(QStringLiteral("écran ms"), 9)
               .arg(QStringLiteral("brut ms"), 8)
               .arg(QStringLiteral("rapport"), 7)
               .arg(QStringLiteral("objectif"));
    for (const Operation &op : operations()) {
        QJsonObject row{{QStringLiteral("operation"), op.name}};
        if (op.screenCase.isEmpty()) {
            out << QStringLiteral("%1 | %2\n").arg(op.name, -55).arg(QStringLiteral("pas encore"));
            row[QStringLiteral("status")] = QStringLiteral("pas encore");
            rows << row;
            continue;
        }
        const double screen = time(op.screenCase);
        const double raw = time(op.rawCase);
        // No ratio when either time is missing or the raw time is 0.
        const double ratio = screen >= 0 && raw > 0 ? screen / raw : -1;
        QStringList goal;
        // A missing time on either side fails the row, whatever its goals.
        bool ok = screen >= 0 && raw >= 0;
        if (op.goalMs > 0) {
            goal << QStringLiteral("≤ %1 ms").arg(op.goalMs);
            ok = ok && screen <= op.goalMs;
        }
        if (op.goalRatio > 0) {
            goal << QStringLiteral("≤ %1× brut").arg(op.goalRatio);
            ok = ok && ratio <= op.goalRatio;
        }
        // A single missed goal, in any row, is enough to return 1 outside --smoke.
        missed = missed || !ok;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 %6\n")
                   .arg(op.name, -55)
                   .arg(figure(screen), 9)
                   .arg(figure(raw), 8)
                   .arg(ratio < 0 ? QStringLiteral("—") : QString::number(ratio, 'f', 1) + QStringLiteral("×"), 7)
                   .arg(goal.join(QStringLiteral(", ")), ok ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
        row[QStringLiteral("screen_ms")] = screen;
        row[QStringLiteral("raw_ms")] = raw;
        row[QStringLiteral("ratio")] = ratio;
        row[QStringLiteral("goal")] = goal.join(QStringLiteral(", "));
        row[QStringLiteral("met")] = ok;
        rows << row;
    }
    QJsonObject startup;
    if (starts.isEmpty()) {
        out << QStringLiteral("Démarrage : le programme n'a pas montré sa fenêtre principale\n");
        failed = true;
    } else {
        // With five runs this is the third; with one run it is that run.
        const double median = starts[starts.size() / 2];
        const bool ok = median <= kStartupMs;
        missed = missed || !ok;
        out << QStringLiteral("Démarrage jusqu'à la fenêtre principale (%1 fois) : min %2 ms, médiane %3 ms, max %4 "
                              "ms | objectif ≤ %5 ms %6\n")
                   .arg(starts.size())
                   .arg(figure(starts.first()), figure(median), figure(starts.last()))
                   .arg(kStartupMs)
                   .arg(ok ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
        startup = {{QStringLiteral("min_ms"), starts.first()},
                   {QStringLiteral("median_ms"), median},
                   {QStringLiteral("max_ms"), starts.last()},
                   {QStringLiteral("goal_ms"), kStartupMs},
                   {QStringLiteral("met"), ok}};
    }
    // A reading of -1 or 0 counts as a miss.
    const bool memoryOk = memoryMb > 0 && memoryMb <= kMemoryMb;
    missed = missed || !memoryOk;
    out << QStringLiteral("Mémoire résidente maximale, fiches de l'année %1 et livre d'élevage ouverts : "
                          "%2 Mo | objectif ≤ %3 Mo %4\n")
               .arg(b.year)
               .arg(memoryMb, 0, 'f', 1)
               .arg(kMemoryMb)
               .arg(memoryOk ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
    for (const auto &[name, error] : collector.errors)
        out << QStringLiteral("ERREUR %1 : %2\n").arg(name, error);
    out.flush();

    // The same rows as the table, plus the year, the start-up figures (empty when start-up failed)
    // and the memory figures.
    if (!jsonPath.isEmpty()) {
        QFile json(jsonPath);
        if (json.open(QIODevice::WriteOnly | QIODevice::Truncate))
            json.write(QJsonDocument(QJsonObject{{QStringLiteral("year"), b.year},
                                                 {QStringLiteral("operations"), rows},
                                                 {QStringLiteral("startup"), startup},
                                                 {QStringLiteral("peak_memory_mb"), memoryMb},
                                                 {QStringLiteral("memory_goal_mb"), kMemoryMb}})
                           .toJson());
    }
    // The navigator is released before the MDI area it was given, and both before the session's
    // database is closed.
    b.navigator.reset();
    b.mdi.reset();
    b.session->database.close();
    b.raw.close();
    // Failures take precedence and return 3, even with --smoke. Otherwise a missed goal returns 1
    // outside --smoke.
    if (failed)
        return 3;
    return smoke || !missed ? 0 : 1;
}
