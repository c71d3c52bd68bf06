/*
 * Manages the copies of pictures attached to records inside one breed's photo folder. A chosen
 * file passes check, which tests its stored name and then reads it as an image, before import
 * copies it. After that only the stored name is kept, and pathOf and missingReason turn it back
 * into a full path or a French explanation. Every path built from a stored name goes through
 * isSafeName first, so a refused name yields an empty path.
 */
#include "core/records/PhotoLibrary.h"

#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace {
// The file name part of a path written with either separator.
QString fileNameOf(const QString &path)
{
    // Whichever separator comes last wins, e.g. "dir\sub/merle.jpg" gives "merle.jpg". With no
    // separator both searches give -1, cut + 1 is 0 and the whole text is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}
} // namespace

PhotoLibrary::PhotoLibrary(QString breed) : m_breed(std::move(breed)) {}

QString PhotoLibrary::folder() const
{
    return ProgramFolder::photoFolder(m_breed);
}

QString PhotoLibrary::storedName(const QString &chosenPath)
{
    const QString name = fileNameOf(chosenPath);
    // right(4) takes the last four characters whatever they are: "a.jpeg" gives "a.jpegjpeg", and
    // "ab" gives "abab".
    return name + name.right(4);
}

bool PhotoLibrary::isSafeName(const QString &storedName)
{
    // trimmed() makes an all-blank name count as empty. The ".." test refuses any name holding two
    // dots in a row.
    if (storedName.trimmed().isEmpty() || storedName.contains(u'/') || storedName.contains(u'\\') ||
        storedName.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : storedName)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString PhotoLibrary::pathOf(const QString &storedName) const
{
    // Callers must test for an empty result: an unsafe name never yields a path, not even the bare
    // folder.
    return isSafeName(storedName) ? folder() + QLatin1Char('/') + storedName : QString();
}

QString PhotoLibrary::missingReason(const QString &storedName) const
{
    const QFileInfo folderInfo(folder());
    // The folder is tested first, so a missing folder is reported as such rather than as a missing
    // photo.
    if (!folderInfo.isDir())
        return QStringLiteral("Le dossier des photos %1 est introuvable : il a été déplacé, renommé ou supprimé. "
                              "Remettez-le à sa place pour revoir les photos de vos fiches.")
            .arg(QDir::toNativeSeparators(folder()));
    const QString path = pathOf(storedName);
    // An unsafe stored name has an empty path and is reported like a missing file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QStringLiteral("La photo « %1 » est introuvable dans le dossier %2 : elle a été déplacée ou supprimée. "
                              "Chargez-la à nouveau pour cette fiche.")
            .arg(storedName, QDir::toNativeSeparators(folder()));
    return QString();
}

Verdict PhotoLibrary::check(const QString &chosenPath)
{
    const QString name = fileNameOf(chosenPath);
    // The name is tested in the form it will be written into the folder, while the message quotes
    // the chosen file name.
    if (!isSafeName(storedName(chosenPath)))
        return Verdict::refused(QStringLiteral("Le nom du fichier « %1 » ne convient pas pour une photo : renommez-le "
                                               "sans « .. » puis choisissez-le à nouveau.")
                                    .arg(name));
    QImageReader reader(chosenPath);
    // The format is taken from the bytes rather than the extension, so a renamed file that is not
    // an image is refused.
    reader.setDecideFormatFromContent(true);
    if (!QFileInfo(chosenPath).isFile() || !reader.canRead())
        return Verdict::refused(
            QStringLiteral("Le fichier « %1 » n'est pas une image : choisissez une photo (bmp, gif, jpg ou ico).")
                .arg(name));
    return Accepted{};
}

QString PhotoLibrary::import(const QString &chosenPath) const
{
    const Verdict verdict = check(chosenPath);
    // A refusal is thrown as RuleRefusal carrying the French reason.
    if (!verdict)
        throw RuleRefusal(verdict.reason());
    const QString name = storedName(chosenPath);
    if (!QDir().mkpath(folder()))
        throw NidarelError(
            QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(folder())));
    QFile source(chosenPath);
    if (!source.open(QIODevice::ReadOnly))
        throw NidarelError(
            QStringLiteral("Impossible de lire le fichier %1.").arg(QDir::toNativeSeparators(chosenPath)));
    const QByteArray bytes = source.readAll();
    const QString target = pathOf(name);
    // pathOf cannot be empty here because check accepted this name. QSaveFile replaces the target
    // only on commit, so a failed write leaves an earlier photo of that name in place.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        throw NidarelError(
            QStringLiteral("Impossible de copier la photo dans %1.").arg(QDir::toNativeSeparators(target)));
    return name;
}
