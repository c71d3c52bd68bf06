/*
 * Turns the file names of a breeding folder into the types and breeds offered to the user, and
 * checks the names a user types before they become file names. list reads the folder, passes each
 * name through nameOf, drops work files and hands the rest to of, which removes duplicates and
 * sorts the types in French order; accessFileOf searches the same listing for one Access file.
 * checkFileName and checkBreedingName guard the other direction: a type and breed joined into a
 * file name must split back through nameOf into the same two names and fit the file system's
 * limit.
 */
#include "core/breeding/BreedingCatalog.h"

#include "core/breeding/BreedingDatabase.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

std::optional<BreedingCatalog::Name> BreedingCatalog::nameOf(const QString &fileName)
{
    // "X__Y.SQLITE" is listed too, with the breed "Y.SQLITE": the extension is taken off only
    // in its own case, as the file would be named from the breed. An Access file comes from
    // elsewhere, where ".MDB" is as common as ".mdb".
    const QString extension = QLatin1String(BreedingDatabase::Extension);
    const QString access = QStringLiteral(".mdb");
    const bool isAccess = fileName.endsWith(access, Qt::CaseInsensitive);
    if (!isAccess && !fileName.endsWith(extension, Qt::CaseInsensitive))
        return std::nullopt;
    // Only the first "__" splits. "A__B__C" plus the extension gives type "A" and breed "B__C". A
    // name without "__" lists as nothing.
    const qsizetype split = fileName.indexOf(QStringLiteral("__"));
    if (split < 0)
        return std::nullopt;
    // The type is trimmed here, but the breed is kept as it stands, so that of and accessFileOf
    // can compare both its trimmed and its raw form.
    Name name{fileName.left(split).trimmed(), fileName.mid(split + 2), isAccess};
    // For an Access file the ending was already matched in any case, so it is chopped without a
    // second test: "A__B.MDB" gives breed "B".
    if (isAccess)
        name.breed.chop(access.size());
    else if (name.breed.endsWith(extension, Qt::CaseSensitive))
        name.breed.chop(extension.size());
    return name;
}

QString BreedingCatalog::accessFileOf(const QString &folder, const QString &type, const QString &breed)
{
    const QDir dir(folder);
    // Hidden files are listed too, sorted by name, so when several Access files list as the same
    // type and breed, the first in name order is returned.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        const std::optional<Name> name = nameOf(file);
        // The breed is compared trimmed; the type was already trimmed by nameOf.
        if (name && name->isAccess && !isWorkFile(file) && name->type == type && name->breed.trimmed() == breed)
            return dir.filePath(file);
    }
    return QString();
}

BreedingCatalog BreedingCatalog::list(const QString &folder)
{
    QList<Name> names;
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        const std::optional<Name> name = nameOf(file);
        if (name && !isWorkFile(file))
            names << *name;
    }
    return of(names);
}

