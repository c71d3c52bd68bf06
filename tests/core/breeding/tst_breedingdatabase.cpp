#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ParamsStore.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QtTest>

class tst_BreedingDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the shared template inside m_dir, set in initTestCase; m_dir lives as long as the
    // test object, so the template stays on disk for every test.
    QString m_template;

    // Reads the whole file for byte-for-byte comparisons; a file that cannot be opened yields an
    // empty array rather than an error.
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes content over the file, creating it if needed; if the open fails, QVERIFY records the
    // failure and returns from this helper only, not from the calling test.
    static void touch(const QString &path, const QByteArray &content = "x")
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    // QtTest runs this once before any test function, so the template exists before the first
    // createFromTemplate.
    void initTestCase()
    {
        m_template = m_dir.path() + QStringLiteral("/BaseModele.sqlite");
        BreedingDatabase::ensureTemplate(m_template);
        QVERIFY(QFile::exists(m_template));
    }

    // The 19 names are counted one by one in sqlite_master, each expected exactly once; the Params
    // check then expects the single default row: an 18-day delay with both reminders switched on.
    void templateHoldsEveryTableAndOneParamsRow()
    {
        BreedingDatabase db;
        db.open(m_template);
        const QStringList tables = {"Identites",
                                    "Liaisons",
                                    "Caracteristiques",
                                    "Couples",
                                    "DetailAccouplements",
                                    "EnfantsParents",
                                    "Volieres",
                                    "Pontes",
                                    "Params",
                                    "Soins",
                                    "SoinIndividuel",
                                    "SoinCollectif",
                                    "Souches",
                                    "Varietes",
                                    "Expositions",
                                    "Championats",
                                    "Prix",
                                    "ResultatExpositions",
                                    "Requetes"};
        // The table's name is the failure message, so a missing table is named in the test output.
        for (const QString &table : tables)
            QVERIFY2(Sql::scalar(db.db(), "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {table})
                             .toInt() == 1,
                     qPrintable(table));
        const auto params = ParamsStore(db.db()).load();
        QVERIFY(params.has_value());
        QCOMPARE(params->delay, 18);
        QVERIFY(params->remindHatching);
        QVERIFY(params->remindTreatment);
        QCOMPARE(Sql::scalar(db.db(), "SELECT count(*) FROM Params").toInt(), 1);
    }

    // Without AUTOINCREMENT SQLite would hand out max(rowid)+1. Here the inserts give a→1 and b→2,
    // then 2 is deleted, so that rule would reuse 2. The expected 3 shows the highest key ever
    // given is remembered.
    void keysAreNeverReused()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/A__B.sqlite";
        BreedingDatabase::createFromTemplate(m_template, path);
        BreedingDatabase db;
        db.open(path);
        Sql::run(db.db(), "INSERT INTO Identites (numeroBague) VALUES ('a')");
        Sql::run(db.db(), "INSERT INTO Identites (numeroBague) VALUES ('b')");
        Sql::run(db.db(), "DELETE FROM Identites WHERE refFiche = 2");
        const qint64 next =
            Sql::run(db.db(), "INSERT INTO Identites (numeroBague) VALUES ('c')").lastInsertId().toLongLong();
        QCOMPARE(next, 3);
        // Keys above 32767 are fine.
        Sql::run(db.db(), "INSERT INTO Couples (refCouple, refMale, refFemelle) VALUES (40000, 1, 3)");
        // 40000 lies beyond the signed 16-bit range, and reading it back as the key shows it is
        // stored and found without truncation.
        QCOMPARE(Sql::scalar(db.db(), "SELECT refMale FROM Couples WHERE refCouple = ?", {qint64(40000)}).toInt(), 1);
    }

    // A new breeding must equal the template in every byte, so the copy may not add, reorder or
    // rewrite anything.
    void newBreedingIsAByteCopyOfTheTemplate()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Pigeons__Cauchois.sqlite";
        BreedingDatabase::createFromTemplate(m_template, path);
        QCOMPARE(bytesOf(path), bytesOf(m_template));
        BreedingDatabase db;
        db.open(path);
        QVERIFY(db.isOpen());
        db.close();
        QVERIFY(!db.isOpen());
    }

    // The file is first confirmed at the current version 8. Then two columns and two search
    // indexes are removed and one bird is added, before the version is set to 1. The inner scope
    // destroys that first BreedingDatabase before the file is opened again.
    void versionOneFileIsUpgradedOnOpening()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Pigeons__Cauchois.sqlite";
        BreedingDatabase::createFromTemplate(m_template, path);
        {
            // A file as version 1 wrote it: without the search indexes.
            BreedingDatabase db;
            db.open(path);
            QCOMPARE(Sql::scalar(db.db(), "PRAGMA user_version").toInt(), 8);
            Sql::run(db.db(), "ALTER TABLE Soins DROP COLUMN delaiAttente");
            Sql::run(db.db(), "ALTER TABLE SoinIndividuel DROP COLUMN dateFin");
            Sql::run(db.db(), "DROP INDEX idxIdentitesVariete");
            Sql::run(db.db(), "DROP INDEX idxIdentitesSouche");
            Sql::run(db.db(), "INSERT INTO Identites (numeroBague, variete) VALUES ('FR-1', 'Bleu')");
            Sql::run(db.db(), "PRAGMA user_version = 1");
        }
        BreedingDatabase db;
        db.open(path);
        // Opening alone must bring the file to version 8, recreate both indexes and keep the
        // bird's variety.
        QCOMPARE(Sql::scalar(db.db(), "PRAGMA user_version").toInt(), 8);
        QCOMPARE(Sql::scalar(db.db(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                      "('idxIdentitesVariete', 'idxIdentitesSouche')")
                     .toInt(),
                 2);
        QCOMPARE(Sql::scalar(db.db(), "SELECT variete FROM Identites WHERE numeroBague = 'FR-1'").toString(),
                 QStringLiteral("Bleu"));
        // After this close the file is snapshotted and opened again; identical bytes show that
        // opening an up-to-date file writes nothing.
        db.close();
        // Opening again changes nothing.
        const QByteArray upgraded = bytesOf(path);
        db.open(path);
        db.close();
        QCOMPARE(bytesOf(path), upgraded);
    }

    // A version 2 file gets one catalogue care with no withdrawal period and two individual
    // treatments of it. TraitementFini 0 marks the running one; -1 is non-zero and marks the
    // finished one. Neither row has an end date.
    void versionTwoFileGetsWithdrawalPeriodsAfterItsBackup()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Lapins__Fauve.sqlite";
        BreedingDatabase::createFromTemplate(m_template, path);
        {
            // A file as version 2 wrote it: the care catalogue without withdrawal periods.
            BreedingDatabase db;
            db.open(path);
            Sql::run(db.db(), "ALTER TABLE Soins DROP COLUMN delaiAttente");
            Sql::run(db.db(), "ALTER TABLE SoinIndividuel DROP COLUMN dateFin");
            Sql::run(db.db(), "INSERT INTO Soins (nomSoin, nbjourRappel) VALUES ('Coccidiostatique', 'J7')");
            Sql::run(db.db(), "INSERT INTO SoinIndividuel (refSoin, refFiche, dateAdministration, periodicite, "
                              "TraitementFini) VALUES (1, 1, '2023-01-02', 'J7', 0), (1, 1, '2023-01-02', 'J7', -1)");
            Sql::run(db.db(), "PRAGMA user_version = 2");
        }
        // The third argument of open is called before the upgrade; here it counts its calls and
        // copies the file with copyChecked.
        const QString backup = dir.path() + "/avant.sqlite";
        // Taking the date before and after the opening gives a window that still holds the
        // upgrade's day if midnight passes during it.
        const QDate upgradeStarted = QDate::currentDate();
        int backups = 0;
        BreedingDatabase db;
        db.open(path, {}, [&] {
            ++backups;
            BreedingDatabase::copyChecked(path, backup);
        });
        const QDate upgradedBy = QDate::currentDate();
        QCOMPARE(backups, 1);
        QCOMPARE(Sql::scalar(db.db(), "PRAGMA user_version").toInt(), 8);
        // The withdrawal period of an existing care is left NULL rather than given a guessed
        // value.
        QVERIFY(Sql::scalar(db.db(), "SELECT delaiAttente FROM Soins WHERE nomSoin = 'Coccidiostatique'").isNull());
        // A treatment finished on a day not kept is taken as finished on the upgrade's day at the latest.
        QVERIFY(Sql::scalar(db.db(), "SELECT dateFin FROM SoinIndividuel WHERE TraitementFini = 0").isNull());
        const QDate finishedOn = QDate::fromString(
            Sql::scalar(db.db(), "SELECT dateFin FROM SoinIndividuel WHERE TraitementFini <> 0").toString(), Qt::ISODate);
        QVERIFY(finishedOn >= upgradeStarted && finishedOn <= upgradedBy);
        // This value is written after the upgrade, so that reopening can show the column is kept
        // and no second backup is taken.
        Sql::run(db.db(), "UPDATE Soins SET delaiAttente = 5");
        db.close();
        {
            // The copy is the file as it was before the upgrade.
            BreedingDatabase::checkCopy(backup);
            QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "old");
            old.setDatabaseName(backup);
            QVERIFY(old.open());
            QCOMPARE(Sql::scalar(old, "PRAGMA user_version").toInt(), 2);
            QCOMPARE(Sql::scalar(old, "SELECT count(*) FROM pragma_table_info('Soins') WHERE name = 'delaiAttente'")
                         .toInt(),
                     0);
            old.close();
        }
        // The connection name is removed only after the scope has destroyed the QSqlDatabase that
        // used it, as Qt requires.
        QSqlDatabase::removeDatabase("old");
        // Up to date: no backup asked again.
        db.open(path, {}, [&] { ++backups; });
        QCOMPARE(backups, 1);
        QCOMPARE(Sql::scalar(db.db(), "SELECT delaiAttente FROM Soins").toInt(), 5);
    }

    // A version 4 results table has points NOT NULL with a default of 0. Three results are
    // inserted and the third is deleted, so the sequence has reached 3 while only keys 1 and 2
    // remain.
    void versionFourFileTakesResultsWithoutPoints()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Pigeons__Cauchois.sqlite";
        BreedingDatabase::createFromTemplate(m_template, path);
        {
            // A file as version 4 wrote it: points required, the last result given deleted.
            BreedingDatabase db;
            db.open(path);
            Sql::run(db.db(), "DROP TABLE ResultatExpositions");
            Sql::run(db.db(), "CREATE TABLE ResultatExpositions (refResultat INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "refFiche INTEGER, refChampionatDe TEXT, refExpo TEXT, resultatExpo TEXT, "
                              "pointObtenu REAL NOT NULL DEFAULT 0, dateExpo TEXT, commentaires TEXT)");
            Sql::run(db.db(), "CREATE INDEX idxResultatsFiche ON ResultatExpositions (refFiche)");
            Sql::run(db.db(), "INSERT INTO ResultatExpositions (refFiche, resultatExpo, pointObtenu, dateExpo) "
                              "VALUES (1, '1er prix', 12.5, '2023-05-14'), (1, 'Mention', 0, '2023-06-01'), "
                              "(2, 'Bien', 3, '2023-07-01')");
            Sql::run(db.db(), "DELETE FROM ResultatExpositions WHERE refResultat = 3");
            Sql::run(db.db(), "PRAGMA user_version = 4");
        }
        BreedingDatabase db;
        db.open(path);
        QCOMPARE(Sql::scalar(db.db(), "PRAGMA user_version").toInt(), 8);
        // Keys and points survive the upgrade: 12.5 stays 12.5, and 0 stored as REAL concatenates
        // as "0.0".
        QCOMPARE(Sql::scalar(db.db(), "SELECT group_concat(refResultat || ':' || resultatExpo || ':' || pointObtenu, "
                                      "' ') FROM ResultatExpositions")
                     .toString(),
                 QStringLiteral("1:1er prix:12.5 2:Mention:0.0"));
        // Inserting without points shows the upgraded column has no default of 0 any more. Key 4,
        // not 3, shows the sequence was carried over.
        Sql::run(db.db(), "INSERT INTO ResultatExpositions (refFiche, resultatExpo) VALUES (1, 'Bien')");
        // No points stay none, and the deleted result's key is not given again.
        QCOMPARE(
            Sql::scalar(db.db(), "SELECT pointObtenu IS NULL FROM ResultatExpositions WHERE refResultat = 4").toInt(),
            1);
        // The LIKE prefix also catches any leftover working table named after ResultatExpositions.
        // The exact list therefore proves there are none, that idxResultatsFiche was kept, and
        // that idxResultatsDate was added.
        QCOMPARE(Sql::scalar(db.db(), "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE "
                                      "tbl_name LIKE 'ResultatExpositions%' ORDER BY name)")
                     .toString(),
                 QStringLiteral("ResultatExpositions idxResultatsDate idxResultatsFiche"));
    }

    // The screens' searches over the records read the birds they can find, not every bird of a
    // variety, a strain or a sex whatever its year: SQLite, with no statistics, takes the index
    // holding the most of the equalities, so that index must hold the bounding one.
    void recordSearchesAreBoundedByAnIndex_data()
    {
        // Each row supplies a WHERE clause to plan and the text that must appear in the Identites
        // line of the plan.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("bound"); // the column the index search must be constrained on
        QTest::newRow("year, variety and sex") << "anneeNaissance = 2020 AND variete = 'Bleu' AND sexe = 'Male'"
                                               << "anneeNaissance=?";
        QTest::newRow("year and strain") << "anneeNaissance = 2020 AND souche = 'Lignée'"
                                         << "anneeNaissance=?";
        QTest::newRow("year, variety and strain")
            << "anneeNaissance = 2020 AND variete = 'Bleu' AND souche = 'Lignée'" << "anneeNaissance=?";
        // COALESCE(vente, 0) = 0 cannot use an index on vente, so for living birds of one sex only
        // vivant can bound the search.
        QTest::newRow("living birds of one sex") << "sexe = 'Femelle' AND vivant = 1 AND COALESCE(vente, 0) = 0"
                                                 << "vivant=?";
    }

    // Runs EXPLAIN QUERY PLAN on the screens' query shape and requires Identites to be searched
    // through an index constrained on the row's bound column, not scanned.
    void recordSearchesAreBoundedByAnIndex()
    {
        QFETCH(QString, where);
        QFETCH(QString, bound);
        // All data rows share this file in m_dir; the first row creates it and the later rows
        // reuse it.
        const QString path = m_dir.path() + QStringLiteral("/Plans__Recherches.sqlite");
        if (!QFile::exists(path))
            BreedingDatabase::createFromTemplate(m_template, path);
        BreedingDatabase db;
        db.open(path);
        QSqlQuery plan = Sql::run(db.db(), QStringLiteral("EXPLAIN QUERY PLAN SELECT Identites.refFiche FROM "
                                                          "Identites LEFT JOIN Liaisons ON Identites.refFiche = "
                                                          "Liaisons.refFicheLiaison WHERE %1 ORDER BY Identites.refFiche")
                                                .arg(where));
        // Column 3 of EXPLAIN QUERY PLAN output is the detail text, such as "SEARCH Identites
        // USING INDEX ... (anneeNaissance=? AND ...)".
        QStringList details;
        while (plan.next())
            details << plan.value(3).toString();
        // Takes the first plan line naming Identites; value(0) gives an empty string when none
        // does, and that fails the startsWith check below.
        const QString identities = details.filter(QStringLiteral("Identites")).value(0);
        // On failure the whole plan is printed, joined with " / ", to show which index SQLite
        // picked.
        QVERIFY2(identities.startsWith(QStringLiteral("SEARCH Identites USING ")) && identities.contains(bound),
                 qPrintable(details.join(QStringLiteral(" / "))));
    }

    // ensureTemplate on an existing template at version 2, missing delaiAttente, must rewrite it
    // to the current schema.
    void outdatedTemplateIsWrittenAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/BaseModele.sqlite";
        BreedingDatabase::ensureTemplate(path);
        {
            BreedingDatabase db;
            db.open(path);
            Sql::run(db.db(), "ALTER TABLE Soins DROP COLUMN delaiAttente");
            Sql::run(db.db(), "PRAGMA user_version = 2");
        }
        BreedingDatabase::ensureTemplate(path);
        // A raw QSqlDatabase is used so that the version and the column found come from
        // ensureTemplate, not from an upgrade during BreedingDatabase::open.
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "template");
        check.setDatabaseName(path);
        QVERIFY(check.open());
        QCOMPARE(Sql::scalar(check, "PRAGMA user_version").toInt(), 8);
        QCOMPARE(
            Sql::scalar(check, "SELECT count(*) FROM pragma_table_info('Soins') WHERE name = 'delaiAttente'").toInt(),
            1);
        check.close();
        // The handle is released before removeDatabase, so no QSqlDatabase object still uses the
        // "template" connection when it is removed.
        check = QSqlDatabase();
        QSqlDatabase::removeDatabase("template");
    }

    // The template path inside a fresh temporary directory does not exist. The copy must throw a
    // NidarelError mentioning "modèle", and it must not leave a destination file behind.
    void missingTemplateCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Pigeons__Cauchois.sqlite";
        try {
            BreedingDatabase::createFromTemplate(dir.path() + "/BaseModele.sqlite", path);
            QFAIL("a missing template must fail");
        } catch (const NidarelError &e) {
            QVERIFY(e.description().contains("modèle"));
        }
        QVERIFY(!QFile::exists(path));
    }

    // 3000 'z' bytes are not a SQLite file. Opening must throw, leave the object closed and leave
    // the file's bytes untouched.
    void notADatabaseIsRefusedAndLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Pigeons__Cauchois.sqlite";
        touch(path, QByteArray(3000, 'z'));
        BreedingDatabase db;
        QVERIFY_THROWS_EXCEPTION(NidarelError, db.open(path));
        QVERIFY(!db.isOpen());
        QCOMPARE(bytesOf(path), QByteArray(3000, 'z'));

        // A SQLite file that is not a breeding either.
        const QString other = dir.path() + "/Autre__Base.sqlite";
        {
            // The scratch database is given the full schema and then copied with VACUUM INTO,
            // which gives a second, independent SQLite file to damage.
            BreedingDatabase::ensureTemplate(dir.path() + "/scratch.sqlite");
            BreedingDatabase scratch;
            scratch.open(dir.path() + "/scratch.sqlite");
            Sql::run(scratch.db(), "VACUUM INTO ?", {other});
        }
        {
            BreedingDatabase foreignDb;
            foreignDb.open(other);
            // The copy still opens while its schema is whole; once Liaisons is dropped, opening
            // must refuse it as a breeding.
            Sql::run(foreignDb.db(), "DROP TABLE Liaisons");
        }
        BreedingDatabase again;
        QVERIFY_THROWS_EXCEPTION(NidarelError, again.open(other));
    }

    // 500 records with 200-character memos are inserted in one transaction. Deleting all but keys
    // 1 to 10 leaves free pages that compaction can reclaim.
    void compactionKeepsTheDataAndRemovesTheWorkFile()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + "/Pigeons__Cauchois";
        BreedingDatabase::createFromTemplate(m_template, base + ".sqlite");
        {
            BreedingDatabase db;
            db.open(base + ".sqlite");
            Sql::transaction(db.db(), [&] {
                for (int i = 0; i < 500; ++i)
                    Sql::run(db.db(), "INSERT INTO Identites (numeroBague, MemoIdentites) VALUES (?, ?)",
                             {QString::number(i), QString(200, 'm')});
            });
            Sql::run(db.db(), "DELETE FROM Identites WHERE refFiche > 10");
        }
        const qint64 before = QFileInfo(base + ".sqlite").size();
        // compact takes the path without its extension. Afterwards only the .sqlite file may
        // remain in the directory, with no work file or other file beside it, and it must be
        // smaller and still hold the 10 records.
        BreedingDatabase::compact(base);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Pigeons__Cauchois.sqlite"});
        QVERIFY(QFileInfo(base + ".sqlite").size() < before);
        BreedingDatabase db;
        db.open(base + ".sqlite");
        QCOMPARE(Sql::scalar(db.db(), "SELECT count(*) FROM Identites").toInt(), 10);
    }

    // Three ways compaction can fail: a work file already present, a failure after the copy is
    // written, and a damaged database. In each case the database must keep its bytes.
    void compactionFailuresLeaveTheDatabaseIntact()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + "/Pigeons__Cauchois";
        BreedingDatabase::createFromTemplate(m_template, base + ".sqlite");
        {
            BreedingDatabase db;
            db.open(base + ".sqlite");
            Sql::run(db.db(), "INSERT INTO Identites (numeroBague) VALUES ('FR 2024 1')");
        }
        const QByteArray original = bytesOf(base + ".sqlite");

        // A work file left by an interrupted compaction.
        const QString work = BreedingDatabase::compactionWorkFile(base);
        // The work file name is the base followed by "..optimisation.sqlite".
        QCOMPARE(work, base + "..optimisation.sqlite");
        // A work file already in place makes compaction throw without overwriting it or touching
        // the database, so whatever the earlier run left is kept.
        touch(work, "leftover");
        QVERIFY_THROWS_EXCEPTION(NidarelError, BreedingDatabase::compact(base));
        QCOMPARE(bytesOf(base + ".sqlite"), original);
        QCOMPARE(bytesOf(work), QByteArray("leftover"));
        // The leftover is removed here, so the next case starts without a work file.
        QFile::remove(work);

        // A failure once the copy is made, just before it replaces the database.
        bool copyWasThere = false;
        // compact's second argument is called before the copy replaces the database. Throwing from
        // it must leave the original bytes in place and delete the work file; copyWasThere proves
        // the call came after the copy was written.
        QVERIFY_THROWS_EXCEPTION(NidarelError, BreedingDatabase::compact(base, [&](const QString &) {
                                     copyWasThere = QFile::exists(work);
                                     throw NidarelError("disque plein");
                                 }));
        QVERIFY(copyWasThere);
        QCOMPARE(bytesOf(base + ".sqlite"), original);
        QVERIFY(!QFile::exists(work));

        // The copy is written but the database turns out damaged: nothing is replaced.
        QByteArray damaged = original;
        // Every seventh byte from offset 4096 is overwritten while the first 4096 bytes, the file
        // header among them, are kept. The file still begins like a SQLite file, but later pages
        // are damaged.
        for (int i = 4096; i < damaged.size(); i += 7)
            damaged[i] = char(0x5A);
        touch(base + ".sqlite", damaged);
        // Compacting the damaged file must throw, write no replacement and leave no work file.
        QVERIFY_THROWS_EXCEPTION(NidarelError, BreedingDatabase::compact(base));
        QCOMPARE(bytesOf(base + ".sqlite"), damaged);
        QVERIFY(!QFile::exists(work));
    }

    // Each row lists file names to create and the types and breeds the catalogue must report. The
    // name is split at the first "__", so "A__B__C.sqlite" gives type A and breed "B__C". Names
    // without "__", work files and non-.sqlite files such as ".txt" are not listed. A leading
    // blank is trimmed and repeats are merged, while "pigeons" stays apart from "Pigeons" because
    // case is kept.
    void catalogListsTypesAndBreeds_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("breeds");
        QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
        QTest::newRow("three files") << QStringList{"Pigeons__Cauchois.sqlite", "Pigeons__Mondain.sqlite",
                                                    "Lapins__Geant.sqlite"}
                                     << QStringList{"Lapins", "Pigeons"} << QStringList{"Geant", "Cauchois", "Mondain"};
        QTest::newRow("breed with separator")
            << QStringList{"A__B__C.sqlite"} << QStringList{"A"} << QStringList{"B__C"};
        // "X__Y.SQLITE" is listed with ".SQLITE" kept in the breed, so together with
        // "X__Y.SQLITE.sqlite" it yields a single breed "Y.SQLITE".
        QTest::newRow("extension is case-sensitive")
            << QStringList{"X__Y.SQLITE", "X__Y.SQLITE.sqlite"} << QStringList{"X"} << QStringList{"Y.SQLITE"};
        QTest::newRow("upper-case extension listed, kept in the breed")
            << QStringList{"X__Y.SQLITE"} << QStringList{"X"} << QStringList{"Y.SQLITE"};
        QTest::newRow("no separator, backups and other files")
            << QStringList{"Pigeons__Cauchoisbackup.txt", "vieux.sqlite", "BaseModele.sqlite",
                           "Pigeons__Cauchois.sqlite"}
            << QStringList{"Pigeons"} << QStringList{"Cauchois"};
        QTest::newRow("interrupted compaction's work file")
            << QStringList{"Pigeons__Cauchois.sqlite", "Pigeons__Cauchois..optimisation.sqlite"}
            << QStringList{"Pigeons"} << QStringList{"Cauchois"};
        QTest::newRow("work file alone") << QStringList{"Pigeons__Mondain..optimisation.sqlite"} << QStringList()
                                         << QStringList();
        QTest::newRow("a breed named ...backup beside the breed")
            << QStringList{"Pigeons__Cauchois.sqlite", "Pigeons__Cauchoisbackup.sqlite"} << QStringList{"Pigeons"}
            << QStringList{"Cauchois", "Cauchoisbackup"};
        QTest::newRow("a breed named ...backup alone")
            << QStringList{"Pigeons__Rexbackup.sqlite"} << QStringList{"Pigeons"} << QStringList{"Rexbackup"};
        QTest::newRow("types trimmed and distinct")
            << QStringList{" Pigeons__Cauchois.sqlite", "Pigeons__Cauchois.sqlite", "pigeons__Mondain.sqlite"}
            << QStringList{"Pigeons", "pigeons"} << QStringList{"Cauchois", "Mondain"};
    }
    // Every file holds the single byte "x", so nothing here is a real database; the catalogue
    // lists these names by file name alone.
    void catalogListsTypesAndBreeds()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, types);
        QFETCH(QStringList, breeds);
        QTemporaryDir dir;
        for (const QString &f : files)
            touch(dir.path() + "/" + f);
        const BreedingCatalog catalog = BreedingCatalog::list(dir.path());
        QCOMPARE(catalog.types, types);
        QCOMPARE(catalog.breeds, breeds);
    }

    // A folder where the breeding file should be is told as such, not as a missing file.
    void aFolderNamedLikeABreedingIsTold()
    {
        const QString path = m_dir.path() + QStringLiteral("/Pigeons__Dossier.sqlite");
        QVERIFY(QDir().mkpath(path));
        BreedingDatabase db;
        try {
            db.open(path);
            QFAIL("a folder opened as a breeding");
        } catch (const NidarelError &error) {
            QVERIFY2(error.description().contains(QStringLiteral("est un dossier")), qPrintable(error.description()));
        }
    }

    // checkFileName allows accents, blanks and apostrophes. It refuses path separators, a leading
    // "..", names made only of dots and blanks, and control characters such as a tab.
    void unsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Cauchois" << true;
        QTest::newRow("accents, blanks, apostrophe") << " Pigeon d'ornement é" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << "..x" << false;
        QTest::newRow("dots only") << "." << false;
        QTest::newRow("blanks and dots") << " . " << false;
        QTest::newRow("control") << QStringLiteral("a\tb") << false;
    }
    void unsafeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(checkFileName(name).ok(), safe);
    }

    // The refusal column holds a word that the refusal reason must contain.
    void breedingNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QString>("refusal"); // a word of the reason, empty when accepted
        QTest::newRow("plain") << "Pigeons"
                               << "Cauchois"
                               << "";
        QTest::newRow("unsafe type") << "a/b"
                                     << "Cauchois"
                                     << "nom de fichier";
        QTest::newRow("unsafe breed") << "Pigeons"
                                      << ".."
                                      << "nom de fichier";
        QTest::newRow("chart file name") << "Pigeons"
                                         << "Cauchois_Graph"
                                         << "_Graph";
        QTest::newRow("graph elsewhere") << "Pigeons"
                                         << "Graph_Cauchois"
                                         << "";
        QTest::newRow("240 letters") << "Pigeons" << QString(240, u'a') << "trop longs";
        // 130 "é" are refused while the 224-character "longest accepted" row passes, so the length
        // limit does not count characters alone.
        QTest::newRow("130 accented letters") << "Pigeons" << QString(130, u'é') << "trop longs";
        QTest::newRow("longest accepted") << "P" << QString(223, u'a') << "";
        // Names split again at the first "__" of the file name must come back as typed.
        QTest::newRow("type ending in _") << "A_" << "B" << "\"_\"";
        QTest::newRow("type with __") << "A__X" << "B" << "\"__\"";
        QTest::newRow("type with single _") << "A_X" << "B" << "";
        QTest::newRow("breed starting with _") << "Pigeons" << "_B" << "commencer";
        QTest::newRow("breed with __ inside") << "Pigeons" << "B__C" << "";
        // A breed ending in .sqlite is refused whatever the case of the extension.
        QTest::newRow("breed ending in .sqlite") << "Pigeons" << "Cauchois.sqlite" << "extension";
        QTest::newRow("breed ending in .SQLite") << "Pigeons" << "Cauchois.SQLite" << "extension";
        // A compaction's work file is named so that no breeding can have its name.
        QTest::newRow("breed named like a work file") << "Pigeons"
                                                      << "Cauchois..optimisation"
                                                      << "nom de fichier";
        QTest::newRow("breed ending in backup") << "Pigeons"
                                                << "Cauchoisbackup"
                                                << "";
        // Only the exact "..optimisation" form belongs to work files; a single dot before
        // "optimisation" is a valid breed.
        QTest::newRow("breed ending in optimisation") << "Pigeons"
                                                      << "Cauchois.optimisation"
                                                      << "";
    }
    // For each name, refused names must give a reason containing the expected word and accepted
    // names an empty reason. An accepted name must also round-trip through fileName and nameOf.
    void breedingNames()
    {
        QFETCH(QString, type);
        QFETCH(QString, breed);
        QFETCH(QString, refusal);
        const QString message = checkBreedingName(type, breed).reason();
        if (refusal.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.contains(refusal), qPrintable(message));
        // An accepted name is listed back exactly as typed.
        if (refusal.isEmpty()) {
            const auto listed = BreedingCatalog::nameOf(BreedingDatabase::fileName(type, breed));
            QVERIFY(listed.has_value());
            QCOMPARE(listed->type, type);
            QCOMPARE(listed->breed, breed);
        }
        // An accepted name makes files the system can create, and is never a compaction's work
        // file, whose own name is refused.
        if (refusal.isEmpty()) {
            QTemporaryDir dir;
            // The compaction work file for the accepted name is actually created, showing that the
            // file system takes even the longest accepted name with the work suffix.
            const QString work = BreedingDatabase::compactionWorkFile(dir.path() + "/" + type + "__" + breed);
            QFile f(work);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(!BreedingCatalog::isWorkFile(BreedingDatabase::fileName(type, breed)));
            QVERIFY(BreedingCatalog::isWorkFile(QFileInfo(work).fileName()));
            const auto workName = BreedingCatalog::nameOf(QFileInfo(work).fileName());
            QVERIFY(workName.has_value());
            // The work file's name splits into a type and breed of its own, and checkBreedingName
            // must not accept them, so no breeding can be named like a work file.
            QVERIFY(!checkBreedingName(workName->type, workName->breed));
        }
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_BreedingDatabase)
#include "tst_breedingdatabase.moc"
