// Opening a breeding (with and without the day's copy) and compacting the whole file.
#include "BenchCases.h"
#include "core/breeding/Backups.h"
#include "core/breeding/OpeningReminders.h"
#include "core/breeding/ServerBreedings.h"
#include "ui/breeding/BreedingOpener.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

// --- Opening a breeding --------------------------------------------------------------------

void openingScreen(benchmark::State &state)
{
    // Each iteration closes, reopens, reloads the preferences and hatching parameters, then runs
    // the reminder search; a failed open ends the loop and `silent` reports what the screens said.
    Session &s = *bench->session;
    for (auto _ : state) {
        // Closing first makes every timed iteration a full opening from a closed breeding.
        BreedingOpener::FermeBase(s);
        if (!BreedingOpener::OuvreBase(s))
            break;
        s.loadPreferences();
        BreedingOpener::loadHatchingParams(s);
        // The search that decides the opening reminders (the questions then wait for the breeder).
        benchmark::DoNotOptimize(OpeningReminders::RechercheNow(
            s.database.db(), s.clock.today(), {s.hatchingDelay(), s.remindHatching, s.remindTreatment}));
    }
    bench->silent(state);
}

void openingRaw(benchmark::State &state)
{
    for (auto _ : state) {
        {
            // The raw connection's driver and address: the breeding file, or the server.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(bench->raw, QStringLiteral("raw-opening"));
            db.open();
            // On the server the connection is pointed at this breeding's schema before any table
            // is read.
            if (bench->onServer)
                ServerBreedings::use(db, ServerBreedings::schemaOf(bench->session->type, bench->session->breed));
            QSqlQuery check(db);
            // Counts the tables through `sqlite_master` on a file and `information_schema` on the
            // server.
            check.exec(bench->sql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
                                  QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                 "WHERE table_schema = current_schema()")));
            check.next();
            QSqlQuery params(db);
            params.exec(QStringLiteral("SELECT DelaiEclosion, prevenirEclosion, prevenirTraitement FROM Params"));
            params.next();
            benchmark::DoNotOptimize(params.value(0));
            // The hatching delay read here dates the laying query below: with a delay of 18, the
            // laying date sought is today minus 18 days, in ISO form.
            const int delay = params.value(0).toInt();
            // The reminders: the recall dates of the running treatments, and a laying due today.
            for (const char *table : {"SoinIndividuel s JOIN Identites i ON i.refFiche = s.refFiche",
                                      "SoinCollectif s JOIN Volieres v ON v.refVoliere = s.refVoliere"}) {
                QSqlQuery care(db);
                care.setForwardOnly(true);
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
            // The date comes from the system clock, not the session's clock.
            hatching.addBindValue(QDate::currentDate().addDays(-delay).toString(Qt::ISODate));
            hatching.exec();
            benchmark::DoNotOptimize(hatching.next());
        }
        // The scoped block has ended, so no handle to the connection is left when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("raw-opening"));
    }
}

// The first opening of the day also writes the day's copy of the breeding.
void openingWithCopyScreen(benchmark::State &state)
{
    Session &s = *bench->session;
    const QString copies = Backups::folder(s.type, s.breed);
    for (auto _ : state) {
        // Closing and deleting the copies folder are untimed, so every timed opening is the day's
        // first and writes the copy.
        state.PauseTiming();
        BreedingOpener::FermeBase(s);
        QDir(copies).removeRecursively();
        state.ResumeTiming();
        if (!BreedingOpener::OuvreBase(s))
            break;
    }
    bench->silent(state);
}

void openingWithCopyRaw(benchmark::State &state)
{
    const QString copy = bench->home.path() + QStringLiteral("/copie-brute.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        // VACUUM INTO will not write over an existing file, so the previous copy is removed
        // outside the timing.
        QFile::remove(copy);
        state.ResumeTiming();
        QSqlQuery vacuum(bench->raw);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(copy);
        // A failure is recorded but the loop goes on; `silent` reports it at the end.
        if (!vacuum.exec())
            bench->failure = QStringLiteral("VACUUM INTO");
    }
    QFile::remove(copy);
    bench->silent(state);
}

// --- Compaction of the whole file ---------------------------------------------------------------

// "Optimiser vos enregistrement": closed, compacted, checked, put in place, opened again.
void compactionScreen(benchmark::State &state)
{
    // Compared exactly, spaces and accents included, with the one message compaction is expected
    // to show.
    const QString done = QStringLiteral(" Les données de votre elevage ont été optimisées avec succés ");
    for (auto _ : state) {
        BreedingOpener::compactCurrent(*bench->session);
        state.PauseTiming();
        // Right only when exactly this one message was shown and the breeding is open again;
        // clearing it keeps `silent` from reporting it, while a wrong result stops the loop and is
        // reported.
        const bool right = bench->prompter.shown.size() == 1 && bench->prompter.last() == done &&
                           bench->session->database.isOpen();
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
    const QString copy = bench->home.filePath(QStringLiteral("copie-compacte.sqlite"));
    for (auto _ : state) {
        QFile::remove(copy);
        // `fetch` binds the copy's path as the target; the statement returns no rows.
        bench->fetch(QStringLiteral("VACUUM INTO ?"), {copy});
        {
            // A separate SQLite connection on the copy, whose integrity check reads the whole
            // file; the block ends before the connection is removed.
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

} // namespace

// The third field marks the cases that need a breeding file.
QList<BenchCase> breedingCases()
{
    return {
        {"ouverture/ecran", openingScreen},
        {"ouverture/brut", openingRaw},
        {"ouverture_copie/ecran", openingWithCopyScreen, true},
        {"ouverture_copie/brut", openingWithCopyRaw, true},
    };
}

QList<BenchCase> compactionCases()
{
    return {
        {"optimisation/ecran", compactionScreen, true},
        {"optimisation/brut", compactionRaw, true},
    };
}

// Each row's screen and raw names must match case names given in `breedingCases` and
// `compactionCases`.
QList<Operation> breedingRows()
{
    return {
        {QStringLiteral("Ouverture d'un élevage, rappels du jour cherchés"), QStringLiteral("ouverture/ecran"),
         QStringLiteral("ouverture/brut"), kOpeningMs, 0},
        {QStringLiteral("Ouverture d'un élevage avec la sauvegarde du jour"), QStringLiteral("ouverture_copie/ecran"),
         QStringLiteral("ouverture_copie/brut"), kOpeningMs, 2},
        {QStringLiteral("Optimisation du fichier entier"), QStringLiteral("optimisation/ecran"),
         QStringLiteral("optimisation/brut"), 0, 2},
    };
}