BreedingCatalog BreedingCatalog::of(const QList<Name> &names)
{
    BreedingCatalog catalog;
    for (const Name &name : names) {
        // Types are kept once each, in first-seen order, and empty types are skipped; the sort
        // below then orders them.
        if (!name.type.isEmpty() && !catalog.types.contains(name.type))
            catalog.types << name.type;
        // A breed is skipped when its trimmed form or the name itself is already listed, so " B"
        // after "B" is dropped. Breeds are kept untrimmed and are never sorted.
        if (!name.breed.isEmpty() && !catalog.breeds.contains(name.breed.trimmed()) &&
            !catalog.breeds.contains(name.breed))
            catalog.breeds << name.breed;
    }
    // The comparison is French and ignores case. stable_sort keeps listing order for types that
    // compare equal, such as two that differ only in case.
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(catalog.types.begin(), catalog.types.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return catalog;
}

bool BreedingCatalog::isWorkFile(const QString &fileName)
{
    // Each work-file function is called with an empty base, and its result is used as the ending
    // to match.
    for (const QString &work : {BreedingDatabase::compactionWorkFile(QString()), BreedingDatabase::importWorkFile(QString())})
        if (fileName.endsWith(work))
            return true;
    return false;
}

Verdict checkFileName(const QString &name)
{
    // An empty name never enters the loop, so onlyDotsAndBlanks stays true and the name is
    // refused.
    bool onlyDotsAndBlanks = true;
    bool control = false;
    for (const QChar c : name) {
        if (c != u'.' && c != u' ')
            onlyDotsAndBlanks = false;
        // Control characters are the codes below 0x20 and DEL.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            control = true;
    }
    // Both slash kinds and ".." are refused so that the name stays a single path component on any
    // platform.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")) || control ||
        onlyDotsAndBlanks)
        return Verdict::refused(
            QStringLiteral("Le nom \"%1\" ne peut pas servir de nom de fichier : il ne doit contenir ni \"/\", "
                           "ni \"\\\", ni \"..\", ni caractère de contrôle, et pas seulement des points ou des "
                           "blancs. Veuillez choisir un autre nom.")
                .arg(name));
    return Accepted{};
}

Verdict checkBreedingName(const QString &type, const QString &breed)
{
    // Both names pass the file-name check first; the first refusal is returned as it is.
    for (const QString &name : {type, breed}) {
        const Verdict safe = checkFileName(name);
        if (!safe)
            return safe;
    }
    // The file name joins the two with "__" and is split again at its first "__" when listed:
    // only names that come back as typed are taken.
    if (type.contains(QStringLiteral("__")) || type.endsWith(u'_'))
        return Verdict::refused(
            QStringLiteral("Le nom d'élevage \"%1\" ne peut pas contenir \"__\" ni finir par \"_\" : il ne serait "
                           "pas relu tel quel. Veuillez choisir un autre nom.")
                .arg(type));
    if (breed.startsWith(u'_'))
        return Verdict::refused(
            QStringLiteral("Le nom de race \"%1\" ne peut pas commencer par \"_\" : il ne serait pas relu tel "
                           "quel. Veuillez choisir un autre nom.")
                .arg(breed));
    // The test ignores case, like the extension filter in nameOf, so "B.SQLITE" is refused as
    // well.
    if (breed.endsWith(QLatin1String(BreedingDatabase::Extension), Qt::CaseInsensitive))
        return Verdict::refused(
            QStringLiteral("Le nom de race \"%1\" ne peut pas finir par \"%2\" : c'est l'extension des fichiers "
                           "d'élevage. Veuillez choisir un autre nom.")
                .arg(breed, QLatin1String(BreedingDatabase::Extension)));
    // The breed's chart preferences live in "<breed>_Graph": a breed of that name would take them.
    if (breed.endsWith(QStringLiteral("_Graph")))
        return Verdict::refused(
            QStringLiteral("Le nom de race \"%1\" ne peut pas finir par \"_Graph\" : ce nom est réservé aux "
                           "préférences des graphiques. Veuillez choisir un autre nom.")
                .arg(breed));
    // The longest file names made from the two: the compaction work file and a set-aside
    // chart preference file. Most file systems allow 255 bytes.
    constexpr qsizetype MaxFileName = 255;
    // Both lengths are counted in UTF-8 bytes, so an accented letter counts as two bytes against
    // the 255 limit.
    const qsizetype longest =
        std::max(BreedingDatabase::compactionWorkFile(type + QStringLiteral("__") + breed).toUtf8().size(),
                 (breed + QStringLiteral("_Graph.endommage99")).toUtf8().size());
    if (longest > MaxFileName)
        return Verdict::refused(
            QStringLiteral("Le nom de l'élevage et celui de la race sont trop longs pour servir de nom de fichier : "
                           "raccourcissez-les (au plus 200 lettres à eux deux environ)."));
    return Accepted{};
}
