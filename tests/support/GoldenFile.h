#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// A file of the source tree that what a test produces must match to the byte, so that a change
// of it is made on purpose: with the test's rewrite variable set (e.g. NIDAREL_REWRITE_CSV=1),
// what was produced is written as the file instead, to be read in the difference before
// committing it.
namespace GoldenFile {

// Says where a line (0 for the first) stands in the expected file, e.g. "line 3".
using Locate = std::function<QString(const QList<QByteArray> &expectedLines, qsizetype line)>;

// Empty when produced is the file's content; otherwise what is wrong: the file missing, or the
// first line where they part, with both versions of it.
QString compare(const QString &path, const QByteArray &produced, const char *rewriteVariable,
                const Locate &locate = {});

} // namespace GoldenFile

// Fails the running Qt test with what compare() found wrong, if anything.
#define GOLDEN_VERIFY(comparison)                                                                                      \
    do {                                                                                                               \
        const QString goldenProblem = (comparison);                                                                    \
        QVERIFY2(goldenProblem.isEmpty(), qPrintable(goldenProblem));                                                  \
    } while (false)
