/*
 * Turns the program's arguments into a CommandLine value, and builds the French help text. parse
 * registers the Options with QCommandLineParser and then checks them in a fixed order: parse
 * errors, help, version, stray arguments, --home, --import with --type and --breed, and finally
 * --server and --breeding. The first check that fails returns an Error carrying a French reason.
 * helpText walks the same Options list, so the help shows every option that parse accepts, each
 * description cut into lines by wrapped.
 */
#include "core/app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {
const QString kProgram = QStringLiteral("nidarel");

// Each instance builds its own option objects; parse and helpText each make one. all() gives their
// order, which is also the order of the help.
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
    QCommandLineOption server{QStringLiteral("server"),
                              QStringLiteral("Avec --breeding : l'élevage est sur ce serveur PostgreSQL, nommé par un "
                                             "service de pg_service.conf (le mot de passe vient de ~/.pgpass)."),
                              QStringLiteral("service")};
    QCommandLineOption importFile{
        QStringLiteral("import"),
        QStringLiteral("Convertit ce fichier Access (.mdb) en élevage dans MesElevages, sans "
                       "ouvrir de fenêtre, et écrit le compte rendu de la conversion. Le type "
                       "et la race sont ceux du nom du fichier (« Pigeons__Cauchois.mdb »), "
                       "sauf --type et --breed."),
        QStringLiteral("fichier.mdb")};
    QCommandLineOption type{QStringLiteral("type"),
                            QStringLiteral("Avec --import : le type de l'élevage converti, par exemple « Pigeons »."),
                            QStringLiteral("type")};
    QCommandLineOption breed{QStringLiteral("breed"),
                             QStringLiteral("Avec --import : la race de l'élevage converti, par exemple « Cauchois »."),
                             QStringLiteral("race")};

    QList<QCommandLineOption> all() const { return {help, version, home, breeding, server, importFile, type, breed}; }
};

