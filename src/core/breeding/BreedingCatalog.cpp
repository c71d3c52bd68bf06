#include "breeding/BreedingCatalog.h"

#include "breeding/BreedingDatabase.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

BreedingCatalog BreedingCatalog::list(const QString &folder)
{
    BreedingCatalog catalog;
    const QString extension = QLatin1String(BreedingDatabase::Extension);
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        // "X__Y.SQLITE" is listed too, with the breed "Y.SQLITE": the extension is taken off only
        // in its own case, as the file would be named from the breed.
        if (!file.endsWith(extension, Qt::CaseInsensitive))
            continue;
        const qsizetype split = file.indexOf(QStringLiteral("__"));
        if (split < 0)
            continue;
        const QString type = file.left(split).trimmed();
        QString breed = file.mid(split + 2);
        if (breed.endsWith(extension, Qt::CaseSensitive))
            breed.chop(extension.size());
        if (!type.isEmpty() && !catalog.types.contains(type))
            catalog.types << type;
        if (!breed.isEmpty() && !catalog.breeds.contains(breed.trimmed()) && !catalog.breeds.contains(breed))
            catalog.breeds << breed;
    }
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(catalog.types.begin(), catalog.types.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return catalog;
}

QString unsafeNameMessage(const QString &name)
{
    bool onlyDotsAndBlanks = true;
    bool control = false;
    for (const QChar c : name) {
        if (c != u'.' && c != u' ')
            onlyDotsAndBlanks = false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            control = true;
    }
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")) || control ||
        onlyDotsAndBlanks)
        return QStringLiteral("Le nom \"%1\" ne peut pas servir de nom de fichier : il ne doit contenir ni \"/\", "
                              "ni \"\\\", ni \"..\", ni caractère de contrôle, et pas seulement des points ou des "
                              "blancs. Veuillez choisir un autre nom.")
            .arg(name);
    return QString();
}

QString breedingNameMessage(const QString &type, const QString &breed)
{
    for (const QString &name : {type, breed}) {
        const QString problem = unsafeNameMessage(name);
        if (!problem.isEmpty())
            return problem;
    }
    // The breed's chart preferences live in "<breed>_Graph": a breed of that name would take them.
    if (breed.endsWith(QStringLiteral("_Graph")))
        return QStringLiteral("Le nom de race \"%1\" ne peut pas finir par \"_Graph\" : ce nom est réservé aux "
                              "préférences des graphiques. Veuillez choisir un autre nom.")
            .arg(breed);
    // The longest file names made from the two: the compaction work file and a set-aside
    // chart preference file. Most file systems allow 255 bytes.
    constexpr qsizetype MaxFileName = 255;
    const qsizetype longest = std::max(
        (type + QStringLiteral("__") + breed + QStringLiteral("backup") + QLatin1String(BreedingDatabase::Extension))
            .toUtf8()
            .size(),
        (breed + QStringLiteral("_Graph.endommage99")).toUtf8().size());
    if (longest > MaxFileName)
        return QStringLiteral("Le nom de l'élevage et celui de la race sont trop longs pour servir de nom de fichier : "
                              "raccourcissez-les (au plus 200 lettres à eux deux environ).");
    return QString();
}
