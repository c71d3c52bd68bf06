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
#include "common/Clock.h"
#include "common/NidarelError.h"
#include "common/ProgramFolder.h"
#include "kernel/AmbientSound.h"
#include "kernel/Session.h"
#include "makebreeding/BreedingGenerator.h"
#include "preferences/NameList.h"
#include "printing/ReportLayouts.h"
#include "printing/ReportRenderer.h"
#include "records/frmModifFiche.h"
#include "reproduction/frmGestionEclosions.h"
#include "reproduction/frmNouvelleEclosion.h"
#include "reproduction/frmNouvellePonte.h"
#include "reproduction/frmSelectionCouple.h"
#include "settings/SettingsStore.h"
#include "shell/ShellNavigator.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr double kRefreshMs = 50;
constexpr double kOpeningMs = 150;
constexpr double kStartupMs = 300;
constexpr double kMemoryMb = 120;

// One row of the table.
struct Operation
{
    QString name;
    QString screenCase; // benchmark names; empty when the program does not have it yet
    QString rawCase;
    double goalMs = kRefreshMs;
    double goalRatio = 2; // 3 where the screen must also draw
};

// What the benchmark runs on: the generated breeding opened as the program opens it, the
// shell's navigator over an MDI area on screen, and a second connection for raw SQLite.
struct Bench
{
    QTemporaryDir home;
    QString breedingPath;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AmbientSound> sound;
    std::unique_ptr<Session> session;
    std::unique_ptr<QMdiArea> mdi;
    std::unique_ptr<ShellNavigator> navigator;
    QSqlDatabase raw;
    int year = 0; // the year with the most records
    QString failure;

    // A fresh prepared query on the raw connection; every value of every row is read.
    int fetch(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(raw);
        query.setForwardOnly(true);
        query.prepare(statement);
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values[i]);
        if (!query.exec()) {
            failure = statement;
            return -1;
        }
        const int columns = query.record().count();
        int rows = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(query.value(c));
            ++rows;
        }
        return rows;
    }
    QVariant scalar(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(raw);
        query.prepare(statement);
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values[i]);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
    // Anything the screens said (an error, an unexpected question) spoils the measure.
    bool silent(benchmark::State &state)
    {
        if (prompter.shown.isEmpty() && failure.isEmpty())
            return true;
        const QString text = failure.isEmpty() ? prompter.shown.first().text : failure;
        state.SkipWithError(qPrintable(text));
        return false;
    }
};

Bench *bench = nullptr;

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <class Screen> void closeScreen(Screen *screen)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    settle();
}

// --- Opening a breeding --------------------------------------------------------------------

void openingScreen(benchmark::State &state)
{
    Session &s = *bench->session;
    for (auto _ : state) {
        BreedingOpener::FermeBase(s);
        if (!BreedingOpener::OuvreBase(s))
            break;
        BreedingOpener::ChargePreferences(s);
        BreedingOpener::loadHatchingParams(s);
    }
    bench->silent(state);
}

void openingRaw(benchmark::State &state)
{
    for (auto _ : state) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-opening"));
            db.setDatabaseName(bench->breedingPath);
            db.open();
            QSqlQuery check(db);
            check.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"));
            check.next();
            QSqlQuery params(db);
            params.exec(QStringLiteral("SELECT DelaiEclosion, prevenirEclosion, prevenirTraitement FROM Params"));
            params.next();
            benchmark::DoNotOptimize(params.value(0));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw-opening"));
    }
}

// The first opening of the day also writes the day's copy of the breeding.
void openingWithCopyScreen(benchmark::State &state)
{
    Session &s = *bench->session;
    const QString copies = Backups::folder(s.type, s.breed);
    for (auto _ : state) {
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
        QFile::remove(copy);
        state.ResumeTiming();
        QSqlQuery vacuum(bench->raw);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(copy);
        if (!vacuum.exec())
            bench->failure = QStringLiteral("VACUUM INTO");
    }
    QFile::remove(copy);
    bench->silent(state);
}

// --- The record screen ------------------------------------------------------------------------

