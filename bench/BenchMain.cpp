// nidarel-bench: each screen operation of Nidarel timed on a generated breeding, in the
// offscreen platform, beside raw QtSql (one prepared query on its own connection) fetching
// the same rows in the same run; then the program's start-up and the memory it holds.
// With --server, the breeding is also copied to that database of a PostgreSQL server (found as
// libpq finds it: PGHOST, PGPORT, PGUSER...; a breeding there of the same name is replaced) and
// every case runs again on it, the session and the raw connection both on the server.
//
//   nidarel-bench [--breeding FILE | --seasons N] [--scale N] [--baseline 1x.json] [--plans]
//                 [--server DATABASE] [--json OUT] [--smoke] [--benchmark_...]
//
// --scale N generates the breeding N times larger (N times the seasons of the same flock; with
// --breeding, says how much larger the given file is). --baseline gives the JSON of the run at 1:
// after its table, the run then prints each case's screen time against it, a case that is not
// one of those reading the whole breeding missing when it grows more than 1.5 times. At a scale
// over 1 (or with --plans) the statements of the screen cases on SQLite are planned, and a plan
// that reads a whole big table is a miss outside those cases.
//
// Prints the table "moteur, opération, écran ms, brut ms, rapport, objectif", then the navigations
// (200 moves each, from the input to the end of the repaint: median, 95th percentile, max), and
// writes them as JSON.
// Exits with 1 when a goal is missed (never in --smoke, which checks only that every case
// runs and shows what it should).
//
// The cases live beside their subsystem (BreedingCases.cpp, RecordCases.cpp, ...), each with
// its rows of the table; this file sets the breeding up, runs them and prints the table.
#include "BenchCases.h"
#include "QueryPlans.h"
#include "core/breeding/BreedingCopy.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "makebreeding/BreedingGenerator.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/records/frmModifFiche.h"
#include "ui/reproduction/frmCahierElevage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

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

// Grouped by subsystem.
QList<Operation> operations()
{
    return breedingRows() + recordRows() + reproductionRows() + printingRows() + careRows() + statisticsRows() +
           genealogyRows() + importRows();
}

// The cases that read, copy or rewrite the whole breeding by their nature: their time grows with
// it, and reading a whole big table is their work. Each with the reason, as the tables print it.
const std::map<QString, QString> kWholeBreeding{
    {QStringLiteral("recapitulatif_apercu/ecran"), QStringLiteral("le récapitulatif liste tous les animaux")},
    {QStringLiteral("recapitulatif_pdf/ecran"), QStringLiteral("le PDF du récapitulatif a tous les animaux")},
    {QStringLiteral("hit_parade_tout/ecran"), QStringLiteral("sans critère, le hit-parade liste toutes les fiches")},
    {QStringLiteral("ouverture_copie/ecran"), QStringLiteral("la sauvegarde du jour copie le fichier entier")},
    {QStringLiteral("optimisation/ecran"), QStringLiteral("l'optimisation récrit et vérifie le fichier entier")},
    {QStringLiteral("verification/ecran"), QStringLiteral("la vérification parcourt toute la généalogie")},
    {QStringLiteral("importation/ecran"), QStringLiteral("la conversion lit et écrit tout l'élevage")},
};

// The cases of one engine (those of a breeding file only on SQLite); their names.
QSet<QString> registerCases(bool smoke, bool onServer, int scale)
{
    const QList<BenchCase> cases = breedingCases() + recordCases() + reproductionCases() + printingCases() +
                                   careCases() + statisticsCases() + genealogyCases() + importCases() +
                                   // Last: it replaces the file under the raw connection.
                                   compactionCases();
    QSet<QString> names;
    for (const BenchCase &c : cases) {
        if (onServer && c.filesOnly)
            continue;
        const QString name = QString::fromLatin1(c.name);
        names << name;
        // The statements of the screen's side are kept under the case's name.
        const QString planned = name.endsWith(QLatin1String("/ecran")) ? name : QString();
        auto *b = benchmark::RegisterBenchmark(c.name, [run = c.run, planned](benchmark::State &state) {
                      QueryPlans::setCase(planned);
                      run(state);
                      QueryPlans::setCase({});
                  })->Unit(benchmark::kMillisecond);
        if (smoke) {
            b->Iterations(1);
            continue;
        }
        // On a larger breeding the work of a whole file takes seconds an iteration, and the
        // opening with the day's copy waits, untimed, for each copy: one iteration a repetition.
        if (c.filesOnly && scale > 1)
            b->Iterations(1);
        else
            b->MinTime(0.5);
        b->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    }
    return names;
}

