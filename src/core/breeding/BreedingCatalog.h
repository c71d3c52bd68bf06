#pragma once

#include <QString>
#include <QStringList>

// What the folder of breeding files offers: the types (distinct, trimmed, sorted) and
// the breeds of every type mixed (distinct, in listing order).
struct BreedingCatalog
{
    QStringList types;
    QStringList breeds;

    static BreedingCatalog list(const QString &folder);
};

// Empty when the name can serve in a file name; otherwise the French reason.
QString unsafeNameMessage(const QString &name);
// Empty when a breeding of this type and breed can have its files; otherwise the French
// reason (an unsafe name, a breed named like a chart preference file, names too long).
QString breedingNameMessage(const QString &type, const QString &breed);
