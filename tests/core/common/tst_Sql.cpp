#include "common/NidarelError.h"
#include "common/Sql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

// Sql::rows and Sql::scalar on a damaged file: a read error must be raised, never taken for
// the end of the rows.
class tst_Sql : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    static constexpr int Rows = 400;
    static constexpr int PageSize = 4096;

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
            Sql::run(db, QStringLiteral("PRAGMA page_size = %1").arg(PageSize));
            Sql::run(db, QStringLiteral("CREATE TABLE t (n INTEGER, payload TEXT)"));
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
        QSqlDatabase::removeDatabase(QStringLiteral("write"));

        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / PageSize;
        QVERIFY(pages > 10);
        // Garbage over a page in the middle of the table's leaves.
        QVERIFY(file.seek((pages / 2) * PageSize));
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
            QVERIFY2(read > 0 && read < Rows, qPrintable(QString::number(read)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    }

    void scalarRaisesOnAReadError()
    {
        {
            QSqlDatabase db = open(m_path, QStringLiteral("scalar"));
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
                QVERIFY2(error.description().startsWith(QStringLiteral("Erreur de la base de données : ")),
                         qPrintable(error.description()));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("text"));
    }
};

QTEST_GUILESS_MAIN(tst_Sql)
#include "tst_Sql.moc"
