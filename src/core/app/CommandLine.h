#pragma once

#include <QString>
#include <QStringList>

// What Nidarel was asked on its command line: show its version or help, start with an other
// program folder and/or straight into a breeding given as "Type/Race", or convert an Access
// breeding without a window.
struct CommandLine
{
    enum class Action {
        Start,       // open the main window
        ShowVersion, // print version() and end
        ShowHelp,    // print helpText() and end
        Import,      // convert importFile into a breeding, print the report and end
        Error,       // print error on the error output and end with a failure
    };

    Action action = Action::Start;
    QString home;  // --home DIR, empty when not given
    QString type;  // --breeding "Type/Race", or with --import: --type and --breed;
    QString breed; //
    QString server; // --server SERVICE with --breeding: the breeding is on that server empty when not given
    QString importFile; // --import FILE.mdb
    QString error; // French reason when action is Error

    // arguments[0] is the program itself, as QCoreApplication::arguments() gives it.
    static CommandLine parse(const QStringList &arguments);
    // "Nidarel 1.0"
    static QString version();
    // The usage and every option, in French.
    static QString helpText();
};
