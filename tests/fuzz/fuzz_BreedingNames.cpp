// libFuzzer target for breeding names and the listing of breeding files: a type and a breed
// the rule accepts make a file name that is listed back as exactly that type and breed and is
// no compaction's work file, and no file name makes the listing crash.
#include "FuzzCheck.h"
#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)BreedingCatalog::nameOf(text);

    const qsizetype cut = text.indexOf(QChar(0x1F));
    const QString type = (cut < 0 ? text : text.left(cut)).trimmed();
    const QString breed = (cut < 0 ? QString() : text.mid(cut + 1)).trimmed();
    if (!checkBreedingName(type, breed))
        return 0;
    check(!type.isEmpty() && !breed.isEmpty());
    // As BreedingDatabase::fileName names it (that file opens databases, which this target leaves out).
    const QString file = type + QStringLiteral("__") + breed + QLatin1String(BreedingDatabase::Extension);
    const std::optional<BreedingCatalog::Name> listed = BreedingCatalog::nameOf(file);
    check(listed.has_value() && listed->type == type && listed->breed == breed);
    // No breeding can take the name of a compaction's work file.
    check(!BreedingCatalog::isWorkFile(file));
    return 0;
}