const QString kRecordColumns = QStringLiteral(
    "refFiche, numeroBague, sexe, variete, souche, photographie, jourNaissance, moisNaissance, anneeNaissance, "
    "vivant, vente, consomation, refPharmacie, MemoIdentites");
const QString kValues =
    QStringLiteral("SELECT Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11, Car12, Car13 "
                   "FROM Liaisons WHERE refFicheLiaison = ? ORDER BY refLiaison LIMIT 1");

void recordOpeningScreen(benchmark::State &state)
{
    const int expected =
        bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ?"), {bench->year}).toInt();
    for (auto _ : state) {
        auto *screen = bench->navigator->open<frmModifFiche>();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool right = screen->keys().size() == expected;
        closeScreen(screen);
        state.ResumeTiming();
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
        bench->fetch(QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                    "FROM Caracteristiques ORDER BY refCaracteristique"));
        bench->fetch(QStringLiteral("SELECT nomSouche FROM Souches"));
        bench->fetch(QStringLiteral("SELECT nomVariete FROM Varietes"));
        bench->fetch(
            QStringLiteral("SELECT %1 FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche").arg(kRecordColumns),
            {bench->year});
        bench->fetch(kValues, {bench->scalar(QStringLiteral("SELECT min(refFiche) FROM Identites WHERE "
                                                            "anneeNaissance = ?"),
                                             {bench->year})});
    }
}

