#include "core/breeding/Backups.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Backups {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
// Older versions named copies to the minute.
const QString kMinuteFormat = QStringLiteral("yyyy-MM-dd_HHmm");
// A copy being written; SQLite's journal of a file is its name followed by this.
const QString kWork = QStringLiteral(".tmp");
const QString kJournal = QStringLiteral("-journal");

struct Name
{
    QString file;
    QDateTime madeAt;
    int rank = 1; // a second copy in the same second is "<stamp>_2.sqlite"
    bool toTheSecond = true;
};

const QRegularExpression &copyPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{4})(\\d{2})?(?:_(\\d+))?\\.sqlite$"));
    return pattern;
}

// The copies of the folder, newest first; files of other names are not ours and stay.
QList<Name> names(const QString &folder)
{
    QList<Name> result;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = copyPattern().match(file);
        if (!match.hasMatch())
            continue;
        const bool toTheSecond = match.hasCaptured(2);
        const QDateTime madeAt = toTheSecond
                                     ? QDateTime::fromString(match.captured(1) + match.captured(2), kStampFormat)
                                     : QDateTime::fromString(match.captured(1), kMinuteFormat);
        if (!madeAt.isValid())
            continue;
        result << Name{file, madeAt, match.captured(3).isEmpty() ? 1 : match.captured(3).toInt(), toTheSecond};
    }
    std::sort(result.begin(), result.end(), [](const Name &a, const Name &b) {
        return a.madeAt != b.madeAt ? a.madeAt > b.madeAt : a.rank > b.rank;
    });
    return result;
}

// A copy SQLite was still writing when it was cut short: nothing written yet, its first page
// not yet written (SQLite writes it last), or its journal still beside it.
bool interrupted(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !file.read(16).startsWith(QByteArrayLiteral("SQLite format 3")) || QFileInfo::exists(path + kJournal);
}

