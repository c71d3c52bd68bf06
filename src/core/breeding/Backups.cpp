#include "breeding/Backups.h"

#include "breeding/BreedingDatabase.h"
#include "common/NidarelError.h"
#include "common/ProgramFolder.h"
#include "common/ScopedConnection.h"
#include "common/Sql.h"
#include "common/SqlDialect.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Backups {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmm");

struct Name
{
    QString file;
    QDateTime madeAt;
    int rank = 1; // a second copy in the same minute is "<stamp>_2.sqlite"
};

// The copies of the folder, newest first; files of other names are not ours and stay.
QList<Name> names(const QString &folder)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{4})(?:_(\\d+))?\\.sqlite$"));
    QList<Name> result;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = pattern.match(file);
        if (!match.hasMatch())
            continue;
        const QDateTime madeAt = QDateTime::fromString(match.captured(1), kStampFormat);
        if (!madeAt.isValid())
            continue;
        result << Name{file, madeAt, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()};
    }
    std::sort(result.begin(), result.end(), [](const Name &a, const Name &b) {
        return a.madeAt != b.madeAt ? a.madeAt > b.madeAt : a.rank > b.rank;
    });
    return result;
}

QString freeName(const QString &folder, const QDateTime &now)
{
    const QString stamp = now.toString(kStampFormat);
    QString path = folder + QLatin1Char('/') + stamp + QStringLiteral(".sqlite");
    for (int rank = 2; QFileInfo::exists(path); ++rank)
        path = folder + QLatin1Char('/') + stamp + QStringLiteral("_%1.sqlite").arg(rank);
    return path;
}

void prune(const QString &folder, int keep)
{
    const QList<Name> all = names(folder);
    for (qsizetype i = std::max(keep, 1); i < all.size(); ++i)
        QFile::remove(folder + QLatin1Char('/') + all[i].file);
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

// The file a restoration replaces stays as one more copy (beyond the count kept, so that
// it does not push out the copy being restored). A file too damaged to be copied through
// SQLite is kept as it is: it will be listed as damaged.
void keepReplaced(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep)
{
    try {
        make(breedingPath, folder, now, keep + 1);
    } catch (const NidarelError &) {
        if (!QFile::copy(breedingPath, freeName(folder, now)))
            throw NidarelError(QStringLiteral("Impossible de garder une copie de %1 avant de la remplacer.")
                                   .arg(QDir::toNativeSeparators(breedingPath)));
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

QString make(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep)
{
    if (!QDir().mkpath(folder))
        throw NidarelError(
            QStringLiteral("Impossible de créer le dossier de sauvegarde %1.").arg(QDir::toNativeSeparators(folder)));
    const QString path = freeName(folder, now);
    BreedingDatabase::copyChecked(breedingPath, path);
    prune(folder, keep);
    return path;
}

bool madeOn(const QString &folder, const QDate &day)
{
    const QList<Name> all = names(folder);
    return std::any_of(all.begin(), all.end(), [&](const Name &n) { return n.madeAt.date() == day; });
}

QList<Entry> list(const QString &folder)
{
    QList<Entry> result;
    for (const Name &name : names(folder)) {
        Entry entry{folder + QLatin1Char('/') + name.file, name.madeAt, 0, {}};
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
    try {
        BreedingDatabase::copyChecked(backupPath, work);
        if (QFileInfo::exists(breedingPath))
            keepReplaced(breedingPath, folder, now, keep);
        replaceByRename(work, breedingPath);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

} // namespace Backups
