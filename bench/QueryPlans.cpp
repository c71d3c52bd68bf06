/*
 * Records the SQL statements that SQLite connections run during named benchmark cases and finds
 * the plan lines that read a big table whole. start registers an auto-extension, so each SQLite
 * connection opened afterwards installs a statement trace; it also traces the connection given to
 * it directly. The trace callback files each distinct statement, with its whitespace simplified,
 * under the current case name. That shared state is guarded by one mutex because queries may come
 * from worker threads. fullScans later prepares EXPLAIN QUERY PLAN for a statement and keeps the
 * SCAN lines whose name stands for a big table.
 */
#include "QueryPlans.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace QueryPlans {

// These names are joined into the alternation of the alias pattern in bigTableNames, and also
// accepted by their own names in scan lines.
const QStringList kBigTables{QStringLiteral("Identites"),     QStringLiteral("Liaisons"),
                             QStringLiteral("Couples"),       QStringLiteral("DetailAccouplements"),
                             QStringLiteral("Pontes"),        QStringLiteral("EnfantsParents"),
                             QStringLiteral("SoinIndividuel"), QStringLiteral("ResultatExpositions")};

namespace {

// The mutex guards capturing, currentCase and captured.
QMutex mutex; // the screens may query from worker threads
bool capturing = false;
QString currentCase;
// The std::set removes repeats, so a statement run many times in a case is kept once.
std::map<QString, std::set<QString>> captured;

// The QSQLITE driver exposes its handle as a QVariant whose type name is "sqlite3*". An invalid
// connection, or a driver whose handle has any other type, gives nullptr.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// This is the sqlite3_trace_v2 callback. For SQLITE_TRACE_STMT events the last argument is the
// statement's text, and the return value must be zero.
int traced(unsigned type, void *, void *, void *text)
{
    const char *sql = static_cast<const char *>(text);
    // Statements run by triggers are reported as "-- TRIGGER name": their plan is the statement's.
    if (type != SQLITE_TRACE_STMT || !sql || (sql[0] == '-' && sql[1] == '-'))
        return 0;
    QMutexLocker lock(&mutex);
    // A statement is filed only while capture is on and a case is named. The simplified text makes
    // the same statement laid out differently count as one entry.
    if (capturing && !currentCase.isEmpty())
        captured[currentCase].insert(QString::fromUtf8(sql).simplified());
    return 0;
}

// Only statement events are asked for. A null handle, for example from a non-SQLite connection, is
// ignored.
void trace(sqlite3 *db)
{
    if (db)
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
}

// Called by SQLite for each connection it opens.
int onOpen(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    // Returning SQLITE_OK lets the connection's opening go on.
    trace(db);
    return SQLITE_OK;
}

// The big table each name of the statement stands for: the tables by their own names and by
// their aliases ("FROM Identites AS i", "JOIN Couples c").
QMap<QString, QString> bigTableNames(const QString &statement)
{
    QMap<QString, QString> names;
    // The pattern matches a big table's name followed by an optional AS and a word. For example,
    // "JOIN Couples c" maps c to Couples.
    static const QRegularExpression aliased(
        QStringLiteral("\\b(%1)\\s+(?:AS\\s+)?(\\w+)").arg(kBigTables.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    // Without this list, "FROM Identites WHERE" would make "where" an alias of Identites.
    static const QStringList keywords{
        QStringLiteral("where"), QStringLiteral("join"),  QStringLiteral("on"),     QStringLiteral("left"),
        QStringLiteral("inner"), QStringLiteral("cross"), QStringLiteral("order"),  QStringLiteral("group"),
        QStringLiteral("using"), QStringLiteral("set"),   QStringLiteral("values"), QStringLiteral("limit"),
        QStringLiteral("union"), QStringLiteral("natural"), QStringLiteral("indexed"), QStringLiteral("not"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("having"), QStringLiteral("window"),
        QStringLiteral("default"), QStringLiteral("select"), QStringLiteral("returning")};
    // Each table also stands for itself in lowercase, so a plain "SCAN Identites" is matched.
    for (const QString &table : kBigTables)
        names.insert(table.toLower(), table);
    for (auto match = aliased.globalMatch(statement); match.hasNext();) {
        const auto m = match.next();
        if (!keywords.contains(m.captured(2).toLower()))
            names.insert(m.captured(2).toLower(), m.captured(1));
    }
    return names;
}

} // namespace

void start(const QSqlDatabase &open)
{
    // The auto-extension reaches only connections opened after this call. The already open
    // connection is traced directly on the next line.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
    trace(handleOf(open));
    QMutexLocker lock(&mutex);
    capturing = true;
}

void setCase(const QString &name)
{
    QMutexLocker lock(&mutex);
    currentCase = name;
}

void stop()
{
    // Connections already traced keep their callback, but with capturing false nothing more is
    // filed.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(onOpen));
    QMutexLocker lock(&mutex);
    capturing = false;
    currentCase.clear();
}

std::map<QString, std::set<QString>> statements()
{
    QMutexLocker lock(&mutex);
    // Returns a copy taken under the lock, so the caller can read it while worker threads still
    // run.
    return captured;
}

QStringList fullScans(const QSqlDatabase &db, const QString &statement, bool *prepared)
{
    QStringList lines;
    sqlite3 *handle = handleOf(db);
    sqlite3_stmt *plan = nullptr;
    // Placeholders in the statement stay unbound. SQLite prepares the statement anyway, and the
    // plan does not need their values.
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + statement.toUtf8();
    const bool ok = handle && sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &plan, nullptr) == SQLITE_OK;
    if (prepared)
        *prepared = ok;
    if (!ok)
        return lines;
    // "SCAN name" alone, or "SCAN name AS alias" on older SQLite: no index, no covering index.
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)(?: AS (\\w+))?$"));
    const QMap<QString, QString> names = bigTableNames(statement);
    // Column 3 of each EXPLAIN QUERY PLAN row is its detail text. A line is kept when its first
    // name, lowercased, is a big table or an alias of one. For example, "SCAN i" after "FROM
    // Identites AS i" is kept, while "SCAN Volieres" is dropped.
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
        const auto m = scan.match(detail);
        if (m.hasMatch() && names.contains(m.captured(1).toLower()))
            lines << detail;
    }
    // Finalizing releases the prepared plan on every path that prepared one.
    sqlite3_finalize(plan);
    return lines;
}

} // namespace QueryPlans