// A whole file: not interrupted, and as long as its header says (the header's page count is
// trusted only when SQLite marked it valid).
bool whole(const QString &path)
{
    if (interrupted(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return false;
    const auto number = [&header](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
    const quint16 sizeField = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    const bool countValid = number(24) == number(92) && number(28) != 0;
    return !countValid || pageSize * number(28) <= file.size();
}

QString freeName(const QString &folder, const QDateTime &now)
{
    const QString stamp = now.toString(kStampFormat);
    QString path = folder + QLatin1Char('/') + stamp + QStringLiteral(".sqlite");
    for (int rank = 2; QFileInfo::exists(path) || QFileInfo::exists(path + kWork); ++rank)
        path = folder + QLatin1Char('/') + stamp + QStringLiteral("_%1.sqlite").arg(rank);
    return path;
}

// Only whole copies take one of the places kept; the copies older than the last one kept go,
// whole or not.
void prune(const QString &folder, int keep)
{
    int kept = 0;
    for (const Name &name : names(folder)) {
        const QString path = folder + QLatin1Char('/') + name.file;
        if (kept >= std::max(keep, 1))
            QFile::remove(path);
        else if (whole(path))
            ++kept;
    }
}

void replaceByRename(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    if (error)
        throw NidarelError(QStringLiteral("Impossible de remplacer %1 : %2")
                               .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(error.message())));
}

// Writes a copy under its work name through write(work), then gives it its name.
template <class Write> QString placeCopy(const QString &folder, const QDateTime &now, Write &&write)
{
    const QString path = freeName(folder, now);
    const QString work = path + kWork;
    try {
        write(work);
        replaceByRename(work, path);
    } catch (...) {
        QFile::remove(work);
        QFile::remove(work + kJournal);
        throw;
    }
    return path;
}

// The file a restoration replaces stays as one more copy (beyond the count kept, so that
// it does not push out the copy being restored). A file too damaged to be copied through
// SQLite is kept as it is: it will be listed as damaged.
void keepReplaced(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep)
{
    try {
        make(breedingPath, folder, now, keep + 1);
    } catch (const NidarelError &) {
        placeCopy(folder, now, [&](const QString &work) {
            if (!QFile::copy(breedingPath, work))
                throw NidarelError(QStringLiteral("Impossible de garder une copie de %1 avant de la remplacer.")
                                       .arg(QDir::toNativeSeparators(breedingPath)));
        });
    }
}

} // namespace

QString folder(const QString &type, const QString &breed)
{
    return ProgramFolder::path() + QStringLiteral("/Sauvegardes/") + type + QStringLiteral("__") + breed;
}

int keepCount(const SettingsStore &settings)
{
    bool ok = false;
    const int keep = settings
                         .read(QStringLiteral("Nidarel"), QStringLiteral("Sauvegardes"), QStringLiteral("Nombre"),
                               QString::number(DefaultKeep))
                         .trimmed()
                         .toInt(&ok);
    return ok && keep >= 1 && keep <= 999 ? keep : DefaultKeep;
}

namespace {
template <class Write> QString makeWith(const QString &folder, const QDateTime &now, int keep, Write &&write)
{
    if (!QDir().mkpath(folder))
        throw NidarelError(
            QStringLiteral("Impossible de créer le dossier de sauvegarde %1.").arg(QDir::toNativeSeparators(folder)));
    const QString path = placeCopy(folder, now, write);
    prune(folder, keep);
    return path;
}
} // namespace

QString make(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep)
{
    return makeWith(folder, now, keep,
                    [&](const QString &work) { BreedingDatabase::copyChecked(breedingPath, work); });
}

QString keepCheckedCopy(const QString &checkedCopy, const QString &folder, const QDateTime &now, int keep)
{
    return makeWith(folder, now, keep, [&](const QString &work) {
        if (!QFile::copy(checkedCopy, work))
            throw NidarelError(QStringLiteral("Impossible d'écrire la sauvegarde %1.").arg(QDir::toNativeSeparators(work)));
    });
}

bool madeOn(const QString &folder, const QDate &day)
{
    const QList<Name> all = names(folder);
    return std::any_of(all.begin(), all.end(), [&](const Name &n) {
        return n.madeAt.date() == day && whole(folder + QLatin1Char('/') + n.file);
    });
}

void removeLeftovers(const QString &folder)
{
    // Everything is judged before anything goes: a copy is judged with its journal beside it.
    QStringList leftovers;
    const QDir dir(folder);
    for (const QString &file : dir.entryList(QDir::Files)) {
        QString copy = file;
        if (copy.endsWith(kJournal))
            copy.chop(kJournal.size());
        if (copy.endsWith(kWork))
            copy.chop(kWork.size());
        if (copyPattern().match(copy).hasMatch() && (file != copy || interrupted(dir.filePath(file))))
            leftovers << dir.filePath(file);
    }
    for (const QString &path : std::as_const(leftovers))
        QFile::remove(path);
}

QList<Entry> list(const QString &folder)
{
    QList<Entry> result;
    for (const Name &name : names(folder)) {
        Entry entry{folder + QLatin1Char('/') + name.file, name.madeAt, 0, {}, name.rank, name.toTheSecond};
        try {
            ScopedConnection connection(entry.path, true);
            if (!SqlDialect::of(connection.db()).problems(connection.db(), SqlDialect::Check::Quick).isEmpty())
                throw NidarelError(QString());
            entry.records = Sql::scalar(connection.db(), QStringLiteral("SELECT count(*) FROM Identites")).toInt();
        } catch (const NidarelError &) {
            entry.problem = QStringLiteral("Sauvegarde endommagée");
        }
        result << entry;
    }
    return result;
}

QStringList labels(const QList<Entry> &entries)
{
    const auto minute = [](const Entry &e) { return e.madeAt.toString(QStringLiteral("dd/MM/yyyy à HH:mm")); };
    const auto second = [&](const Entry &e) {
        return e.toTheSecond ? e.madeAt.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss")) : minute(e);
    };
    QHash<QString, int> byMinute;
    QHash<QString, int> bySecond;
    for (const Entry &e : entries) {
        ++byMinute[minute(e)];
        ++bySecond[second(e)];
    }
    QStringList result;
    for (const Entry &e : entries) {
        if (byMinute.value(minute(e)) == 1)
            result << minute(e);
        else if (bySecond.value(second(e)) == 1)
            result << second(e);
        else
            result << second(e) + (e.rank > 1 ? QStringLiteral(" (%1)").arg(e.rank) : QString());
    }
    return result;
}

void restore(const QString &backupPath, const QString &breedingPath, const QString &folder, const QDateTime &now,
             int keep)
{
    try {
        BreedingDatabase::checkCopy(backupPath);
    } catch (const NidarelError &) {
        throw NidarelError(QStringLiteral("La sauvegarde %1 est endommagée : elle ne sera pas utilisée.")
                               .arg(QDir::toNativeSeparators(backupPath)));
    }
    // The copy is brought next to the breeding first, so that the last step is one rename.
    const QString work = breedingPath + QStringLiteral(".restauration");
    QFile::remove(work);
    QFile::remove(work + kJournal);
    try {
        BreedingDatabase::copyChecked(backupPath, work);
        if (QFileInfo::exists(breedingPath))
            keepReplaced(breedingPath, folder, now, keep);
        replaceByRename(work, breedingPath);
    } catch (...) {
        QFile::remove(work);
        QFile::remove(work + kJournal);
        throw;
    }
}

} // namespace Backups
