#pragma once
// The statements the screens run on a breeding file, and how SQLite plans them: every SQLite
// connection opened while capture is on (and the one given to start()) records the distinct
// statements it runs, under the name of the case being run; afterwards each is planned with
// EXPLAIN QUERY PLAN and the plan lines that read a whole big table, with no index, are kept.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace QueryPlans {

// The tables that grow with the seasons: reading one whole grows a screen's time with them.
extern const QStringList kBigTables;

// Starts recording on `open` (a QSQLITE connection) and on every SQLite connection opened from
// now on. Statements are recorded only while a case is named.
void start(const QSqlDatabase &open);
void setCase(const QString &name); // empty: nothing recorded
void stop();

// The distinct statements of each named case.
std::map<QString, std::set<QString>> statements();

// The plan lines of `statement` on `db` that scan a big table without an index ("SCAN Identites",
// "SCAN i" where i stands for Identites); a statement SQLite cannot prepare there gives none and
// sets *prepared to false.
QStringList fullScans(const QSqlDatabase &db, const QString &statement, bool *prepared = nullptr);

} // namespace QueryPlans
