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
        if (!file.endsWith(extension, Qt::CaseSensitive))
            continue;
        const qsizetype split = file.indexOf(QStringLiteral("__"));
        if (split < 0)
            continue;
        const QString type = file.left(split).trimmed();
        QString breed = file.mid(split + 2);
        breed.remove(extension, Qt::CaseSensitive);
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
