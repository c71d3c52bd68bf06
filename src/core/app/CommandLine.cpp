#include "core/app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {
const QString kProgram = QStringLiteral("nidarel");

struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Affiche cette aide et s'arrête.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Affiche la version de Nidarel et s'arrête.")};
    QCommandLineOption home{QStringLiteral("home"),
                            QStringLiteral("Dossier du programme à utiliser à la place de NIDAREL_HOME "
                                           "(élevages, préférences, photos, réglages)."),
                            QStringLiteral("dossier")};
    QCommandLineOption breeding{QStringLiteral("breeding"),
                                QStringLiteral("Ouvre directement cet élevage, sans passer par le choix de "
                                               "l'élevage ; par exemple « Pigeons/Cauchois »."),
                                QStringLiteral("type/race")};

    QList<QCommandLineOption> all() const { return {help, version, home, breeding}; }
};

QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral(" <%1>").arg(option.valueName());
    return text;
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    const Options options;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options.all());
    const auto fail = [&result](const QString &reason) {
        result.action = Action::Error;
        result.error = reason;
        return result;
    };
    if (!parser.parse(arguments.isEmpty() ? QStringList{kProgram} : arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(QStringLiteral("Option inconnue : %1. Voyez « nidarel --help ».").arg(unknown.constFirst()));
        // Qt says "Missing value after '--home'.": keep the option, say the rest in French.
        const QString error = parser.errorText();
        const qsizetype from = error.indexOf(QLatin1Char('\''));
        const qsizetype to = error.lastIndexOf(QLatin1Char('\''));
        const QString option = from >= 0 && to > from ? error.mid(from + 1, to - from - 1) : error;
        return fail(QStringLiteral("L'option %1 attend une valeur. Voyez « nidarel --help ».").arg(option));
    }
    if (parser.isSet(options.help)) {
        result.action = Action::ShowHelp;
        return result;
    }
    if (parser.isSet(options.version)) {
        result.action = Action::ShowVersion;
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Argument inattendu : %1. Voyez « nidarel --help ».")
                        .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(options.home)) {
        result.home = parser.value(options.home);
        if (result.home.isEmpty())
            return fail(QStringLiteral("--home attend le chemin d'un dossier."));
    }
    if (parser.isSet(options.breeding)) {
        const QStringList parts = parser.value(options.breeding).split(QLatin1Char('/'));
        if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
            return fail(QStringLiteral("--breeding attend un élevage et une race séparés par « / », "
                                       "par exemple « Pigeons/Cauchois »."));
        result.type = parts[0];
        result.breed = parts[1];
    }
    return result;
}

QString CommandLine::version()
{
    return QStringLiteral("Nidarel %1.%2").arg(NIDAREL_VERSION_MAJOR).arg(NIDAREL_VERSION_MINOR);
}

QString CommandLine::helpText()
{
    const Options options;
    QString text = QStringLiteral("Utilisation : nidarel [options]\n"
                                  "Nidarel, le logiciel d'élevage des amateurs de pigeons et d'autres espèces.\n"
                                  "\nOptions :\n");
    for (const QCommandLineOption &option : options.all()) {
        text += QStringLiteral("  %1\n").arg(optionNames(option));
        text += QStringLiteral("      %1\n").arg(option.description());
    }
    text += QStringLiteral("\nSans --home, le dossier du programme est $NIDAREL_HOME, sinon "
                           "~/.local/share/Nidarel.\n");
    return text;
}
