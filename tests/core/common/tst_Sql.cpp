/*
 * Tests how Sql handles SQLite errors. A file damaged on purpose must make Sql::rows and
 * Sql::scalar throw NidarelError instead of returning fewer rows. Real failures and raw error
 * codes must be described as one French sentence saying what to do, followed by a detail line with
 * the engine's words. initTestCase builds the damaged file once for the first three tests, and the
 * others make their own files in temporary directories. Each connection is opened under its own
 * name inside a block, so its handle is gone before QSqlDatabase::removeDatabase drops the name.
 */
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include "support/TestMain.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <QtTest>

// Sql::rows and Sql::scalar on a damaged file: a read error must be raised, never taken for
// the end of the rows.
class tst_Sql : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // 400 rows with 200-character payloads spread the table over well more than the ten pages
    // checked below.
    static constexpr int Rows = 400;
    static constexpr int PageSize = 4096;

    // Opens a named QSQLITE connection, and if that fails, stops the whole run with qFatal.
    static QSqlDatabase open(const QString &path, const QString &name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        return db;
    }

private slots:
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("damaged.sqlite"));
        {
            QSqlDatabase db = open(m_path, QStringLiteral("write"));
            // The page size is set while the file is still empty, so pages are PageSize bytes long
            // and the offsets computed below fall on page boundaries.
            Sql::run(db, QStringLiteral("PRAGMA page_size = %1").arg(PageSize));
            Sql::run(db, QStringLiteral("CREATE TABLE t (n INTEGER, payload TEXT)"));
            // All the inserts run in a single transaction.
            Sql::transaction(db, [&] {
                for (int n = 0; n < Rows; ++n)
                    Sql::run(db, QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                             {n, QString(200, QChar(u'a' + n % 26))});
            });
            // The whole table reads back before the damage.
            QCOMPARE(Sql::rows<int>(Sql::run(db, QStringLiteral("SELECT n FROM t")),
                                    [](const Sql::Row &row) { return row.number(0); })
                         .size(),
                     Rows);
            db.close();
        }
        // By now the block has closed the connection and destroyed its handle, as removeDatabase
        // expects.
        QSqlDatabase::removeDatabase(QStringLiteral("write"));

        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / PageSize;
        // With more than ten pages, the page at pages/2 is at least page 5, well away from the
        // first page, which holds the file header.
        QVERIFY(pages > 10);
        // Garbage over a page in the middle of the table's leaves.
        QVERIFY(file.seek((pages / 2) * PageSize));
        // One whole page is overwritten with a single repeated byte. The file still opens, but
        // reading that page fails.
        QCOMPARE(file.write(QByteArray(PageSize, char(0x5A))), qint64(PageSize));
    }

    void rowsRaiseInsteadOfStoppingEarly()
    {
        {
            QSqlDatabase db = open(m_path, QStringLiteral("rows"));
            // The statement starts fine; the damage is met while reading.
            QSqlQuery query = Sql::run(db, QStringLiteral("SELECT n FROM t"));
            int read = 0;
            QVERIFY_THROWS_EXCEPTION(NidarelError, Sql::rows<int>(query, [&](const Sql::Row &row) {
                                         ++read;
                                         return row.number(0);
                                     }));
            // A count between 1 and 399 shows that rows before the damaged page came back, and
            // that an error came instead of a short list.
            QVERIFY2(read > 0 && read < Rows, qPrintable(QString::number(read)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    }

    void scalarRaisesOnAReadError()
    {
        {
            QSqlDatabase db = open(m_path, QStringLiteral("scalar"));
            // Summing every payload has to read every page, so the query meets the damage.
            QVERIFY_THROWS_EXCEPTION(NidarelError,
                                     Sql::scalar(db, QStringLiteral("SELECT sum(length(payload)) FROM t")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("scalar"));
    }

    void theErrorIsDescribedInFrench()
    {
        {
            QSqlDatabase db = open(m_path, QStringLiteral("text"));
            try {
                Sql::scalar(db, QStringLiteral("SELECT count(*) FROM t WHERE payload <> ''"));
                QFAIL("no error raised");
            } catch (const NidarelError &error) {
                QVERIFY2(error.description().startsWith(QStringLiteral("Le fichier de l'élevage est endommagé")),
                         qPrintable(error.description()));
                // The engine's words come after a line break, on a line starting with Détail.
                QVERIFY2(error.description().contains(QStringLiteral("\nDétail : ")), qPrintable(error.description()));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("text"));
    }

    // Each failure a user can meet, raised for real by SQLite: a French sentence first, saying
    // what to do, and the engine's words only on the detail line.
    void failuresAUserCanMeet_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("missing table") << "missing table" << "Il manque une partie du fichier";
        QTest::newRow("read-only") << "read-only" << "Le fichier de l'élevage est protégé en écriture";
        QTest::newRow("busy") << "busy" << "Le fichier de l'élevage est occupé";
        QTest::newRow("not a database") << "not a database" << "Ce fichier n'est pas une base d'élevage";
        QTest::newRow("cannot open") << "cannot open" << "Le fichier de l'élevage ne peut pas être ouvert";
    }
    void failuresAUserCanMeet()
    {
        QFETCH(QString, situation);
        QFETCH(QString, sentence);
        // Each row gets its own file, so the busy and read-only states don't carry over to other
        // rows.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.sqlite"));
        QString description;
        {
            QSqlDatabase db = open(path, QStringLiteral("a"));
            Sql::run(db, QStringLiteral("CREATE TABLE t (n INTEGER)"));
            // A second connection to the same file, used by the busy case.
            QSqlDatabase other = open(path, QStringLiteral("b"));
            try {
                if (situation == QStringLiteral("missing table")) {
                    Sql::run(db, QStringLiteral("SELECT * FROM Souches"));
                } else if (situation == QStringLiteral("read-only")) {
                    // query_only makes the next write on db fail even though the file itself is
                    // writable.
                    Sql::run(db, QStringLiteral("PRAGMA query_only = 1"));
                    Sql::run(db, QStringLiteral("INSERT INTO t VALUES (1)"));
                } else if (situation == QStringLiteral("busy")) {
                    // With no busy timeout, other's insert fails at once while db holds the write
                    // lock taken by the first insert in its open transaction.
                    Sql::run(other, QStringLiteral("PRAGMA busy_timeout = 0"));
                    Sql::begin(db);
                    Sql::run(db, QStringLiteral("INSERT INTO t VALUES (1)"));
                    Sql::run(other, QStringLiteral("INSERT INTO t VALUES (2)"));
                } else if (situation == QStringLiteral("not a database")) {
                    QFile f(dir.filePath(QStringLiteral("noise.sqlite")));
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    // 8192 bytes of text with no SQLite header.
                    f.write(QByteArray(8192, 'x'));
                    f.close();
                    QSqlDatabase noise = open(f.fileName(), QStringLiteral("noise"));
                    Sql::scalar(noise, QStringLiteral("SELECT count(*) FROM sqlite_master"));
                } else {
                    QSqlDatabase missing = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("none"));
                    missing.setDatabaseName(dir.filePath(QStringLiteral("no/such/folder/x.sqlite")));
                    QVERIFY(!missing.open());
                    // Opening fails inside open() itself, so the error is described directly with
                    // Sql::describe for the files dialect.
                    throw NidarelError(Sql::describe(missing.lastError(), SqlDialect::files()));
                }
                QFAIL("no error raised");
            } catch (const NidarelError &error) {
                description = error.description();
            }
            // Rolling back ends the transaction that the busy case left open on db, before the
            // connection is closed.
            Sql::rollback(db);
            db.close();
            other.close();
        }
        // Every name a row may have added is removed, once all the connections have gone out of
        // scope.
        for (const char *name : {"a", "b", "noise", "none"})
            QSqlDatabase::removeDatabase(QLatin1String(name));
        QVERIFY2(description.startsWith(sentence), qPrintable(description));
        const QStringList lines = description.split(u'\n');
        // There must be exactly two lines: the French sentence and the detail.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("Détail : ")), qPrintable(description));
    }

    // A disk full or failing is met in tst_FullDisk for real; its codes are described here.
    void fullDiskAndInputOutputCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("full") << "13" << "Le disque est plein";
        // SQLite extended codes keep the primary code in the low byte. 10 | (4 << 8) is 1034,
        // whose low byte is 10, so describe has to go by the primary part.
        QTest::newRow("input/output, extended") << QString::number(10 | (4 << 8)) << "Le disque n'a pas pu lire";
        QTest::newRow("locked") << "6" << "Le fichier de l'élevage est occupé";
        QTest::newRow("corrupt") << "11" << "Le fichier de l'élevage est endommagé";
        // A code with no sentence of its own gets the general sentence that ends with how to
        // reopen the breeding.
        QTest::newRow("any other refusal")
            << "19"
            << "La base de données a refusé l'opération : rien n'a été enregistré. Recommencez ; si elle est "
               "refusée de nouveau, fermez l'élevage et rouvrez-le (menu Utilitaires, « Changer d'élevage »).";
    }
    void fullDiskAndInputOutputCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, sentence);
        const QString description =
            Sql::describe(QSqlError(QString(), QStringLiteral("engine words"), QSqlError::StatementError, code),
                          SqlDialect::files());
        QVERIFY2(description.startsWith(sentence), qPrintable(description));
        QVERIFY(description.endsWith(QStringLiteral("\nDétail : engine words")));
        // The French says what to do; the engine's words come alone on the last line.
        QCOMPARE(description.count(u'\n'), 1);
        // The first line must say what to do, using one of these verbs.
        QVERIFY2(description.section(u'\n', 0, 0)
                     .contains(QRegularExpression(QStringLiteral("(recommencez|rouvrez|Remplacez)"),
                                                  QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(description));
    }

    // Writes refused on a connection give the reason set for it; reads go on.
    void refusedWritesGiveTheirReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.sqlite"));
        {
            QSqlDatabase db = open(path, QStringLiteral("refused"));
            Sql::run(db, QStringLiteral("CREATE TABLE t (n INTEGER)"));
            Sql::run(db, QStringLiteral("INSERT INTO t VALUES (1)"));
            // refuseWrites sets the reason that writeRefusal returns and that any write on db
            // throws.
            Sql::refuseWrites(db, QStringLiteral("Rien ne s'écrit ici."));
            QCOMPARE(Sql::writeRefusal(db), QStringLiteral("Rien ne s'écrit ici."));
            try {
                Sql::transaction(db, [&] { Sql::run(db, QStringLiteral("UPDATE t SET n = 2")); });
                QFAIL("a write went through");
            } catch (const NidarelError &error) {
                QCOMPARE(error.description(), QStringLiteral("Rien ne s'écrit ici."));
            }
            // The refused update left 1 stored, and reads still work.
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT n FROM t")).toInt(), 1);
            // After allowWrites, a write outside a transaction goes through.
            Sql::allowWrites(db);
            Sql::run(db, QStringLiteral("UPDATE t SET n = 3"));
            QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT n FROM t")).toInt(), 3);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("refused"));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Sql)
#include "tst_Sql.moc"
