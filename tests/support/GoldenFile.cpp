/*
 * Compares a test's output with a stored file byte for byte, or rewrites the file when the named
 * environment variable is set. On a mismatch it reports the first line where the two differ, as
 * each side has it.
 */
#include "support/GoldenFile.h"

#include <QFile>
#include <algorithm>

namespace GoldenFile {

QString compare(const QString &path, const QByteArray &produced, const char *rewriteVariable, const Locate &locate)
{
    QFile file(path);
    if (qEnvironmentVariableIsSet(rewriteVariable)) {
        if (!file.open(QIODevice::WriteOnly) || file.write(produced) != produced.size())
            return QStringLiteral("cannot write ") + path;
        qInfo("%s written again", qPrintable(path));
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 is missing: run with %2=1 to write it").arg(path, QLatin1String(rewriteVariable));
    const QByteArray expected = file.readAll();
    if (produced == expected)
        return QString();
    const QList<QByteArray> got = produced.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    qsizetype line = 0;
    while (line < std::max(got.size(), want.size()) - 1 && got.value(line) == want.value(line))
        ++line;
    const QString where = locate ? locate(want, line) : QStringLiteral("line %1").arg(line + 1);
    // A line missing on one side is told from a blank one; carriage returns are shown only
    // when they are all that differs.
    const bool endings =
        QByteArray(want.value(line)).replace('\r', "") == QByteArray(got.value(line)).replace('\r', "");
    const auto shown = [endings](const QList<QByteArray> &lines, qsizetype i) {
        if (i >= lines.size())
            return QStringLiteral("(end of file)");
        QString text = QString::fromUtf8(lines[i]);
        text = endings ? text.replace(QLatin1Char('\r'), QLatin1String("\\r")) : text.remove(QLatin1Char('\r'));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    return QStringLiteral("%1, %2:\n  expected: %3\n  produced: %4\n(%5=1 writes the file again)")
        .arg(path, where, shown(want, line), shown(got, line), QLatin1String(rewriteVariable));
}

} // namespace GoldenFile