// One engine's run of the cases.
struct EngineRun
{
    QString engine;
    QSet<QString> cases;
    Collector collector;
};

void runCases(EngineRun &run, bool smoke, int scale)
{
    std::printf("\n=== %s ===\n", qPrintable(run.engine));
    std::fflush(stdout);
    benchmark::ClearRegisteredBenchmarks();
    run.cases = registerCases(smoke, bench->onServer, scale);
    benchmark::RunSpecifiedBenchmarks(&run.collector);
}

// Moves the session and the raw connection to the breeding copied to the server.
bool moveToServer(Bench &b, const ServerAddress &server, const QSqlDatabase &serverRaw)
{
    BreedingOpener::FermeBase(*b.session);
    b.session->server = server;
    if (!BreedingOpener::OuvreBase(*b.session))
        return false;
    b.session->loadPreferences();
    BreedingOpener::loadHatchingParams(*b.session);
    b.raw.close();
    b.raw = serverRaw;
    b.onServer = true;
    return b.session->database.isOnServer();
}

// --- Start-up and memory ----------------------------------------------------------------------

// Starts `path` once, as the real program starts on the breeding as last choice, splash pause 0;
// the milliseconds until its main window is first on screen, or -1 when it never shows it.
double startOnce(const QString &path, const QString &home)
{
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
    program.start(path, {});
    bool shown = false;
    while (!shown && program.waitForReadyRead(10000))
        shown = program.readAllStandardOutput().contains("fenetre-principale-affichee");
    const double elapsed = clock.nsecsElapsed() / 1.0e6;
    program.waitForFinished(5000);
    return shown ? elapsed : -1;
}

// Nidarel and a Qt program that only shows a window, started in turn `times` times each, so
// that both meet the same load of the machine; each list sorted, empty when a start failed.
struct Startups
{
    QList<double> program;
    QList<double> trivial;
};

Startups startups(const QString &home, int times)
{
    Startups ms;
    bool shown = true;
    for (int i = 0; i < times && shown; ++i) {
        const double program = startOnce(QStringLiteral(NIDAREL_PROGRAM), home);
        const double trivial = startOnce(QStringLiteral(NIDAREL_TRIVIAL_WINDOW), home);
        shown = program >= 0 && trivial >= 0;
        ms.program << program;
        ms.trivial << trivial;
    }
    if (!shown)
        return {};
    std::sort(ms.program.begin(), ms.program.end());
    std::sort(ms.trivial.begin(), ms.trivial.end());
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

// --- Navigation within one frame ---------------------------------------------------------------

// Notes when each window repaint ends: a window repaints when its UpdateRequest is handled.
class PaintClock : public QApplication
{
public:
    using QApplication::QApplication;
    QElapsedTimer clock;
    qint64 firstPaintEnd = -1; // since the move being timed started, in nanoseconds

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool repaint = event->type() == QEvent::UpdateRequest && receiver->isWidgetType();
        const bool handled = QApplication::notify(receiver, event);
        if (repaint && firstPaintEnd < 0)
            firstPaintEnd = clock.nsecsElapsed();
        return handled;
    }
};

struct Percentiles
{
    double p50 = -1, p95 = -1, max = -1;
};

