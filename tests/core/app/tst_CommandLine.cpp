/*
 * Tests CommandLine::parse and CommandLine::helpText with Qt's data-driven tests. Each _data
 * function lists argument lists, starting with the program name, next to the fields that parse
 * must produce, and the matching test compares every one of those fields. The rows cover the
 * start, version and help actions, --home and --breeding in spaced and "=" forms, the --import
 * mode with --type and --breed, and the exact French messages for malformed, missing, unknown or
 * conflicting options. The help test checks the usage line, each option, the French wording and
 * the wrapping of lines.
 */
#include "core/app/CommandLine.h"

#include "support/TestMain.h"

#include <QtTest>

// Registering Action as a metatype lets it serve as a column type and be read back by QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    // --server names the server a --breeding is on, and serves only with it.
    void serverOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("error");
        // With --breeding present, the --server value is kept as given and no error is set.
        QTest::newRow("avec --breeding") << QStringList{"nidarel", "--breeding", "Pigeons/Cauchois", "--server", "club"}
                                         << "club" << "";
        QTest::newRow("sans --breeding")
            << QStringList{"nidarel", "--server", "club"} << ""
            << "--server ne sert qu'avec --breeding : il dit sur quel serveur est l'élevage.";
        // A value of one space is refused like an empty one, with a message that does not end with
        // the help hint.
        QTest::newRow("vide") << QStringList{"nidarel", "--breeding", "Pigeons/Cauchois", "--server", " "} << ""
                              << "--server attend le nom d'un service de pg_service.conf.";
    }
    void serverOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, server);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(line.error, error);
        // Any expected error means the Error action; with none, the program starts.
        QCOMPARE(line.action, error.isEmpty() ? CommandLine::Action::Start : CommandLine::Action::Error);
        QCOMPARE(line.server, server);
    }

    void parse_data()
    {
        using A = CommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("importFile");
        const QString help = QStringLiteral(" Voyez « nidarel --help ».");
        // The program name alone gives Start with every field empty.
        QTest::newRow("nothing") << QStringList{"nidarel"} << A::Start << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("--version") << QStringList{"nidarel", "--version"} << A::ShowVersion << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("-v") << QStringList{"nidarel", "-v"} << A::ShowVersion << ""
                            << ""
                            << ""
                            << ""
                            << "";
        QTest::newRow("--help") << QStringList{"nidarel", "--help"} << A::ShowHelp << ""
                                << ""
                                << ""
                                << ""
                                << "";
        // --version followed by -h gives ShowHelp: help takes precedence over version.
        QTest::newRow("help wins") << QStringList{"nidarel", "--version", "-h"} << A::ShowHelp << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("--home") << QStringList{"nidarel", "--home", "/tmp/élevages"} << A::Start << "/tmp/élevages"
                                << ""
                                << ""
                                << ""
                                << "";
        // The "--home=value" form gives the same result as "--home value".
        QTest::newRow("--home=") << QStringList{"nidarel", "--home=/srv/n"} << A::Start << "/srv/n"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
        // The value splits at its slash: "Pigeons" before it is the type, "Cauchois" after it is
        // the breed.
        QTest::newRow("--breeding") << QStringList{"nidarel", "--breeding", "Pigeons/Cauchois"} << A::Start << ""
                                    << "Pigeons"
                                    << "Cauchois"
                                    << ""
                                    << "";
        // The breed may contain spaces, and --breeding and --home combine in either form.
        QTest::newRow("both") << QStringList{"nidarel", "--breeding=Lapins/Rex du Poitou", "--home", "h"} << A::Start
                              << "h"
                              << "Lapins"
                              << "Rex du Poitou"
                              << ""
                              << "";
        // This message is shared by three rows: no slash, an empty breed after the slash, and more
        // than one slash.
        const QString format = QStringLiteral("--breeding attend un élevage et une race séparés par « / », par "
                                              "exemple « Pigeons/Cauchois ».");
        QTest::newRow("no slash") << QStringList{"nidarel", "--breeding", "Pigeons"} << A::Error << ""
                                  << ""
                                  << "" << format << "";
        QTest::newRow("no breed") << QStringList{"nidarel", "--breeding", "Pigeons/"} << A::Error << ""
                                  << ""
                                  << "" << format << "";
        QTest::newRow("two slashes") << QStringList{"nidarel", "--breeding", "a/b/c"} << A::Error << ""
                                     << ""
                                     << "" << format << "";
        // Syntax errors (missing value, unknown option, stray word) end with the help hint; errors
        // about a value's content, as in the empty home row, do not.
        QTest::newRow("missing value") << QStringList{"nidarel", "--home"} << A::Error << ""
                                       << ""
                                       << ""
                                       << "L'option --home attend une valeur." + help << "";
        // The unknown option is named without its leading dashes.
        QTest::newRow("unknown") << QStringList{"nidarel", "--couleur"} << A::Error << ""
                                 << ""
                                 << ""
                                 << "Option inconnue : couleur." + help << "";
        // A word that is not an option and follows no option is refused.
        QTest::newRow("stray word") << QStringList{"nidarel", "Cauchois"} << A::Error << ""
                                    << ""
                                    << ""
                                    << "Argument inattendu : Cauchois." + help << "";
        QTest::newRow("empty home") << QStringList{"nidarel", "--home="} << A::Error << ""
                                    << ""
                                    << ""
                                    << "--home attend le chemin d'un dossier."
                                    << "";
        // --import runs without a window; the type and breed it does not get come from the file's name.
        const QString mdb = QStringLiteral("/tmp/Pigeons__Cauchois.mdb");
        // --import alone gives Import with type and breed left empty; parse does not read them
        // from the file's name.
        QTest::newRow("--import") << QStringList{"nidarel", "--import", mdb} << A::Import << ""
                                  << ""
                                  << ""
                                  << "" << mdb;
        // With --import, --type, --breed and --home can all be given, and each field takes its own
        // value.
        QTest::newRow("--import, --type, --breed") << QStringList{"nidarel", "--import=ancien.mdb", "--type", "Lapins",
                                                                  "--breed", "Rex du Poitou",       "--home", "h"}
                                                   << A::Import << "h"
                                                   << "Lapins"
                                                   << "Rex du Poitou"
                                                   << ""
                                                   << "ancien.mdb";
        // --breed may come before --import and may be given without --type.
        QTest::newRow("--breed alone") << QStringList{"nidarel", "--breed=Mondain", "--import", mdb} << A::Import << ""
                                       << ""
                                       << "Mondain"
                                       << "" << mdb;
        // Help takes precedence over --import as well, and then every other field stays empty.
        QTest::newRow("help wins over --import")
            << QStringList{"nidarel", "--import", mdb, "--help"} << A::ShowHelp << ""
            << ""
            << ""
            << ""
            << "";
        // A missing value after --import is a syntax error, so its message carries the help hint.
        QTest::newRow("--import, no file") << QStringList{"nidarel", "--import"} << A::Error << ""
                                           << ""
                                           << ""
                                           << "L'option --import attend une valeur." + help << "";
        // An empty value after "=" is a content error, so it has no help hint.
        QTest::newRow("--import, empty file") << QStringList{"nidarel", "--import="} << A::Error << ""
                                              << ""
                                              << ""
                                              << "--import attend le chemin d'un fichier Access (.mdb)."
                                              << "";
        // --import and --breeding are refused together whichever values they carry.
        QTest::newRow("--import with --breeding")
            << QStringList{"nidarel", "--import", mdb, "--breeding", "Pigeons/Cauchois"} << A::Error << ""
            << ""
            << ""
            << "--import et --breeding ne vont pas ensemble : la conversion écrit l'élevage sans l'ouvrir."
            << "";
        // A type of one space is refused like an empty one.
        QTest::newRow("--import, empty type")
            << QStringList{"nidarel", "--import", mdb, "--type", " "} << A::Error << ""
            << ""
            << ""
            << "--type attend un type d'élevage, par exemple « Pigeons »."
            << "";
        QTest::newRow("--import, empty breed") << QStringList{"nidarel", "--import", mdb, "--breed="} << A::Error << ""
                                               << ""
                                               << ""
                                               << "--breed attend une race, par exemple « Cauchois »."
                                               << "";
        // --type without --import is an error even when nothing else is wrong.
        QTest::newRow("--type without --import") << QStringList{"nidarel", "--type", "Pigeons"} << A::Error << ""
                                                 << ""
                                                 << ""
                                                 << "--type et --breed ne servent qu'avec --import."
                                                 << "";
        // --breed next to --breeding is refused with the same message as --type without --import.
        QTest::newRow("--breed without --import")
            << QStringList{"nidarel", "--breeding", "Pigeons/Cauchois", "--breed", "Mondain"} << A::Error << ""
            << ""
            << ""
            << "--type et --breed ne servent qu'avec --import."
            << "";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, home);
        QFETCH(QString, type);
        QFETCH(QString, breed);
        QFETCH(QString, error);
        QFETCH(QString, importFile);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(line.error, error);
        QCOMPARE(line.action, action);
        QCOMPARE(line.home, home);
        QCOMPARE(line.type, type);
        QCOMPARE(line.breed, breed);
        QCOMPARE(line.importFile, importFile);
    }

    void helpListsEveryOptionInFrench()
    {
        const QString help = CommandLine::helpText();
        // The usage line must be the exact first line, ending with its newline.
        QVERIFY(help.startsWith(QStringLiteral("Utilisation : nidarel [options]\n")));
        // Each option is checked with its placeholder, and the failure message names the one that
        // is missing.
        for (const char *option : {"-h, --help", "-v, --version", "--home <dossier>", "--breeding <type/race>",
                                   "--import <fichier.mdb>", "--type <type>", "--breed <race>"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(help.contains(QStringLiteral("Ouvre directement cet élevage")));
        QVERIFY(help.contains(QStringLiteral("Convertit ce fichier Access (.mdb) en élevage")));
        // No English usage heading may appear anywhere in the text.
        QVERIFY(!help.contains(QStringLiteral("Usage")));
        // Wrapped for a terminal, never inside a quotation.
        for (const QString &line : help.split(QLatin1Char('\n'))) {
            // Every line fits in 80 columns.
            QVERIFY2(line.size() <= 80, qPrintable(line));
            // No line may end on an opening « or start, after its indentation, with a closing »,
            // so a quoted name is never split across two lines.
            QVERIFY2(!line.endsWith(QStringLiteral("«")) && !line.trimmed().startsWith(QStringLiteral("»")),
                     qPrintable(line));
        }
        // The example file name must appear whole, between its quotation marks.
        QVERIFY(help.contains(QStringLiteral("« Pigeons__Cauchois.mdb »")));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
