/*
 * Tests that SqlDialect answers the same way on whatever engine opens a breeding fixture. One
 * check binds a whole list of keys as a single value inside an IN clause, and another reads
 * leading digits from text as an integer. Others cover Sql::insert returning the new row's key,
 * the schema version rolling back with its transaction, and the Quick and Full file checks. Each
 * test builds its own BreedingFixture, and SqlDialect::of picks the dialect from that fixture's
 * connection.
 */
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSqlDatabase>

#include <QtTest>

// What the stores ask of the engine, on a real breeding file: each answer must mean the same
// whatever the engine, since the stores build their statements on it.
class tst_SqlDialect : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover an empty list, one key, a key above the 32-bit range next to one no row has
    // (77), and two thousand keys, all passed through the single bound value.
    void keyListFindsExactlyItsKeys_data()
    {
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("none") << QList<qint64>{};
        QTest::newRow("one") << QList<qint64>{2};
        QTest::newRow("beyond 32 bits, and one absent") << QList<qint64>{5000000000LL, 3, 77};
        QList<qint64> many;
        for (qint64 k = 1; k <= 2000; ++k)
            many << k;
        QTest::newRow("two thousand") << many;
    }
    void keyListFindsExactlyItsKeys()
    {
        QFETCH(QList<qint64>, keys);
        BreedingFixture f;
        // The expected list below assumes these three records get keys 1, 2 and 3.
        for (const char *ring : {"A", "B", "C"})
            f.record(QLatin1String(ring));
        // A fourth row is inserted directly so that its key is exactly 5000000000, which needs 64
        // bits.
        Sql::run(f.db(), QStringLiteral("INSERT INTO Identites (refFiche, numeroBague) VALUES (?, 'D')"),
                 {5000000000LL});
        const SqlDialect &dialect = SqlDialect::of(f.db());
        // keyListSelect is pasted into the IN clause as text, and keyListValue(keys) is bound as
        // that clause's only parameter.
        const QList<qint64> found = Sql::rows<qint64>(
            Sql::run(f.db(),
                     QStringLiteral("SELECT refFiche FROM Identites WHERE refFiche IN (%1) ORDER BY refFiche")
                         .arg(dialect.keyListSelect()),
                     {dialect.keyListValue(keys)}),
            [](const Sql::Row &row) { return row.key(0); });
        // Keeps the table's four keys, in ascending order, that the row asked for. For
        // {5000000000, 3, 77} this gives {3, 5000000000}: 77 matches nothing, and the order comes
        // from ORDER BY, not from the input.
        QList<qint64> expected;
        for (qint64 key : {1LL, 2LL, 3LL, 5000000000LL})
            if (keys.contains(key))
                expected << key;
        QCOMPARE(found, expected);
    }

    // Digits are read only up to the first other character, and text with no leading digit reads
    // as 0.
    void integerOfReadsLeadingDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("year") << "2024" << qint64(2024);
        QTest::newRow("leading zero") << "0999" << qint64(999);
        QTest::newRow("digits then letters") << "12ab" << qint64(12);
        QTest::newRow("letters") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void integerOfReadsLeadingDigits()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        BreedingFixture f;
        // The year is bound as text, so the column holds strings such as "12ab" as they are.
        Sql::run(f.db(), QStringLiteral("INSERT INTO DetailAccouplements (Annee) VALUES (?)"), {text});
        // integerOf returns an expression, not a value; for "12ab" the query must give 12 and for
        // "" it must give 0.
        const QVariant read = Sql::scalar(
            f.db(), QStringLiteral("SELECT %1 FROM DetailAccouplements").arg(SqlDialect::of(f.db()).integerOf("Annee")));
        QCOMPARE(read.toLongLong(), number);
    }

    // The key given back is the row's own, and a freed key is not given again.
    void insertGivesTheNewRowsKey()
    {
        BreedingFixture f;
        const auto add = [&](const QString &name) {
            // Naming refSouche tells Sql::insert which column's new value to return as the key.
            return Sql::insert(f.db(), QStringLiteral("INSERT INTO Souches (nomSouche) VALUES (?)"), {name},
                               QStringLiteral("refSouche"));
        };
        const qint64 first = add(QStringLiteral("Janssen"));
        QCOMPARE(f.value(QStringLiteral("SELECT nomSouche FROM Souches WHERE refSouche = ?"), {first}).toString(),
                 QStringLiteral("Janssen"));
        // Emptying the table frees the first key; second > first then shows the engine does not
        // hand that key out again.
        Sql::run(f.db(), QStringLiteral("DELETE FROM Souches"));
        const qint64 second = add(QStringLiteral("Sion"));
        QVERIFY(second > first);
        QCOMPARE(f.value(QStringLiteral("SELECT nomSouche FROM Souches WHERE refSouche = ?"), {second}).toString(),
                 QStringLiteral("Sion"));
    }

    // An upgrade step writes the version in its transaction: a step that fails leaves the old one.
    void schemaVersionFollowsItsTransaction()
    {
        BreedingFixture f;
        const SqlDialect &dialect = SqlDialect::of(f.db());
        const int version = dialect.schemaVersion(f.db());
        QVERIFY(version > 0);
        // The whole transaction is expected to end in a NidarelError, because its last statement
        // fails.
        QVERIFY_THROWS_EXCEPTION(NidarelError, Sql::transaction(f.db(), [&] {
            dialect.setSchemaVersion(f.db(), version + 1);
            // Inside the transaction, the new version is already visible.
            QCOMPARE(dialect.schemaVersion(f.db()), version + 1);
            // The table does not exist, so this statement fails and the transaction rolls back.
            Sql::run(f.db(), QStringLiteral("SELECT * FROM TableAbsente"));
        }));
        // The rollback also undid setSchemaVersion, so the version read before the transaction is
        // back.
        QCOMPARE(dialect.schemaVersion(f.db()), version);
    }

    void soundFileHasNoProblemsAndItsTables()
    {
        BreedingFixture f;
        const SqlDialect &dialect = SqlDialect::of(f.db());
        // On a freshly built fixture file, neither the Quick check nor the Full check reports any
        // problem.
        QCOMPARE(dialect.problems(f.db(), SqlDialect::Check::Quick), QStringList());
        QCOMPARE(dialect.problems(f.db(), SqlDialect::Check::Full), QStringList());
        const QStringList tables = dialect.tables(f.db());
        for (const char *table : {"Identites", "Liaisons", "Couples", "DetailAccouplements", "Pontes", "Params",
                                  "Requetes"})
            QVERIFY2(tables.contains(QLatin1String(table)), table);
    }

    void engineWithoutDialectIsRefusedInFrench()
    {
        {
            // The connection is named "none" so that it can be removed by name once the block
            // ends.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QNIDARELAUCUN"), QStringLiteral("none"));
            try {
                SqlDialect::of(db);
                QFAIL("an engine without a dialect must be refused");
            } catch (const NidarelError &e) {
                // The error text names the driver that was refused.
                QCOMPARE(e.description(),
                         QStringLiteral("Nidarel ne sait pas travailler avec ce type de base de données "
                                        "(QNIDARELAUCUN)."));
            }
        }
        // Removed only outside the block, once the local QSqlDatabase copy is gone; Qt warns if a
        // connection is removed while a handle to it still exists.
        QSqlDatabase::removeDatabase(QStringLiteral("none"));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_SqlDialect)
#include "tst_SqlDialect.moc"
