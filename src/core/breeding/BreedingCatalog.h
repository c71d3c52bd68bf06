#pragma once

#include "core/common/Checked.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the folder of breeding files offers: the types (distinct, trimmed, sorted) and
// the breeds of every type mixed (distinct, in listing order).
struct BreedingCatalog
{
    QStringList types;
    QStringList breeds;

    // Breeding files and the Access files of breedings a breeder brings ("<type>__<breed>.mdb",
    // converted when chosen). A work file (a compaction's, an import's) is not a breeding.
    static BreedingCatalog list(const QString &folder);
    // A compaction's or an import's work file, named so that no breeding can have its name.
    static bool isWorkFile(const QString &fileName);

    // The type and breed a file name lists as (type trimmed), or nullopt when it lists nothing.
    struct Name
    {
        QString type;
        QString breed;
        bool isAccess = false; // an Access file (".mdb", any case) to convert
        bool operator==(const Name &) const = default;
    };
    static std::optional<Name> nameOf(const QString &fileName);
    // The catalogue of these breedings, in this order (types sorted).
    static BreedingCatalog of(const QList<Name> &names);
    // The Access file in folder that lists as this type and breed, or empty when none does.
    static QString accessFileOf(const QString &folder, const QString &type, const QString &breed);
};

// Whether the name can serve in a file name; otherwise the French reason.
Verdict checkFileName(const QString &name);
// Whether a breeding of this type and breed can have its files; otherwise the French reason
// (an unsafe name, a name that would not be read back as typed from the file name, a breed
// named like a chart preference file, names too long). Names come trimmed. A name that would
// make a compaction's work file holds "..", and is refused as unsafe.
Verdict checkBreedingName(const QString &type, const QString &breed);