// Spells an option as the help shows it: one-letter names take one dash, longer ones two, and the
// value name follows in angle brackets. For example, help gives "-h, --help" and home gives
// "--home <dossier>".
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
// A description cut into lines for an 80-column terminal; never between a French guillemet or
// a high punctuation mark and its word.
QStringList wrapped(const QString &text, qsizetype width)
{
    static const QStringList kept{QStringLiteral("»"), QStringLiteral(":"), QStringLiteral(";"), QStringLiteral("?"),
                                  QStringLiteral("!")};
    QStringList words;
    // A word that is exactly one of the kept marks is glued to the word before it. A word that
    // follows one ending in "«" is glued too. For example, "--breeding : l'élevage" gives
    // "--breeding :" as one word.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!words.isEmpty() && (kept.contains(word) || words.last().endsWith(QStringLiteral("«"))))
            words.last() += QLatin1Char(' ') + word;
        else
            words << word;
    }
    // Starts with one empty line, so an empty description gives a single empty line.
    QStringList lines{QString()};
    for (const QString &word : std::as_const(words)) {
        // A line breaks only when it already holds something, so a word longer than width gets a
        // line of its own. For example, a 70-character line plus a 2-character word needs 70+1+2 =
        // 73 > 72, so the word starts a new line.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > width)
            lines << QString();
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines;
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    const Options options;
    QCommandLineParser parser;
    // One dash before a long name reads as two, so "-help" is taken as --help and not as a run of
    // single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options.all());
    const auto fail = [&result](const QString &reason) {
        result.action = Action::Error;
        result.error = reason;
        return result;
    };
    // QCommandLineParser skips the first element as the program name, so an empty list still needs
    // one.
    if (!parser.parse(arguments.isEmpty() ? QStringList{kProgram} : arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Unknown options are reported before anything else, and only the first one is named.
        if (!unknown.isEmpty())
            return fail(QStringLiteral("Option inconnue : %1. Voyez « nidarel --help ».").arg(unknown.constFirst()));
        // Qt says "Missing value after '--home'.": keep the option, say the rest in French.
        const QString error = parser.errorText();
        // For example, "Missing value after '--home'." gives from and to at the two quotes, and
        // "--home" between them. A text without two quotes is used whole.
        const qsizetype from = error.indexOf(QLatin1Char('\''));
        const qsizetype to = error.lastIndexOf(QLatin1Char('\''));
        const QString option = from >= 0 && to > from ? error.mid(from + 1, to - from - 1) : error;
        return fail(QStringLiteral("L'option %1 attend une valeur. Voyez « nidarel --help ».").arg(option));
    }
    // Help and version return before any other check, so even a bad combination shows them; help
    // wins when both are given.
    if (parser.isSet(options.help)) {
        result.action = Action::ShowHelp;
        return result;
    }
    if (parser.isSet(options.version)) {
        result.action = Action::ShowVersion;
        return result;
    }
    // Checked after help and version, so "nidarel --help foo" still shows the help.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Argument inattendu : %1. Voyez « nidarel --help ».")
                        .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(options.home)) {
        result.home = parser.value(options.home);
        // Only an explicit empty value such as "--home=" reaches here; a missing value already
        // failed in parse.
        if (result.home.isEmpty())
            return fail(QStringLiteral("--home attend le chemin d'un dossier."));
    }
    // The import returns from inside this block, keeping home from above. The checks on --type,
    // --breed and --server below therefore never apply to it.
    if (parser.isSet(options.importFile)) {
        if (parser.value(options.importFile).isEmpty())
            return fail(QStringLiteral("--import attend le chemin d'un fichier Access (.mdb)."));
        if (parser.isSet(options.breeding))
            return fail(QStringLiteral("--import et --breeding ne vont pas ensemble : la conversion écrit l'élevage "
                                       "sans l'ouvrir."));
        if (parser.isSet(options.type) && parser.value(options.type).trimmed().isEmpty())
            return fail(QStringLiteral("--type attend un type d'élevage, par exemple « Pigeons »."));
        if (parser.isSet(options.breed) && parser.value(options.breed).trimmed().isEmpty())
            return fail(QStringLiteral("--breed attend une race, par exemple « Cauchois »."));
        result.action = Action::Import;
        result.importFile = parser.value(options.importFile);
        // Not given, they come from the file's name when the import runs.
        result.type = parser.value(options.type);
        result.breed = parser.value(options.breed);
        return result;
    }
    // Outside an import, type and breed may only come from --breeding.
    if (parser.isSet(options.type) || parser.isSet(options.breed))
        return fail(QStringLiteral("--type et --breed ne servent qu'avec --import."));
    if (parser.isSet(options.server)) {
        if (!parser.isSet(options.breeding))
            return fail(QStringLiteral("--server ne sert qu'avec --breeding : il dit sur quel serveur est l'élevage."));
        if (parser.value(options.server).trimmed().isEmpty())
            return fail(QStringLiteral("--server attend le nom d'un service de pg_service.conf."));
        // The service name is stored trimmed. Type and breed from --breeding are only checked
        // trimmed, so "Pigeons / Cauchois" keeps "Pigeons " and " Cauchois".
        result.server = parser.value(options.server).trimmed();
    }
    if (parser.isSet(options.breeding)) {
        const QStringList parts = parser.value(options.breeding).split(QLatin1Char('/'));
        // Exactly one slash is allowed. "Pigeons/Cauchois" splits into 2 parts; "a/b/c" gives 3
        // and "/Cauchois" an empty type, and both are refused.
        if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
            return fail(QStringLiteral("--breeding attend un élevage et une race séparés par « / », "
                                       "par exemple « Pigeons/Cauchois »."));
        result.type = parts[0];
        result.breed = parts[1];
    }
    // Nothing failed and there is no import, so action stays Start; home, server, type and breed
    // are empty where they were not given.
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
        // Descriptions are cut at 72 so that, with the six-space indent, lines stay within 78
        // columns. The closing note has no indent and is cut at 78.
        for (const QString &line : wrapped(option.description(), 72))
            text += QStringLiteral("      %1\n").arg(line);
    }
    text += QLatin1Char('\n') +
            wrapped(QStringLiteral("Sans --home, le dossier du programme est $NIDAREL_HOME, sinon "
                                   "~/.local/share/Nidarel."),
                    78)
                .join(QLatin1Char('\n')) +
            QLatin1Char('\n');
    return text;
}
