// libFuzzer target for the breed's preference files: whatever bytes the two files hold, loading
// never crashes, a damaged file is set aside with its bytes kept, and no label then holds a
// control character.
#include "FuzzCheck.h"
#include "core/settings/PreferenceFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}
bool clean(const QString &label)
{
    for (const QChar c : label)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    check(dir.isValid());
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());

    // The first two bytes choose the split between the two files.
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = size >= 2 ? (data[0] | (data[1] << 8)) % (qsizetype(size) - 1) : 0;
    const QByteArray record = all.mid(2, cut);
    const QByteArray chart = all.mid(2 + cut);

    PreferenceFiles files(dir.path(), QStringLiteral("Cauchois"));
    writeFile(files.path(), record);
    writeFile(files.chartPath(), chart);
    const PreferenceFiles::LoadResult result = files.load();
    for (const QString &label : {result.labels.ringNumber, result.labels.laying, result.labels.strain,
                                 result.labels.hatching, result.labels.aviary})
        check(clean(label));
    check(bytesOf(files.path()).size() == PreferenceRecord::Size);
    check(bytesOf(files.chartPath()).size() == ChartRecord::Size);
    // A file set aside keeps its bytes.
    if (!result.repairNotice.isEmpty()) {
        const bool recordKept = bytesOf(files.path() + QStringLiteral(".endommage")) == record;
        const bool chartKept = bytesOf(files.chartPath() + QStringLiteral(".endommage")) == chart;
        check(recordKept || chartKept);
    } else {
        check(bytesOf(files.path()) == record && bytesOf(files.chartPath()) == chart);
    }
    // Every chart slot reads as a number.
    const ChartRecord slotsRead = files.readChart();
    for (int j = 1; j <= ChartRecord::SlotCount; ++j)
        check(slotsRead.slot(j) >= 0 && slotsRead.slot(j) <= 99);
    return 0;
}
