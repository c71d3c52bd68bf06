#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class SettingsStore;

// Copies of a breeding file kept in "Sauvegardes/<Type>__<Breed>/<yyyy-MM-dd_HHmm>.sqlite" of
// the program folder: made before a compaction, before a schema upgrade and at the first
// opening of the day; the newest ones are kept, the older removed.
namespace Backups {

inline constexpr int DefaultKeep = 10;

struct Entry
{
    QString path;
    QDateTime madeAt;
    int records = 0;  // rows of Identites
    QString problem;  // why the copy cannot be used; empty when it is sound
    bool sound() const { return problem.isEmpty(); }
};

// <program folder>/Sauvegardes/<type>__<breed>
QString folder(const QString &type, const QString &breed);
// How many copies to keep: setting Nidarel / Sauvegardes / Nombre, 10 when unset or not a
// whole number from 1 to 999.
int keepCount(const SettingsStore &settings);

// Writes a consistent, checked copy of the breeding file into the folder, named after now,
// then removes the oldest copies beyond keep. Returns the copy's path; raises NidarelError
// (nothing left behind) when the copy cannot be made.
QString make(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep);
// True when the folder holds a copy made on that day.
bool madeOn(const QString &folder, const QDate &day);
// The copies of the folder, newest first, each opened read-only to count its records and
// run SQLite's quick check; a copy that fails says why in problem.
QList<Entry> list(const QString &folder);
// Puts the copy in the place of the breeding file, which must be closed: the copy is checked
// in full (a damaged one raises NidarelError and changes nothing), the file it replaces is
// kept as one more copy, then the copy takes its place in one rename.
void restore(const QString &backupPath, const QString &breedingPath, const QString &folder, const QDateTime &now,
             int keep);

} // namespace Backups