// The core's share of the opening (shown in the benchmark's output, not in the table): the
// stores reading what the screen shows, without any widget.
void recordOpeningStores(benchmark::State &state)
{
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
    auto *screen = bench->navigator->open<frmModifFiche>();
    QCoreApplication::processEvents();
    auto *next = screen->findChild<QPushButton *>(QStringLiteral("monMenu(11)"));
    if (!next || screen->keys().isEmpty()) {
        state.SkipWithError("pas de fiche à parcourir");
        return;
    }
    for (auto _ : state) {
        if (screen->position() + 1 >= screen->keys().size()) {
            state.PauseTiming();
            screen->RemplitChamps(bench->session->records().recordsOfYear(bench->year));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const int before = screen->position();
        next->click();
        QCoreApplication::processEvents(); // the values, points, chart and photo, painted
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
    QList<qint64> refs;
    QSqlQuery query(bench->raw);
    query.prepare(QStringLiteral("SELECT refFiche FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche"));
    query.addBindValue(bench->year);
    query.exec();
    while (query.next())
        refs << query.value(0).toLongLong();
    qsizetype i = 0;
    for (auto _ : state) {
        const qint64 ref = refs[++i % refs.size()];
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
    frmSelectionCouple dialog(*bench->session, bench->mdi.get());
    dialog.show();
    QCoreApplication::processEvents();
    auto *boxes = dialog.findChild<QComboBox *>(QStringLiteral("cmbNumeroCase"));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstCouple"));
    if (!boxes || !list || boxes->count() < 2) {
        state.SkipWithError("pas de case à choisir");
        return;
    }
    int box = 0;
    int lines = 0;
    for (auto _ : state) {
        box = (box + 1) % boxes->count();
        boxes->setCurrentIndex(box);
        emit boxes->activated(box); // as a click in the list of boxes
        QCoreApplication::processEvents();
        lines += list->count();
    }
    state.counters["lignes"] = lines;
    if (state.iterations() >= 40 && lines == 0)
        state.SkipWithError("aucun couple dans les cases parcourues");
    bench->silent(state);
}

void coupleListRaw(benchmark::State &state)
{
    const QString aviary =
        bench->scalar(QStringLiteral("SELECT nomVoliere FROM Volieres ORDER BY nomVoliere LIMIT 1")).toString();
    const int boxes =
        bench->scalar(QStringLiteral("SELECT nombreMaxCase FROM Volieres WHERE nomVoliere = ?"), {aviary}).toInt();
    int box = 0;
    for (auto _ : state) {
        box = box % boxes + 1;
        bench->fetch(kCouplesInBox, {QString::number(bench->year), aviary, box});
    }
}

// --- Layings and hatchings --------------------------------------------------------------------

struct Mating
{
    qint64 ref;
    qint64 aviary;
    int box;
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
        const Mating &m = matings[i++ % matings.size()];
        screen->RemplitCoupleEtRefLiaison(QString::number(bench->year), m.aviary, m.box, m.male, m.female);
        QCoreApplication::processEvents();
        if (screen->currentMating() != m.ref) {
            state.SkipWithError("le couple choisi ne s'affiche pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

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

const QString kLayingColumns = QStringLiteral(
    "SELECT Pontes.refPonte, Pontes.refDetailAccouplement, Volieres.nomVoliere, DetailAccouplements.numeroCase, "
    "Pontes.datePonte, Pontes.nombreOeuf, Pontes.vivant, Pontes.mort, Pontes.oeufClair, Pontes.ConfirmationEclosion "
    "FROM (Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere) "
    "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement ");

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
    auto *list = screen->findChild<QListWidget *>();
    int i = 0;
    int lines = 0;
    for (auto _ : state) {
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
    const int delay = bench->session->hatchingDelay;
    int i = 0;
    for (auto _ : state) {
        const int month = 3 + i % 4;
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
        auto dialog = std::make_unique<frmGestionEclosions>(*bench->session, bench->mdi.get());
        dialog->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        settle();
        state.ResumeTiming();
    }
    bench->silent(state);
}

void pendingHatchingsRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(
            kLayingColumns +
            QStringLiteral("WHERE Pontes.ConfirmationEclosion = 0 ORDER BY Pontes.datePonte, Pontes.refPonte"));
}

// --- The animals recap list, to a PDF --------------------------------------------------------

void recapPdfScreen(benchmark::State &state)
{
    const QString pdf = bench->home.filePath(QStringLiteral("recapitulatif.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QList<Report::Row> rows;
        for (const Record &r : bench->session->records().recordsOfYear(bench->year, true))
            rows << Report::Row{
                {QStringLiteral("numeroBague"), r.numeroBague},
                {QStringLiteral("sexe"), r.sexe},
                {QStringLiteral("variete"), r.variete},
                {QStringLiteral("souche"), r.souche},
                {QStringLiteral("anneeNaissance"), r.anneeNaissance ? QVariant(*r.anneeNaissance) : QVariant()},
                {QStringLiteral("vivant"), r.vivant ? QVariant(*r.vivant) : QVariant()}};
        Report report = ReportLayouts::PrtResumeIdentites();
        report.setHeaderCaption(2, QString::number(bench->year));
        report.bind(rows);
        QPdfWriter writer(pdf);
        writer.setPageOrientation(report.orientation);
        QPainter painter(&writer);
        pages = ReportRenderer(writer).paint(painter, report, bench->clock.today());
        painter.end();
    }
    state.counters["pages"] = pages;
    if (pages < 1)
        state.SkipWithError("aucune page");
}

void recapPdfRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT numeroBague, sexe, variete, souche, anneeNaissance, vivant FROM Identites "
                                    "WHERE anneeNaissance = ? ORDER BY numeroBague, refFiche"),
                     {bench->year});
}

// --- Trial matings: a male of the latest season against every living, unsold female ----------

// The male of the latest season with a mating, so that his ancestry goes back many seasons.
qint64 proposalMale()
{
    QSqlQuery query(bench->raw);
    query.exec(QStringLiteral("SELECT i.refFiche FROM Identites i INNER JOIN EnfantsParents ep "
                              "ON ep.refFicheEnfant = i.refFiche WHERE i.sexe = 'Male' AND i.vivant = 1 "
                              "ORDER BY i.anneeNaissance DESC, i.refFiche LIMIT 1"));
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
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT i.refFiche, i.numeroBague, i.variete, i.souche, l.* FROM Identites i "
                                    "LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche WHERE i.sexe = 'Femelle' "
                                    "AND i.vivant = 1 AND COALESCE(i.vente, 0) = 0 AND COALESCE(i.consomation, 0) = 0"));
}

// --- The family checks over the whole breeding ------------------------------------------------

void pedigreeChecksScreen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench->session->pedigreeChecks().run());
}

