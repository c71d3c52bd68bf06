#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// Copies of a breeding file kept in "Sauvegardes/<Type>__<Breed>/<yyyy-MM-dd_HHmmss>.sqlite" of
// the program folder: made before a compaction, before a schema upgrade and at the first
// opening of the day; the newest ones are kept, the older removed. A copy is written under a
// work name ("<name>.sqlite.tmp") and takes its name only once checked, so that a copy cut short
// (the program killed, the disk full) never passes for one.
namespace Backups {

inline constexpr int DefaultKeep = 10;

struct Entry
{
    QString path;
    QDateTime madeAt;
    int records = 0;         // rows of Identites
    QString problem;         // why the copy cannot be used; empty when it is sound
    int rank = 1;            // a second copy made in the same second is "<time>_2.sqlite"
    bool toTheSecond = true; // older versions named copies to the minute
    bool sound() const { return problem.isEmpty(); }
};

// <program folder>/Sauvegardes/<type>__<breed>
QString folder(const QString &type, const QString &breed);
// How many copies to keep: setting Nidarel / Sauvegardes / Nombre, 10 when unset or not a
// whole number from 1 to 999.
int keepCount(const SettingsStore &settings);

// Writes a consistent, checked copy of the breeding file into the folder, named after now,
// then removes the oldest copies beyond keep (only whole copies are counted). Returns the copy's
// path; raises NidarelError (nothing left behind) when the copy cannot be made.
QString make(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep);
// The same with a copy of the breeding already written and checked in full (the compacted copy
// about to replace it): its bytes are copied as they are, without a second pass through SQLite.
QString keepCheckedCopy(const QString &checkedCopy, const QString &folder, const QDateTime &now, int keep);
// True when the folder holds a whole copy made on that day.
bool madeOn(const QString &folder, const QDate &day);
// What copies cut short leave in the folder: work files, journals, and copies an older version
// was writing under their own name. Removed at the start, while no copy is being made.
void removeLeftovers(const QString &folder);
// The copies of the folder, newest first, each opened read-only to count its records and
// run SQLite's quick check; a copy that fails says why in problem.
QList<Entry> list(const QString &folder);
// How each copy is named to the user, in the same order: "13/12/2026 à 13:19", with the seconds
// where two copies would read the same, and the rank where even those are equal (or unknown).
QStringList labels(const QList<Entry> &entries);
// Puts the copy in the place of the breeding file, which must be closed: the copy is checked
// in full (a damaged one raises NidarelError and changes nothing), the file it replaces is
// kept as one more copy, then the copy takes its place in one rename.
void restore(const QString &backupPath, const QString &breedingPath, const QString &folder, const QDateTime &now,
             int keep);

} // namespace Backups
