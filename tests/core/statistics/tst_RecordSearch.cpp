/*
 * Tests RecordSearch and SavedSearchStore on a small breeding that init rebuilds before every test
 * function and cleanup drops after it. Each data row sets a few SearchCriteria fields and lists
 * the rings that rings() must return, and find() must return the same records in the same order.
 * Values with apostrophes, wildcard characters and numbers with a leading zero check that criteria
 * match whole values literally. A last test fills 45,000 records in one transaction and times
 * three searches over them.
 */
#include "core/common/Sql.h"
#include "core/statistics/RecordSearch.h"
#include "core/statistics/SavedSearchStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QElapsedTimer>
#include <QSignalSpy>

#include <QtTest>

using Flag = SearchCriteria::Flag;

// Searches on a small breeding whose records differ by one field at a time.
class tst_RecordSearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> f;

    // Writes one Identites column of one record; the value is bound as a parameter, only the
    // column name is spliced into the text.
    void set(qint64 ref, const QString &column, const QVariant &value)
    {
        // Column names come from this test only.
        Sql::run(f->db(), QStringLiteral("UPDATE Identites SET %1 = ? WHERE refFiche = ?").arg(column), {value, ref});
    }
    // n is the 1-based Car column, so criteria values[0] matches Car1 and values[12] matches
    // Car13.
    void setValue(qint64 ref, int n, const QString &value)
    {
        Sql::run(f->db(), QStringLiteral("UPDATE Liaisons SET Car%1 = ? WHERE refFicheLiaison = ?").arg(n),
                 {value, ref});
    }