void pedigreeChecksRaw(benchmark::State &state)
{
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
    std::map<QString, double> ms;
    std::map<QString, QString> errors;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            QString name = QString::fromStdString(run.run_name.function_name);
            if (!run.aggregate_name.empty())
                name += QLatin1Char('_') + QString::fromStdString(run.aggregate_name);
            if (run.error_occurred)
                errors[name] = QString::fromStdString(run.error_message);
            else
                ms[name] = run.GetAdjustedRealTime(); // the cases report in milliseconds
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

QList<Operation> operations()
{
    const auto notYet = [](const char *name) { return Operation{QString::fromUtf8(name), {}, {}, 0, 0}; };
    return {
        {QStringLiteral("Ouverture d'un élevage (sans rappels : pas encore)"), QStringLiteral("ouverture/ecran"),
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
        {QStringLiteral("Récapitulatif des animaux : PDF"), QStringLiteral("recapitulatif_pdf/ecran"),
         QStringLiteral("recapitulatif_pdf/brut"), 0, 3},
        notYet("Récapitulatif des animaux : première page d'aperçu"),
        notYet("Livre d'élevage : ouverture"),
        notYet("Livre d'élevage : année, semestre, page, volière"),
        notYet("Grilles de suivi"),
        notYet("Hit-parade : trois critères"),
        notYet("Hit-parade : sans critère"),
        notYet("Recherche enregistrée chargée dans les fiches"),
        notYet("Grilles de complémentarité"),
        notYet("Statistiques de production d'un couple"),
        notYet("Pedigree d'un oiseau de quatrième génération"),
        notYet("Descendance d'un mâle très utilisé"),
        notYet("Optimisation du fichier entier"),
        {QStringLiteral("Propositions d'accouplements : un mâle contre les femelles vivantes"),
         QStringLiteral("propositions/ecran"), QStringLiteral("propositions/brut"), 1000, 0},
        {QStringLiteral("Vérification de la généalogie"), QStringLiteral("verification/ecran"),
         QStringLiteral("verification/brut"), 2000, 0},
    };
}

void registerCases(bool smoke)
{
    struct Case
    {
        const char *name;
        void (*run)(benchmark::State &);
    };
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
        {"recapitulatif_pdf/ecran", recapPdfScreen},
        {"recapitulatif_pdf/brut", recapPdfRaw},
        {"propositions/ecran", proposalsScreen},
        {"propositions/brut", proposalsRaw},
        {"verification/ecran", pedigreeChecksScreen},
        {"verification/brut", pedigreeChecksRaw},
    };
    for (const Case &c : cases) {
        auto *b = benchmark::RegisterBenchmark(c.name, c.run)->Unit(benchmark::kMillisecond);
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
    QList<double> ms;
    for (int i = 0; i < times; ++i) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NIDAREL_HOME"), home);
        env.insert(QStringLiteral("NIDAREL_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("NIDAREL_SILENT"), QStringLiteral("1"));
        env.insert(QStringLiteral("NIDAREL_STARTUP_PROBE"), QStringLiteral("1"));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(NIDAREL_PROGRAM), {});
        bool shown = false;
        while (!shown && program.waitForReadyRead(10000))
            shown = program.readAllStandardOutput().contains("fenetre-principale-affichee");
        const double elapsed = clock.nsecsElapsed() / 1.0e6;
        program.waitForFinished(5000);
        if (!shown)
            return {};
        ms << elapsed;
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Peak resident memory of this process (VmHWM), in megabytes.
double peakMb()
{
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
    return ms < 0 ? QStringLiteral("—") : QString::number(ms, 'f', ms < 10 ? 2 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NIDAREL_SILENT", "1");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QString source;
    QString jsonPath;
    bool smoke = false;
    BreedingGenerator::Settings generated;
    const QStringList args = QCoreApplication::arguments().mid(1);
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
            return 2;
        }
    }

    Bench b;
    bench = &b;
    qputenv("NIDAREL_HOME", b.home.path().toUtf8());
    QDir().mkpath(ProgramFolder::breedingsFolder());
    b.breedingPath = ProgramFolder::breedingsFolder() + QStringLiteral("/Pigeons__Cauchois.sqlite");
    try {
        if (source.isEmpty()) {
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
    QFile::setPermissions(b.breedingPath, QFile::permissions(b.breedingPath) | QFile::WriteOwner);

    b.settings = std::make_unique<SettingsStore>(ProgramFolder::settingsFolder());
    b.settings->write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomE"),
                      QStringLiteral("Pigeons"));
    b.settings->write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomR"),
                      QStringLiteral("Cauchois"));
    b.sound = std::make_unique<AmbientSound>(*b.settings);
    b.session = std::make_unique<Session>(b.prompter, b.clock, *b.settings, *b.sound);
    b.session->type = QStringLiteral("Pigeons");
    b.session->breed = QStringLiteral("Cauchois");
    if (!BreedingOpener::OuvreBase(*b.session)) {
        std::fprintf(stderr, "%s\n", qPrintable(b.prompter.last()));
        return 2;
    }
    BreedingOpener::ChargePreferences(*b.session);
    BreedingOpener::loadHatchingParams(*b.session);
    b.raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    b.raw.setDatabaseName(b.breedingPath);
    b.raw.open();
    b.year = b.scalar(QStringLiteral("SELECT anneeNaissance FROM Identites GROUP BY anneeNaissance "
                                     "ORDER BY count(*) DESC, anneeNaissance DESC LIMIT 1"))
                 .toInt();
    // The screens open on the current year: today is in the busiest one.
    b.clock.setToday(QDate(b.year, 6, 15));

    b.mdi = std::make_unique<QMdiArea>();
    b.mdi->resize(1280, 1000);
    b.navigator = std::make_unique<ShellNavigator>(*b.session, b.mdi.get());
    b.session->navigator = b.navigator.get();
    b.mdi->show();
    QCoreApplication::processEvents();

    // Memory: the record screen open on the busiest year (the breeding book: not yet).
    {
        auto *screen = b.navigator->open<frmModifFiche>();
        QCoreApplication::processEvents();
        closeScreen(screen);
    }
    const double memoryMb = peakMb();

    registerCases(smoke);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const QList<double> starts = startups(b.home.path(), smoke ? 1 : 5);

    // The table.
    const auto time = [&](const QString &name) -> double {
        if (collector.ms.count(name + QStringLiteral("_min")))
            return collector.ms[name + QStringLiteral("_min")];
        if (collector.ms.count(name + QStringLiteral("_median")))
            return collector.ms[name + QStringLiteral("_median")];
        return collector.ms.count(name) ? collector.ms[name] : -1;
    };
    QTextStream out(stdout);
    QJsonArray rows;
    bool missed = false;
    bool failed = !collector.errors.empty() || !b.prompter.shown.isEmpty();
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
        const double ratio = screen >= 0 && raw > 0 ? screen / raw : -1;
        QStringList goal;
        bool ok = screen >= 0 && raw >= 0;
        if (op.goalMs > 0) {
            goal << QStringLiteral("≤ %1 ms").arg(op.goalMs);
            ok = ok && screen <= op.goalMs;
        }
        if (op.goalRatio > 0) {
            goal << QStringLiteral("≤ %1× brut").arg(op.goalRatio);
            ok = ok && ratio <= op.goalRatio;
        }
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
    const bool memoryOk = memoryMb > 0 && memoryMb <= kMemoryMb;
    missed = missed || !memoryOk;
    out << QStringLiteral("Mémoire résidente maximale, fiches ouvertes sur l'année %1 (livre d'élevage : pas encore) : "
                          "%2 Mo | objectif ≤ %3 Mo %4\n")
               .arg(b.year)
               .arg(memoryMb, 0, 'f', 1)
               .arg(kMemoryMb)
               .arg(memoryOk ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
    for (const auto &[name, error] : collector.errors)
        out << QStringLiteral("ERREUR %1 : %2\n").arg(name, error);
    out.flush();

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
    b.navigator.reset();
    b.mdi.reset();
    b.session->database.close();
    b.raw.close();
    if (failed)
        return 3;
    return smoke || !missed ? 0 : 1;
}