// The moves of one navigation, in milliseconds from the input to the end of the first repaint
// after it (to the end of the input's handling when nothing was repainted); empty when a screen
// said something, which spoils the measure.
std::vector<double> timeMoves(PaintClock &app, const Navigation &navigation, int moves)
{
    const qsizetype said = bench->prompter.shown.size();
    QueryPlans::setCase(QStringLiteral("navigation : ") + navigation.name);
    QWidget *screen = navigation.open();
    settle();
    std::vector<double> ms;
    for (int i = 0; i < moves; ++i) {
        app.firstPaintEnd = -1;
        const qint64 start = app.clock.nsecsElapsed();
        navigation.move(screen, i);
        QCoreApplication::processEvents();
        const qint64 end = app.firstPaintEnd >= 0 ? app.firstPaintEnd : app.clock.nsecsElapsed();
        ms.push_back((end - start) / 1.0e6);
        settle(); // what was left for after the paint, before the next move
    }
    navigation.close(screen);
    QueryPlans::setCase({});
    if (bench->prompter.shown.size() != said || !bench->failure.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    return ms;
}

QList<Navigation> navigations()
{
    return recordNavigations() + reproductionNavigations() + careNavigations();
}

// One engine's navigations: "moteur | navigation | médiane | 95e centile | max | objectif".
void runNavigations(PaintClock &app, const QString &engine, int moves, QTextStream &out, QJsonArray &rows,
                    bool &missed, bool &failed)
{
    for (const Navigation &navigation : navigations()) {
        const std::vector<double> ms = timeMoves(app, navigation, moves);
        QJsonObject row{{QStringLiteral("engine"), engine}, {QStringLiteral("navigation"), navigation.name}};
        if (ms.empty()) {
            out << QStringLiteral("%1 | %2 | ERREUR %3\n")
                       .arg(engine, -10)
                       .arg(navigation.name, -55)
                       .arg(bench->failure.isEmpty() ? bench->prompter.last() : bench->failure);
            failed = true;
            continue;
        }
        const double p50 = ms[ms.size() / 2];
        const double p95 = ms[static_cast<size_t>(std::ceil(0.95 * double(ms.size()))) - 1];
        const double max = ms.back();
        const bool ok = p95 <= kFrameMs;
        missed = missed || !ok;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | ≤ %6 ms au 95e centile %7\n")
                   .arg(engine, -10)
                   .arg(navigation.name, -55)
                   .arg(figure(p50), 8)
                   .arg(figure(p95), 11)
                   .arg(figure(max), 8)
                   .arg(kFrameMs)
                   .arg(ok ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
        row[QStringLiteral("moves")] = int(ms.size());
        row[QStringLiteral("p50_ms")] = p50;
        row[QStringLiteral("p95_ms")] = p95;
        row[QStringLiteral("max_ms")] = max;
        row[QStringLiteral("goal_p95_ms")] = kFrameMs;
        row[QStringLiteral("met")] = ok;
        rows << row;
    }
}

// One engine's rows of the table (and of the JSON); missed and failed are set when a goal is
// missed or a case failed.
void printRows(EngineRun &run, QTextStream &out, QJsonArray &rows, bool &missed, bool &failed)
{
    Collector &collector = run.collector;
    failed = failed || !collector.errors.empty();
    const auto time = [&](const QString &name) -> double {
        if (collector.ms.count(name + QStringLiteral("_min")))
            return collector.ms[name + QStringLiteral("_min")];
        if (collector.ms.count(name + QStringLiteral("_median")))
            return collector.ms[name + QStringLiteral("_median")];
        return collector.ms.count(name) ? collector.ms[name] : -1;
    };
    for (const Operation &op : operations()) {
        QJsonObject row{{QStringLiteral("engine"), run.engine}, {QStringLiteral("operation"), op.name}};
        const QString status = op.screenCase.isEmpty()             ? QStringLiteral("pas encore")
                               : !run.cases.contains(op.screenCase) ? QStringLiteral("fichier seulement")
                                                                    : QString();
        if (!status.isEmpty()) {
            out << QStringLiteral("%1 | %2 | %3\n").arg(run.engine, -10).arg(op.name, -55).arg(status);
            row[QStringLiteral("status")] = status;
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
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 %7\n")
                   .arg(run.engine, -10)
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
    for (const auto &[name, error] : collector.errors)
        out << QStringLiteral("ERREUR %1 %2 : %3\n").arg(run.engine, name, error);
}

// "Plans de requête": for each case, the plan lines of its statements that read a whole big
// table; such a line in a case that does not read the whole breeding by nature is a miss.
void checkPlans(const QSqlDatabase &db, QTextStream &out, QJsonArray &json, bool &missed)
{
    int planned = 0;
    int unprepared = 0;
    for (const auto &[name, statements] : QueryPlans::statements()) {
        const auto exempt = kWholeBreeding.find(name);
        for (const QString &statement : statements) {
            bool prepared = false;
            const QStringList scans = QueryPlans::fullScans(db, statement, &prepared);
            ++planned;
            unprepared += prepared ? 0 : 1;
            if (scans.isEmpty())
                continue;
            const bool ok = exempt != kWholeBreeding.end();
            missed = missed || !ok;
            out << QStringLiteral("%1 | %2 | %3\n    %4\n")
                       .arg(name, -40)
                       .arg(scans.join(QStringLiteral(", ")), -30)
                       .arg(ok ? QStringLiteral("exempté : ") + exempt->second : QStringLiteral("MANQUÉ"))
                       .arg(statement);
            json << QJsonObject{{QStringLiteral("case"), name},
                                {QStringLiteral("statement"), statement},
                                {QStringLiteral("full_scans"), QJsonArray::fromStringList(scans)},
                                {QStringLiteral("exempt"), ok},
                                {QStringLiteral("met"), ok}};
        }
    }
    out << QStringLiteral("%1 instructions distinctes planifiées").arg(planned);
    if (unprepared > 0)
        out << QStringLiteral(", dont %1 que SQLite ne prépare plus (table temporaire, autre fichier)").arg(unprepared);
    out << QStringLiteral("\n");
}

// Each operation's screen time against the run at 1 (`baseline`, its JSON), engine by engine: a
// case not reading the whole breeding by nature misses when it grows more than kScaleRatio.
void printScaleRatios(const QJsonObject &baseline, const QJsonArray &rows, int scale, QTextStream &out,
                      QJsonArray &json, bool &missed)
{
    std::map<std::pair<QString, QString>, double> before;
    for (const QJsonValue &row : baseline.value(QStringLiteral("operations")).toArray())
        if (row[QStringLiteral("screen_ms")].isDouble())
            before[{row[QStringLiteral("engine")].toString(), row[QStringLiteral("operation")].toString()}] =
                row[QStringLiteral("screen_ms")].toDouble();
    std::map<QString, QString> screenCases;
    for (const Operation &op : operations())
        screenCases[op.name] = op.screenCase;
    out << QStringLiteral("\n%1 | %2 | %3 | %4 | %5 | %6\n")
               .arg(QStringLiteral("moteur"), -10)
               .arg(QStringLiteral("opération (temps écran, %1× contre 1×)").arg(scale), -55)
               .arg(QStringLiteral("1× ms"), 9)
               .arg(QStringLiteral("%1× ms").arg(scale), 9)
               .arg(QStringLiteral("rapport"), 7)
               .arg(QStringLiteral("objectif"));
    for (const QJsonValue &row : rows) {
        const QString engine = row[QStringLiteral("engine")].toString();
        const QString operation = row[QStringLiteral("operation")].toString();
        const double now = row[QStringLiteral("screen_ms")].toDouble(-1);
        const auto was = before.find({engine, operation});
        if (now < 0 || was == before.end() || was->second <= 0)
            continue;
        const double ratio = now / was->second;
        const auto exempt = kWholeBreeding.find(screenCases[operation]);
        const bool ok = exempt != kWholeBreeding.end() || ratio <= kScaleRatio;
        missed = missed || !ok;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6\n")
                   .arg(engine, -10)
                   .arg(operation, -55)
                   .arg(figure(was->second), 9)
                   .arg(figure(now), 9)
                   .arg(QString::number(ratio, 'f', 2) + QStringLiteral("×"), 7)
                   .arg(exempt != kWholeBreeding.end()
                            ? QStringLiteral("exempté : ") + exempt->second
                            : QStringLiteral("≤ %1× %2").arg(kScaleRatio).arg(ok ? QStringLiteral("tenu")
                                                                                  : QStringLiteral("MANQUÉ")));
        json << QJsonObject{{QStringLiteral("engine"), engine},
                            {QStringLiteral("operation"), operation},
                            {QStringLiteral("baseline_screen_ms"), was->second},
                            {QStringLiteral("screen_ms"), now},
                            {QStringLiteral("ratio"), ratio},
                            {QStringLiteral("exempt"), exempt != kWholeBreeding.end()},
                            {QStringLiteral("met"), ok}};
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NIDAREL_SILENT", "1");
    // The navigations run unless a filter leaves them out (they answer to "navigation").
    bool navigate = true;
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg(argv[i]); arg.startsWith("--benchmark_filter="))
            navigate = QRegularExpression(QString::fromUtf8(arg.mid(19))).match(QStringLiteral("navigation")).hasMatch();
    benchmark::Initialize(&argc, argv);
    PaintClock app(argc, argv);
    app.clock.start();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QString source;
    QString jsonPath;
    std::optional<ServerAddress> server;
    QString baselinePath;
    bool smoke = false;
    bool plans = false;
    BreedingGenerator::Settings generated;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--breeding") && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == QLatin1String("--json") && i + 1 < args.size())
            jsonPath = args[++i];
        else if (args[i] == QLatin1String("--seasons") && i + 1 < args.size())
            generated.seasons = args[++i].toInt();
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size() && args[i + 1].toInt() >= 1)
            generated.scale = args[++i].toInt();
        else if (args[i] == QLatin1String("--baseline") && i + 1 < args.size())
            baselinePath = args[++i];
        else if (args[i] == QLatin1String("--plans"))
            plans = true;
        else if (args[i] == QLatin1String("--server") && i + 1 < args.size()) {
            server.emplace();
            server->database = args[++i];
        } else if (args[i] == QLatin1String("--smoke"))
            smoke = true;
        else {
            std::fprintf(stderr, "Argument inconnu : %s\n", qPrintable(args[i]));
            return 2;
        }
    }

    plans = plans || generated.scale > 1;
    // The run at 1, read before the long run that is compared with it.
    QJsonObject baseline;
    if (!baselinePath.isEmpty()) {
        QFile file(baselinePath);
        const QJsonDocument document =
            file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
        if (!document.isObject()) {
            std::fprintf(stderr, "Résultats illisibles : %s\n", qPrintable(baselinePath));
            return 2;
        }
        baseline = document.object();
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
            std::printf("Élevage généré : %d saisons en %lld ms\n", generated.generatedSeasons(),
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
    b.session->loadPreferences();
    BreedingOpener::loadHatchingParams(*b.session);
    b.raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    b.raw.setDatabaseName(b.breedingPath);
    b.raw.open();
    // Among the last twenty seasons, whatever the scale: a larger breeding has as full years
    // further back, and the screens are measured on a recent one, as at 1.
    b.year = b.scalar(QStringLiteral("SELECT anneeNaissance FROM Identites WHERE anneeNaissance >= "
                                     "(SELECT max(anneeNaissance) FROM Identites) - 19 GROUP BY anneeNaissance "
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

    // A saved search, in the form the hit parade writes it.
    addMeasuredSearch();

    // The same breeding on the server; the connection that copies it stays for the raw reads there.
    QSqlDatabase serverRaw;
    if (server) {
        try {
            serverRaw = ServerBreedings::connect(QStringLiteral("raw-serveur"), *server);
        } catch (const NidarelError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            return 2;
        }
        QElapsedTimer clock;
        clock.start();
        const Verdict copied = BreedingCopy().toServer(b.breedingPath, serverRaw, b.session->type, b.session->breed,
                                                       BreedingCopy::Existing::Replace);
        if (!copied) {
            std::fprintf(stderr, "%s\n", qPrintable(copied.reason()));
            return 2;
        }
        std::printf("Élevage copié sur le serveur %s en %lld ms\n", qPrintable(server->described()),
                    static_cast<long long>(clock.elapsed()));
    }

    // Memory: the record screen open on the busiest year, beside the breeding book.
    {
        auto *screen = b.navigator->open<frmModifFiche>();
        auto *book = b.navigator->open<frmCahierElevage>();
        QCoreApplication::processEvents();
        closeBook(book);
        closeScreen(screen);
    }
    const double memoryMb = peakMb();

    std::vector<std::unique_ptr<EngineRun>> runs;
    runs.push_back(std::make_unique<EngineRun>());
    runs.back()->engine = QStringLiteral("SQLite");
    if (plans)
        QueryPlans::start(b.session->database.db());
    runCases(*runs.back(), smoke, generated.scale);
    const int moves = smoke ? 3 : kMoves;
    QString navigationTable;
    QTextStream navigationOut(&navigationTable);
    QJsonArray navigationRows;
    bool navigationMissed = false;
    bool navigationFailed = false;
    if (navigate)
        runNavigations(app, runs.back()->engine, moves, navigationOut, navigationRows, navigationMissed,
                       navigationFailed);

    QString planTable;
    QTextStream planOut(&planTable);
    QJsonArray planRows;
    bool planMissed = false;
    if (plans) {
        QueryPlans::stop();
        checkPlans(b.session->database.db(), planOut, planRows, planMissed);
    }

    // The program starts on its breeding file, whatever the cases run on next.
    const Startups starts = startups(b.home.path(), smoke ? 1 : 5);

    if (server) {
        if (!moveToServer(b, *server, serverRaw)) {
            std::fprintf(stderr, "%s\n", qPrintable(b.prompter.last()));
            return 2;
        }
        runs.push_back(std::make_unique<EngineRun>());
        runs.back()->engine = QStringLiteral("PostgreSQL");
        runCases(*runs.back(), smoke, generated.scale);
        if (navigate)
            runNavigations(app, runs.back()->engine, moves, navigationOut, navigationRows, navigationMissed,
                           navigationFailed);
    }

    // The table: the operations on each engine in turn.
    QTextStream out(stdout);
    QJsonArray rows;
    bool missed = false;
    bool failed = !b.prompter.shown.isEmpty();
    out << QStringLiteral("\n%1 | %2 | %3 | %4 | %5 | %6\n")
               .arg(QStringLiteral("moteur"), -10)
               .arg(QStringLiteral("opération"), -55)
               .arg(QStringLiteral("écran ms"), 9)
               .arg(QStringLiteral("brut ms"), 8)
               .arg(QStringLiteral("rapport"), 7)
               .arg(QStringLiteral("objectif"));
    for (const auto &run : runs)
        printRows(*run, out, rows, missed, failed);
    if (navigate) {
        out << QStringLiteral("\n%1 | %2 | %3 | %4 | %5 | %6\n")
                   .arg(QStringLiteral("moteur"), -10)
                   .arg(QStringLiteral("navigation (%1 mouvements, de l'action à la fin du dessin)").arg(moves), -55)
                   .arg(QStringLiteral("médiane"), 8)
                   .arg(QStringLiteral("95e centile"), 11)
                   .arg(QStringLiteral("max"), 8)
                   .arg(QStringLiteral("objectif"));
        navigationOut.flush();
        out << navigationTable;
        missed = missed || navigationMissed;
        failed = failed || navigationFailed;
    }
    if (plans) {
        out << QStringLiteral("\nPlans de requête (SQLite, %1× : lectures entières d'une grande table, par cas)\n")
                   .arg(generated.scale);
        planOut.flush();
        out << planTable;
        missed = missed || planMissed;
    }
    QJsonObject startup;
    if (starts.program.isEmpty()) {
        out << QStringLiteral("Démarrage : le programme ou la fenêtre triviale n'a pas montré sa fenêtre\n");
        failed = true;
    } else {
        const double median = starts.program[starts.program.size() / 2];
        const double trivial = starts.trivial[starts.trivial.size() / 2];
        const double ratio = median / trivial;
        const bool ok = ratio <= kStartupRatio;
        missed = missed || !ok;
        out << QStringLiteral("Démarrage jusqu'à la fenêtre principale (%1 fois) : min %2 ms, médiane %3 ms, max %4 "
                              "ms ; fenêtre triviale : médiane %5 ms ; rapport %6× | objectif ≤ %7× %8\n")
                   .arg(starts.program.size())
                   .arg(figure(starts.program.first()), figure(median), figure(starts.program.last()), figure(trivial))
                   .arg(ratio, 0, 'f', 2)
                   .arg(kStartupRatio)
                   .arg(ok ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
        startup = {{QStringLiteral("min_ms"), starts.program.first()},
                   {QStringLiteral("median_ms"), median},
                   {QStringLiteral("max_ms"), starts.program.last()},
                   {QStringLiteral("trivial_min_ms"), starts.trivial.first()},
                   {QStringLiteral("trivial_median_ms"), trivial},
                   {QStringLiteral("trivial_max_ms"), starts.trivial.last()},
                   {QStringLiteral("ratio"), ratio},
                   {QStringLiteral("goal_ratio"), kStartupRatio},
                   {QStringLiteral("met"), ok}};
    }
    const double memoryGoal = generated.scale > 1 ? kMemoryMbScaled : kMemoryMb;
    const bool memoryOk = memoryMb > 0 && memoryMb <= memoryGoal;
    missed = missed || !memoryOk;
    out << QStringLiteral("Mémoire résidente maximale, fiches de l'année %1 et livre d'élevage ouverts : "
                          "%2 Mo | objectif ≤ %3 Mo %4\n")
               .arg(b.year)
               .arg(memoryMb, 0, 'f', 1)
               .arg(memoryGoal)
               .arg(memoryOk ? QStringLiteral("tenu") : QStringLiteral("MANQUÉ"));
    QJsonArray scaleRows;
    if (!baseline.isEmpty())
        printScaleRatios(baseline, rows, generated.scale, out, scaleRows, missed);
    out.flush();

    if (!jsonPath.isEmpty()) {
        QFile json(jsonPath);
        if (json.open(QIODevice::WriteOnly | QIODevice::Truncate))
            json.write(QJsonDocument(QJsonObject{{QStringLiteral("scale"), generated.scale},
                                                 {QStringLiteral("year"), b.year},
                                                 {QStringLiteral("operations"), rows},
                                                 {QStringLiteral("navigations"), navigationRows},
                                                 {QStringLiteral("startup"), startup},
                                                 {QStringLiteral("peak_memory_mb"), memoryMb},
                                                 {QStringLiteral("memory_goal_mb"), memoryGoal},
                                                 {QStringLiteral("query_plans"), planRows},
                                                 {QStringLiteral("scale_ratios"), scaleRows}})
                           .toJson());
    }
    b.navigator.reset();
    b.mdi.reset();
    b.session->database.close();
    b.raw.close();
    b.raw = QSqlDatabase();
    serverRaw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("raw-serveur"));
    if (failed)
        return 3;
    return smoke || !missed ? 0 : 1;
}
