// Nidarel's entry point: display check, splash, then the main window; or, asked on the command
// line, an answer without any window (version, help, the conversion of an Access breeding).
#include "core/app/CommandLine.h"
#include "core/app/DisplayCheck.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/Clock.h"
#include "core/common/ProgramFolder.h"
#include "core/import/BreedingImport.h"
#include "core/settings/SettingsStore.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/QtPrompter.h"
#include "ui/kernel/Session.h"
#include "ui/kernel/StartupProbe.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/frmSplash.h"
#include "ui/shell/frmZ.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QThread>
#include <QTranslator>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
const QString kTooSmall = QStringLiteral(
    "Le logiciel n'arrive  pas à obtenir une résolution d'écran supérieure à 800/600,Veuillez vous assurer que votre "
    "écran et votre carte graphique correspondent aux exigences matérielles inscrites au dos du boîtier original de "
    "ce logiciel.Soit votre écran ne supporte pas les résolutions supérieures à 800/600 soit les drivers de votre "
    "carte graphique sont mal installés. Veuillez contacter votre revendeur informatique.");
const QString kChangeResolution = QStringLiteral(
    "Votre écran ainsi que votre carte graphique sont parfaitement adaptés pour ce logiciel, cependant il vous faut "
    "changer la résolution de votre écran. Lorsque vous aurez cliqué sur le bouton OK, une fenêtre va s'ouvrir vous "
    "indiquant la procédure à suivre.");

int splashPauseMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("NIDAREL_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 1000;
}

// Version, help or a wrong command line: said on the terminal, and the program ends.
std::optional<int> answerWithoutWindow(const CommandLine &line)
{
    switch (line.action) {
    case CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(CommandLine::version() + QLatin1Char('\n')), stdout);
        return 0;
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(CommandLine::helpText()), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(qPrintable(line.error + QLatin1Char('\n')), stderr);
        return 2;
    case CommandLine::Action::Start:
    case CommandLine::Action::Import:
        break;
    }
    return std::nullopt;
}

// Where the program keeps things (QStandardPaths follows these names) and how it speaks.
void nameTheProgram(const CommandLine &line)
{
    if (!line.home.isEmpty())
        qputenv("NIDAREL_HOME", QDir(line.home).absolutePath().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Nidarel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nidarel"));
    QCoreApplication::setApplicationVersion(CommandLine::version());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// nidarel --import FILE.mdb [--type T --breed B]: the Access breeding converted into the program
// folder, its report on the standard output; a refusal on the standard error. Needs no display.
int importAccess(const CommandLine &line)
{
    QString type = line.type;
    QString breed = line.breed;
    if (type.isEmpty() || breed.isEmpty()) {
        const std::optional<BreedingImport::Name> proposed = BreedingImport::proposedName(line.importFile);
        if (!proposed) {
            std::fputs(qPrintable(QStringLiteral("Le nom du fichier « %1 » ne donne pas le type et la race de "
                                                 "l'élevage (comme « Pigeons__Cauchois.mdb ») : indiquez-les avec "
                                                 "--type et --breed.\n")
                                      .arg(QFileInfo(line.importFile).fileName())),
                       stderr);
            return 1;
        }
        if (type.isEmpty())
            type = proposed->type;
        if (breed.isEmpty())
            breed = proposed->breed;
    }
    const Checked<BreedingImport::Job> job = BreedingImport::jobFor(line.importFile, type, breed);
    if (!job) {
        std::fputs(qPrintable(job.reason() + QLatin1Char('\n')), stderr);
        return 1;
    }
    BreedingImport import;
    const Checked<ImportReport> report = import.run(job.value());
    if (!report) {
        std::fputs(qPrintable(report.reason() + QLatin1Char('\n')), stderr);
        return 1;
    }
    std::fputs(qPrintable(report->text()), stdout);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // --version, --help and --import answer without a display. Qt's own options (-platform ...) are
    // only known once the application has taken them out: the line is read again then.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = CommandLine::parse(raw);
    if (early.action == CommandLine::Action::ShowVersion || early.action == CommandLine::Action::ShowHelp)
        return *answerWithoutWindow(early);
    if (early.action == CommandLine::Action::Import) {
        QCoreApplication app(argc, argv);
        nameTheProgram(early);
        return importAccess(early);
    }

    QApplication app(argc, argv);
    const CommandLine line = CommandLine::parse(QApplication::arguments());
    if (const std::optional<int> code = answerWithoutWindow(line))
        return *code;
    nameTheProgram(line);
    if (line.action == CommandLine::Action::Import) // given beside Qt's own options
        return importAccess(line);
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.nidarel.Nidarel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("fr.nidarel.Nidarel"), QIcon(frmSplash::emblem())));

    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);

    QtPrompter prompter;
    Clock clock;
    SettingsStore settings(ProgramFolder::settingsFolder());

    // Windows are laid out for 1024 x 768: a smaller display cannot show them.
    const int height = QApplication::primaryScreen() ? QApplication::primaryScreen()->size().height() : 768;
    switch (decideDisplay(height)) {
    case DisplayDecision::TooSmall:
        prompter.information(kTooSmall);
        return 0;
    case DisplayDecision::ChangeResolution: {
        prompter.information(kChangeResolution);
        frmZ instructions;
        instructions.exec();
        return 0;
    }
    case DisplayDecision::Start:
        break;
    }

    frmSplash splash;
    splash.show();
    // The window manager maps the splash asynchronously: wait until it is on screen,
    // otherwise the pause below blocks before anything was drawn.
    QElapsedTimer mapping;
    mapping.start();
    while (!(splash.windowHandle() && splash.windowHandle()->isExposed()) && mapping.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    splash.repaint();
    QApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(splashPauseMs()));

    AmbientSound::installFiles();
    frmMain window(prompter, clock, settings);
    if (!line.server.isEmpty()) {
        ServerAddress server;
        server.service = line.server;
        window.session().server = server;
    }
    if (!line.type.isEmpty())
        window.enterAtStart(line.type, line.breed);
    QObject::connect(
        &window, &frmMain::programEnding, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    splash.close();
    // Start-up measurement: with NIDAREL_STARTUP_PROBE set, the program says when its main
    // window is first on screen, then stops there.
    if (qEnvironmentVariableIsSet("NIDAREL_STARTUP_PROBE"))
        app.installEventFilter(new StartupProbe(&window, &app));
    window.showMaximized();
    return QApplication::exec();
}
