// libFuzzer target for the import of an Access breeding: whatever bytes the .mdb holds, the
// import through the real reader process never brings the program down, answers a report or a
// refusal in French, leaves the .mdb as it was, and a refusal leaves nothing in MesElevages
// (neither the breeding file nor its work file).
#include "FuzzCheck.h"
#include "core/common/ProgramFolder.h"
#include "core/import/BreedingImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// The import runs an event loop while the reader works.
void application()
{
    static int argc = 1;
    static char name[] = "fuzz_Import";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// A refusal is the program's own French sentence, never the reader's or the engine's English
// alone (those may only follow as a detail line).
bool french(const QString &reason)
{
    static const QRegularExpression frenchWord(QStringLiteral("\\b(le|la|les|de|du|des|est|pas|ce)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression englishWord(QStringLiteral("\\b(the|failed|error|cannot|unable|invalid)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString sentence = reason.section(QLatin1Char('\n'), 0, 0);
    return sentence.contains(frenchWord) && !sentence.contains(englishWord);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    static QTemporaryDir dir;
    check(dir.isValid());
    static const bool homeSet = qputenv("NIDAREL_HOME", QDir(dir.path()).filePath(QStringLiteral("home")).toUtf8());
    check(homeSet);
    // The breeder's old folder, apart from the program folder.
    const QString old = QDir(dir.path()).filePath(QStringLiteral("ancien"));
    check(QDir().mkpath(old));
    const QString access = QDir(old).filePath(QStringLiteral("Pigeons__Cauchois.mdb"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    writeFile(access, input);
    const QString breedings = ProgramFolder::breedingsFolder();
    check(QDir(breedings).removeRecursively()); // the breeding the previous input made

    const Checked<BreedingImport::Job> job =
        BreedingImport::jobFor(access, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
    check(job.ok());
    BreedingImport import;
    import.reading().setReader(QStringLiteral(NIDAREL_IMPORT_READER));
    import.reading().setStallLimit(std::chrono::seconds(10));
    const Checked<ImportReport> report = import.run(job.value());

    const QStringList left = QDir(breedings).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (report) {
        check(left == QStringList{QFileInfo(job->breedingFile).fileName()});
        check(report->jetVersion == 3 || report->jetVersion == 4);
        check(report->text().startsWith(QStringLiteral("Importation d'un élevage Access\n")));
    } else {
        check(french(report.reason()));
        check(left.isEmpty());
    }
    check(bytesOf(access) == input);
    return 0;
}
