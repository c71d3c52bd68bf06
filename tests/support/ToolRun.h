#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

// Runs one of the build's command-line tools (nidarel-makebreeding, nidarel-makemdb) to its end;
// the test fails, with the tool's own words, when the tool does.
inline void runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    QVERIFY2(tool.waitForFinished(120000), qPrintable(program));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + QString::fromUtf8(tool.readAllStandardError())));
}