private slots:
    // QtTest runs init before each test function, so each test starts from these same five
    // records.
    void init()
    {
        f = std::make_unique<BreedingFixture>();
        const qint64 a = f->record("9", 2023, "Male");
        set(a, "variete", "Bleu d'Anvers");
        set(a, "jourNaissance", 7);
        set(a, "moisNaissance", 5);
        // Record 9 and record 10 share Car1 "Fort"; only record 9 has Car13.
        setValue(a, 1, "Fort");
        setValue(a, 13, "L'œil rouge");
        const qint64 b = f->record("10", 2023, "Femelle");
        set(b, "variete", "Bleu d'Anvers");
        set(b, "vivant", 0);
        set(b, "vente", 1);
        setValue(b, 1, "Fort");
        // A sex of "?" is stored as that text, unlike FR-4 below, which has none.
        const qint64 c = f->record("FR'3", 2024, "?");
        set(c, "souche", "L'Aigle");
        set(c, "consomation", 1);
        f->record("FR-4", 2024); // no sex
        // A record without its Liaisons row still matches identity criteria.
        Sql::run(f->db(), "INSERT INTO Identites (numeroBague, anneeNaissance, sexe) VALUES ('FR-5', 2024, 'Male')");
    }
    // Dropping the fixture after each test keeps one test's writes out of the next.
    void cleanup() { f.reset(); }

    void criteriaFindTheirRecords_data()
    {
        QTest::addColumn<SearchCriteria>("criteria");
        QTest::addColumn<QStringList>("rings");
        SearchCriteria c;
        // No criteria give every record, in the order added.
        QTest::newRow("none: every record") << c << QStringList{"9", "10", "FR'3", "FR-4", "FR-5"};
        c = {};
        c.sexe = "?";
        // FR-4, which has no sex, is not matched by "?".
        QTest::newRow("sex ? is the text ?, not no sex") << c << QStringList{"FR'3"};
        c = {};
        c.sexe = "Male";
        c.vivant = Flag::Yes;
        // FR-5 matches though it has no Liaisons row; record 10 is left out as dead.
        QTest::newRow("alive males") << c << QStringList{"9", "FR-5"};
        c = {};
        c.vivant = Flag::No;
        QTest::newRow("dead") << c << QStringList{"10"};
        c = {};
        c.vente = Flag::Yes;
        QTest::newRow("sold") << c << QStringList{"10"};
        c = {};
        c.consomation = Flag::No;
        // Every record but FR'3, including those never given the flag.
        QTest::newRow("not eaten") << c << QStringList{"9", "10", "FR-4", "FR-5"};
        c = {};
        c.variete = "Bleu d'Anvers";
        c.values[0] = "Fort";
        // values[0] is Car1, which records 9 and 10 share.
        QTest::newRow("variety with apostrophe and value") << c << QStringList{"9", "10"};
        c = {};
        c.values[12] = "L'œil rouge";
        QTest::newRow("value with apostrophe") << c << QStringList{"9"};
        c = {};
        c.souche = "L'Aigle";
        QTest::newRow("strain with apostrophe") << c << QStringList{"FR'3"};
        c = {};
        c.day = "07";
        c.month = "5";
        c.year = "2023";
        // "07" matches the stored 7, so the day is compared as a number.
        QTest::newRow("birth date, leading zero") << c << QStringList{"9"};
        c = {};
        c.variete = "Bleu";
        // Only the whole value matches; "Bleu" finds nothing.
        QTest::newRow("whole value only") << c << QStringList{};
        c = {};
        c.variete = "%";
        // A percent sign is matched literally, so it finds nothing.
        QTest::newRow("percent is no wildcard") << c << QStringList{};
    }

    void criteriaFindTheirRecords()
    {
        QFETCH(SearchCriteria, criteria);
        QFETCH(QStringList, rings);
        // rings and find must agree on both the records and their order.
        QCOMPARE(f->session().search().rings(criteria), rings);
        QStringList found;
        for (const FoundRecord &r : f->session().search().find(criteria))
            found << r.record.numeroBague;
        QCOMPARE(found, rings);
    }

    void aRingNarrowsToOneRecordWithItsValues()
    {
        SearchCriteria c;
        c.values[0] = "Fort";
        // Passing a ring narrows the search to that ring; the result carries identity fields and
        // the Liaisons values.
        const QList<FoundRecord> found = f->session().search().find(c, "9");
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].record.variete, QStringLiteral("Bleu d'Anvers"));
        QCOMPARE(found[0].record.jourNaissance, std::optional<int>(7));
        QCOMPARE(found[0].values.values[12], QStringLiteral("L'œil rouge"));
        // FR'3 exists but lacks Car1 "Fort", so the criteria still exclude it.
        QVERIFY(f->session().search().find(c, "FR'3").isEmpty());
    }

    void savedSearchesKeepNamesAndTextsExactly()
    {
        SavedSearchStore store = f->session().savedSearches();
        QSignalSpy changed(&f->session().events, &BreedingEvents::searchesChanged);
        SearchCriteria c;
        c.variete = "Bleu d'Anvers";
        const qint64 first = store.add("Les bleus d'Anvers", "Pour l'expo\nde mai", c.text());
        // A second search under the same name is accepted.
        store.add("Les bleus d'Anvers", "double", SearchCriteria().text());
        store.add("Autre", "", SearchCriteria().text());
        // Each add emits searchesChanged once.
        QCOMPARE(changed.count(), 3);

        const std::optional<SavedSearch> found = store.byName("Les bleus d'Anvers");
        QVERIFY(found.has_value());
        // With two searches of one name, byName returns the first added.
        QCOMPARE(found->refRequete, first);
        QCOMPARE(found->commentaire, QStringLiteral("Pour l'expo\nde mai"));
        QCOMPARE(found->sourceRequete, c.text());
        QCOMPARE(store.all().size(), 3);
        // The name must match whole.
        QVERIFY(!store.byName("Les bleus").has_value());

        store.remove(first);
        // Once the first is removed, the duplicate name finds the second.
        QCOMPARE(store.byName("Les bleus d'Anvers")->commentaire, QStringLiteral("double"));
        QCOMPARE(store.all().size(), 2);
    }

    // 45,000 records with their values: a search with criteria over every record type.
    // Prints the time; fails only far over budget (100 ms) so a loaded machine is not flaky.
    void speedOnALargeBreeding()
    {
#ifdef NIDAREL_SANITIZED
        QSKIP("timings are judged in unsanitized builds");
#endif
        const QSqlDatabase db = f->db();
        // One transaction around the 90,000 inserts.
        Sql::begin(db);
        QSqlQuery identity(db), values(db);
        identity.prepare("INSERT INTO Identites (numeroBague, sexe, variete, souche, anneeNaissance, vivant) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
        values.prepare("INSERT INTO Liaisons (refFicheLiaison, Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, "
                       "Car10, Car11, Car12, Car13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int n = 0; n < 45000; ++n) {
            identity.addBindValue(QStringLiteral("B-%1").arg(n));
            identity.addBindValue(n % 2 ? "Male" : "Femelle");
            identity.addBindValue(QStringLiteral("Variété %1").arg(n % 20));
            identity.addBindValue(QStringLiteral("Souche %1").arg(n % 7));
            // Birth years run from 1990 to 2024, and one record in three (n divisible by 3) is
            // dead.
            identity.addBindValue(1990 + n % 35);
            identity.addBindValue(n % 3 ? 1 : 0);
            QVERIFY(identity.exec());
            // The Liaisons row is keyed by the Identites row just inserted.
            values.addBindValue(identity.lastInsertId());
            for (int i = 1; i <= 13; ++i)
                values.addBindValue(QStringLiteral("Valeur %1").arg((n + i) % 5));
            QVERIFY(values.exec());
        }
        Sql::commit(db);
        const RecordSearch search = f->session().search();
        SearchCriteria broad;
        broad.sexe = "Male";
        broad.vivant = Flag::Yes;
        // values[3] is Car4, "Valeur 2" when (n + 4) % 5 == 2, that is n % 5 == 3; with odd n for
        // males and n % 3 != 0 for alive, n = 13 is the first match.
        broad.values[3] = "Valeur 2";
        SearchCriteria narrow;
        // Matches when n % 20 == 3 and n % 7 == 2; n = 23 is the first.
        narrow.variete = "Variété 3";
        narrow.souche = "Souche 2";
        for (const SearchCriteria &c : {broad, narrow, SearchCriteria()}) {
            QElapsedTimer timer;
            timer.start();
            const QStringList rings = search.rings(c);
            const qint64 ms = timer.elapsed();
            qInfo("%lld records found in %lld ms", qint64(rings.size()), ms);
            QVERIFY(!rings.isEmpty());
            QVERIFY2(ms <= 100, qPrintable(QString::number(ms)));
        }
        QElapsedTimer timer;
        timer.start();
        // B-1003 is odd, 1003 % 3 = 1 so alive, and (1003 + 4) % 5 = 2 gives Car4 "Valeur 2", so
        // the broad criteria find exactly it.
        QCOMPARE(search.find(broad, "B-1003").size(), 1);
        qInfo("one result clicked in %lld ms", timer.elapsed());
    }
};

NIDAREL_TEST_MAIN(tst_RecordSearch)
#include "tst_RecordSearch.moc"
