/*
 * Runs pdftotext with output to standard output ("-") and waits up to 30 seconds; any failed
 * start, timeout or nonzero exit gives an empty string.
 */
#include "support/PdfText.h"

#include <QProcess>

QString pdfText(const QString &pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                                QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
