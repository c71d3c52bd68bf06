#pragma once

#include <QProcess>
#include <QStringList>
#include <QtTest>

// Runs one of the build's tools (nidarel-makebreeding, nidarel-makemdb, ...) to its end; the test
// fails with the tool's error output when it does not succeed.
inline void runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    QVERIFY2(tool.waitForFinished(120000), qPrintable(program));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + QString::fromUtf8(tool.readAllStandardError())));
}
