/*
 * Runs poppler's pdftotext and pdftoppm as child processes to get text and a rendered first page.
 * It reads the raw PDF bytes with regular expressions to get the page count and the first page's
 * size.
 */
#include "support/PdfReading.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Failing to start, running past 30 seconds, crashing or exiting nonzero all give false.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}
} // namespace

QString pdfText(const QString &pdfPath)
{
    QByteArray text;
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")},
             &text))
        return {};
    return QString::fromUtf8(text);
}

QImage pdfPageImage(const QString &pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile writes only the first page, to prefix.png with no page number. The temporary
    // directory is removed when the function returns, after the image is loaded.
    if (!run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                          QString::number(dpi), pdfPath, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

namespace {
QString pdfBytes(const QString &pdfPath)
{
    QFile pdf(pdfPath);
    // Latin-1 keeps one character per byte, so the patterns match the file's raw bytes.
    return pdf.open(QIODevice::ReadOnly) ? QString::fromLatin1(pdf.readAll()) : QString();
}
} // namespace

int pdfPageCount(const QString &pdfPath)
{
    // [^s] skips /Type /Pages, the nodes of the page tree, so only page objects are counted.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(pdfBytes(pdfPath).count(pageObject));
}

QSizeF pdfPageSize(const QString &pdfPath)
{
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(pdfBytes(pdfPath));
    return box.hasMatch() ? QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()) : QSizeF();
}
