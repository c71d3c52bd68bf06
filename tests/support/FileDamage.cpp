/*
 * Damages a SQLite breeding file from outside the program: one function fills a leaf page in the
 * middle of a table's b-tree, the other inserts a row while the index's schema entry is removed
 * and then puts that entry back, so the index misses the row. Each step runs on a fresh connection
 * that onConnection opens and closes, so each step sees the schema as the previous one left it on
 * disk.
 */
#include "support/FileDamage.h"

#include "core/common/Sql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

namespace FileDamage {

namespace {

// Runs work on a connection of its own to path, closed afterwards (so that SQLite reads its
// schema again at the next opening).
template <class Work> void onConnection(const QString &path, Work &&work)
{
    const QString name = QStringLiteral("file-damage");
    {
        // The connection lives only in this block, because removeDatabase below needs every
        // QSqlDatabase handle to it gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void overwriteALeafOf(const QString &path, const QString &table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    onConnection(path, [&](const QSqlDatabase &db) {
        pageSize = Sql::scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
        const QList<qint64> leaves = Sql::rows<qint64>(
            Sql::run(db,
                     QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"),
                     {table}),
            [](const Sql::Row &row) { return row.key(0); });
        // More than four leaves keeps the chosen one away from both ends: with 9 leaves, leaves[4]
        // is taken.
        QVERIFY(leaves.size() > 4);
        page = leaves[leaves.size() / 2];
    });
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 7 of 4096-byte pages starts at byte 24576.
    QVERIFY(f.seek((page - 1) * pageSize));
    QCOMPARE(f.write(QByteArray(int(pageSize), '\x5A')), pageSize);
}

void leaveARowOutOfIndex(const QString &path, const QString &index, const QString &insert)
{
    QVariantList entry;
    onConnection(path, [&](const QSqlDatabase &db) {
        QSqlQuery read =
            Sql::run(db, QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master WHERE name = ?"),
                     {index});
        QVERIFY(read.next());
        for (int c = 0; c < 5; ++c)
            entry << read.value(c);
        // With the index's row gone from sqlite_master, the next connection knows no index, so the
        // insert leaves the index's pages untouched.
        Sql::run(db, QStringLiteral("PRAGMA writable_schema = ON"));
        Sql::run(db, QStringLiteral("DELETE FROM sqlite_master WHERE name = ?"), {index});
    });
    onConnection(path, [&](const QSqlDatabase &db) { Sql::run(db, insert); });
    onConnection(path, [&](const QSqlDatabase &db) {
        Sql::run(db, QStringLiteral("PRAGMA writable_schema = ON"));
        Sql::run(
            db,
            QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?, ?, ?, ?, ?)"),
            entry);
    });
    onConnection(path, [&](const QSqlDatabase &db) {
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        QVERIFY(Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString().contains(index));
    });
}

} // namespace FileDamage
