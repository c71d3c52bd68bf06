/*
 * Tests the Backups routines and the background BackupJob on a throwaway breeding that
 * BreedingFixture creates. Each test copies the fixture's database file into the breeding's backup
 * folder under a timestamp it passes in. It then checks the folder's file names, what
 * Backups::list and Backups::labels report, and what restore leaves behind. Because the timestamps
 * are given rather than read from the clock, the names and pruning are repeatable. Before a test
 * damages or replaces the fixture's file, it closes the session's database first. damage() and
 * FileDamage stand in for disk failure and index loss.
 */
#include "core/breeding/BackupJob.h"
#include "core/breeding/Backups.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/settings/SettingsStore.h"
#include "support/BreedingFixture.h"
#include "support/FileDamage.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>

#include <QtTest>

class tst_Backups : public QObject
{
    Q_OBJECT

    static QString breedingPath(const BreedingFixture &f) { return f.db().databaseName(); }
    // Adds count records with rings FR-0 up to FR-(count-1). The tests that later call damage()
    // use 200 or 300 records, because damage() checks that the file is larger than 8192 bytes.
    static void addRecords(BreedingFixture &f, int count)
    {
        for (int i = 0; i < count; ++i)
            f.record(QStringLiteral("FR-%1").arg(i));
    }
    static QString folderOf(const BreedingFixture &) { return Backups::folder("Pigeons", "Cauchois"); }
    static QStringList filesIn(const QString &folder)
    {
        // Only files ending in .sqlite are matched, so journals and .tmp work files are left out.
        // Sorting by name is chronological, because each name starts with its date and time.
        return QDir(folder).entryList({"*.sqlite"}, QDir::Files, QDir::Name);
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a missing file compares equal to an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes garbage over the middle of a file, as a failing disk would.
    static void damage(const QString &path)
    {
        QFile file(path);
        // QVERIFY inside a helper returns only from the helper. The failure is still recorded, and
        // the calling test carries on.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(size > 8192);
        // The first 4096 bytes stay intact and everything after them is overwritten. A 20000-byte
        // file gets 15904 bytes of 0x5a, and the size check ensures at least one whole page past
        // the first is hit.
        file.seek(4096);
        file.write(QByteArray(int(size - 4096), '\x5a'));
    }

private slots:
    void copiesAreNamedByTimeAndOnlyTheNewestAreKept()
    {
        BreedingFixture f;
        f.record("FR-1");
        const QString folder = folderOf(f);
        QCOMPARE(folder, f.env.home() + "/Sauvegardes/Pigeons__Cauchois");
        const QDateTime start(QDate(2024, 3, 1), QTime(8, 5));
        // Twelve daily copies at 08:05:00 with keep 10, so the two oldest are pruned and the third
        // day's copy becomes the oldest.
        for (int day = 0; day < 12; ++day)
            Backups::make(breedingPath(f), folder, start.addDays(day), 10);
        QStringList files = filesIn(folder);
        QCOMPARE(files.size(), 10);
        QCOMPARE(files.first(), "2024-03-03_080500.sqlite");
        QCOMPARE(files.last(), "2024-03-12_080500.sqlite");

        // Two copies in the same second both stay; the later one counts as the newer.
        const QString again = Backups::make(breedingPath(f), folder, start.addDays(11), 10);
        QCOMPARE(QFileInfo(again).fileName(), "2024-03-12_080500_2.sqlite");
        QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 10);
        // list orders entries newest first. The _2 copy is ranked above the copy with the plain
        // name from the same second.
        QCOMPARE(entries.first().path, again);
        QCOMPARE(entries.at(1).madeAt, start.addDays(11));
        QVERIFY(!QFile::exists(folder + "/2024-03-03_080500.sqlite"));

        // The seconds are kept; a copy named by an older version, to the minute, still counts.
        const QString seconds = Backups::make(breedingPath(f), folder, start.addDays(11).addSecs(37), 10);
        // This copy pushes the count to 11 again, so the fourth day's copy is removed and the
        // fifth day's copy is now the oldest.
        QCOMPARE(QFileInfo(seconds).fileName(), "2024-03-12_080537.sqlite");
        // Renaming the oldest copy to a name with minutes only, and no seconds, checks that list
        // still parses it, dates it at 08:05 and checks its contents.
        QVERIFY(QFile::rename(folder + "/2024-03-05_080500.sqlite", folder + "/2024-03-05_0805.sqlite"));
        entries = Backups::list(folder);
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries.first().madeAt, start.addDays(11).addSecs(37));
        QCOMPARE(entries.last().path, folder + "/2024-03-05_0805.sqlite");
        QCOMPARE(entries.last().madeAt, start.addDays(4));
        QVERIFY(entries.last().sound());

        // A file the folder holds that is not one of ours is neither listed nor removed.
        QFile other(folder + "/notes.sqlite");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // With keep 3, only three dated copies remain. The empty notes.sqlite makes the fourth
        // match of filesIn, because its name does not parse, so it is neither counted nor pruned.
        Backups::make(breedingPath(f), folder, start.addDays(20), 3);
        QCOMPARE(filesIn(folder).size(), 4);
        QVERIFY(QFile::exists(folder + "/notes.sqlite"));

        QVERIFY(Backups::madeOn(folder, QDate(2024, 3, 21)));
        // madeOn looks at dates in copy names. The last daily copy was start plus eleven days, so
        // no copy exists for the day after it.
        QVERIFY(!Backups::madeOn(folder, QDate(2024, 3, 13)));
    }

    void keepCountComesFromTheSettings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("keep");
        // Settings with no value, with zero, or with a value that is not a number all fall back to
        // keeping 10 copies.
        QTest::newRow("unset") << QString() << 10;
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("zero") << "0" << 10;
        QTest::newRow("not a number") << "dix" << 10;
    }
    void keepCountComesFromTheSettings()
    {
        QFETCH(QString, value);
        QFETCH(int, keep);
        TestEnvironment env;
        // A null value means nothing is written at all, which differs from writing an empty
        // string.
        if (!value.isNull())
            env.settings.write("Nidarel", "Sauvegardes", "Nombre", value);
        QCOMPARE(Backups::keepCount(env.settings), keep);
    }

    void listTellsRecordsAndDamage()
    {
        BreedingFixture f;
        addRecords(f, 200);
        const QString folder = folderOf(f);
        const QString sound = Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 10);
        const QString broken = Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), 10);
        // The second copy is damaged after it is made, so the folder holds one sound copy and one
        // damaged copy.
        damage(broken);

        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).path, broken);
        QVERIFY(!entries.at(0).sound());
        QCOMPARE(entries.at(0).problem, "Sauvegarde endommagée");
        QCOMPARE(entries.at(1).path, sound);
        QVERIFY(entries.at(1).sound());
        // records is read from a sound copy's contents, here the 200 added rows. The damaged copy
        // only reports its problem.
        QCOMPARE(entries.at(1).records, 200);

        // A damaged copy is never put in place.
        const QString path = breedingPath(f);
        // The breeding file's bytes are taken before the attempt, to prove that a refused restore
        // writes nothing.
        const QByteArray before = bytesOf(path);
        f.session().database.close();
        try {
            Backups::restore(broken, path, folder, QDateTime(QDate(2024, 3, 3), QTime(9, 0)), 10);
            QFAIL("a damaged copy must be refused");
        } catch (const NidarelError &e) {
            QVERIFY2(e.description().contains("endommagée"), qPrintable(e.description()));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Still two files: a refused restore also makes no safety copy of the file it would have
        // replaced.
        QCOMPARE(filesIn(folder).size(), 2);
    }

    void restoringPutsTheCopyInPlaceAndKeepsTheReplacedFile()
    {
        BreedingFixture f;
        f.record("FR-1");
        const QString folder = folderOf(f);
        const QString path = breedingPath(f);
        // Ten copies already, the one to restore the oldest: it must survive its own restoration.
        const QString chosen = Backups::make(path, folder, QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10);
        f.record("FR-2");
        for (int day = 2; day <= 10; ++day)
            Backups::make(path, folder, QDateTime(QDate(2024, 3, day), QTime(7, 0)), 10);
        f.record("FR-3");
        f.session().database.close();

        Backups::restore(chosen, path, folder, QDateTime(QDate(2024, 3, 15), QTime(12, 0)), 10);

        // No work file named after the breeding with a .restauration suffix is left beside it.
        QVERIFY(!QFile::exists(path + ".restauration"));
        f.session().database.open(path);
        // After the restore, only FR-1 is present, because that was the state when the chosen copy
        // was made.
        QCOMPARE(Sql::scalar(f.db(), "SELECT group_concat(numeroBague) FROM Identites").toString(), "FR-1");
        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 11);
        QCOMPARE(entries.first().madeAt, QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
        QCOMPARE(entries.first().records, 3);
        QCOMPARE(entries.last().path, chosen);
    }

    void aFileTooDamagedToCopyIsStillKeptBeforeBeingReplaced()
    {
        BreedingFixture f;
        addRecords(f, 200);
        const QString folder = folderOf(f);
        const QString path = breedingPath(f);
        const QString chosen = Backups::make(path, folder, QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10);
        f.session().database.close();
        // The breeding file itself is damaged before the restore, so the safety copy of it is
        // expected to be listed as unsound.
        damage(path);

        Backups::restore(chosen, path, folder, QDateTime(QDate(2024, 3, 15), QTime(12, 0)), 10);

        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 2);
        QVERIFY(!entries.first().sound());
        f.session().database.open(path);
        // The restored file holds all 200 records of the copy made before the damage.
        QCOMPARE(Sql::scalar(f.db(), "SELECT count(*) FROM Identites").toInt(), 200);
    }

    void dayCopyIsMadeAsideAndItsFailureToldBack()
    {
        BreedingFixture f;
        f.record("FR-1");
        const QString folder = folderOf(f);
        QStringList failures;
        const auto told = [&](const QString &problem) { failures << problem; };
        {
            BackupJob job;
            // wait blocks until the background copy ends, so the folder can be checked right
            // after.
            job.start(breedingPath(f), folder, QDateTime(QDate(2024, 3, 15), QTime(6, 0)), 10, told);
            job.wait();
            QVERIFY(!job.running());
            QCOMPARE(filesIn(folder), QStringList{"2024-03-15_060000.sqlite"});
            // The day has its copy: none is made again that day.
            job.start(breedingPath(f), folder, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 10, told);
            job.wait();
            QCOMPARE(filesIn(folder), QStringList{"2024-03-15_060000.sqlite"});

            job.start(f.env.home() + "/absent.sqlite", folder, QDateTime(QDate(2024, 3, 16), QTime(7, 0)), 10, told);
            // The failure callback is delivered on the test thread. QTRY_COMPARE spins the event
            // loop until it arrives, without wait().
            QTRY_COMPARE(failures.size(), 1); // on this thread, without being waited for
            QVERIFY(failures.first().contains("introuvable"));

            // A copy under way when the job ends is finished first.
            job.start(breedingPath(f), folder, QDateTime(QDate(2024, 3, 17), QTime(8, 0)), 10, {});
        }
        QCOMPARE(filesIn(folder), (QStringList{"2024-03-15_060000.sqlite", "2024-03-17_080000.sqlite"}));
        // Only the missing-source failure was reported. The copy finished at destruction added no
        // failure.
        QCOMPARE(failures.size(), 1);
    }

    // A day's copy that fails because the breeding file itself is damaged (an index that lost a
    // row: SQLite's quick check passes, its copy does not) tells the damage, not a failed copy.
    void dayCopyOfADamagedBreedingTellsTheDamage()
    {
        BreedingFixture f;
        addRecords(f, 300);
        const QString path = breedingPath(f);
        f.session().database.close();
        // The inserted row is left out of the named index. The first callback must then stay
        // silent, while the second receives a detail that names the index.
        FileDamage::leaveARowOutOfIndex(path, "idxIdentitesAnnee",
                                        "INSERT INTO Identites (numeroBague, anneeNaissance) VALUES ('FR-X', 2024)");
        const QString folder = folderOf(f);
        QStringList failures;
        QStringList damage;
        BackupJob job;
        job.start(
            path, folder, QDateTime(QDate(2024, 3, 15), QTime(6, 0)), 10,
            [&](const QString &problem) { failures << problem; }, [&](const QString &detail) { damage << detail; });
        job.wait();
        QCOMPARE(failures, QStringList());
        QCOMPARE(damage.size(), 1);
        QVERIFY2(damage.first().contains("idxIdentitesAnnee"), qPrintable(damage.first()));
        // The failed copy leaves no file of any kind in the folder, not even a partial or work
        // file.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    // What a kill during a copy leaves: under a copy's own name (older versions), or under the
    // work name a copy is now written to. None of it is a copy of the day or takes a kept place,
    // and the next start clears it.
    void anInterruptedCopyNeverPassesForOne()
    {
        BreedingFixture f;
        addRecords(f, 200);
        const QString folder = folderOf(f);
        const QString path = breedingPath(f);
        // Three sound copies. The newest one supplies real bytes for the fake leftovers.
        for (int day = 12; day <= 14; ++day)
            Backups::make(path, folder, QDateTime(QDate(2024, 3, day), QTime(7, 0)), 10);
        const QByteArray sound = bytesOf(folder + "/2024-03-14_070000.sqlite");
        const auto leave = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Killed as it began; killed half way (its first page is written last), with its journal.
        leave("2024-03-15_0700.sqlite", QByteArray());
        // The first page is zeroed and followed by half the data, as left by a copy killed half
        // way, since its first page is written last.
        leave("2024-03-15_0800.sqlite", QByteArray(4096, '\0') + sound.mid(4096, sound.size() / 2));
        leave("2024-03-15_0800.sqlite-journal", QByteArray(512, '\0'));
        leave("2024-03-15_090000.sqlite.tmp", sound.left(sound.size() / 2));
        leave("2024-03-15_090000.sqlite.tmp-journal", QByteArray(512, '\0'));
        // A journal whose copy is absent.
        leave("2024-03-11_070000.sqlite-journal", QByteArray(512, '\0'));
        // A file cut short that was whole once (a damaged breeding kept at a restoration): not a
        // copy that was being written, so it stays, listed as damaged, but takes no kept place.
        leave("2024-03-15_100000.sqlite", sound.left(sound.size() / 2));
        leave("notes.txt", "à moi");

        // The leftovers carry this day's date, yet they do not count as its copy.
        QVERIFY(!Backups::madeOn(folder, QDate(2024, 3, 15)));
        // Six files are removed: the empty copy, the half-written copy, the .tmp file, and the
        // three journals. The truncated copy named with seconds and notes.txt stay.
        Backups::removeLeftovers(folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"2024-03-12_070000.sqlite", "2024-03-13_070000.sqlite", "2024-03-14_070000.sqlite",
                              "2024-03-15_100000.sqlite", "notes.txt"}));
        QVERIFY(!Backups::madeOn(folder, QDate(2024, 3, 15)));

        // Keep is 2. The four sound copies shrink to the two newest, and the damaged copy is
        // neither pruned nor counted. If it took a kept place, the third-newest sound copy would
        // have gone as well.
        Backups::make(path, folder, QDateTime(QDate(2024, 3, 15), QTime(11, 0)), 2);
        QVERIFY(Backups::madeOn(folder, QDate(2024, 3, 15)));
        QCOMPARE(filesIn(folder),
                 (QStringList{"2024-03-14_070000.sqlite", "2024-03-15_100000.sqlite", "2024-03-15_110000.sqlite"}));
        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries.at(0).sound());
        QCOMPARE(entries.at(1).problem, "Sauvegarde endommagée");
        QVERIFY(entries.at(2).sound());
    }

    // Copies are told apart by their date and time to the minute; the seconds only where two
    // would read the same, and the copy's rank where even the seconds are equal (or unknown).
    void labelsTellEveryCopyApart_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("different minutes") << QStringList{"2026-12-13_131905.sqlite", "2026-12-13_132010.sqlite"}
                                           << QStringList{"13/12/2026 à 13:20", "13/12/2026 à 13:19"};
        QTest::newRow("same minute") << QStringList{"2026-12-13_131905.sqlite", "2026-12-13_131940.sqlite",
                                                    "2026-12-13_132000.sqlite"}
                                     << QStringList{"13/12/2026 à 13:20", "13/12/2026 à 13:19:40",
                                                    "13/12/2026 à 13:19:05"};
        QTest::newRow("same second") << QStringList{"2026-12-13_131905.sqlite", "2026-12-13_131905_2.sqlite"}
                                     << QStringList{"13/12/2026 à 13:19:05 (2)", "13/12/2026 à 13:19:05"};
        QTest::newRow("named to the minute by an older version")
            << QStringList{"2026-12-13_1319.sqlite", "2026-12-13_1319_2.sqlite", "2026-12-12_1319.sqlite"}
            << QStringList{"13/12/2026 à 13:19 (2)", "13/12/2026 à 13:19", "12/12/2026 à 13:19"};
    }
    void labelsTellEveryCopyApart()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, labels);
        TestEnvironment env;
        // Creates the files with no content, so the labels here depend only on the names.
        const QString folder = Backups::folder("Pigeons", "Cauchois");
        QVERIFY(QDir().mkpath(folder));
        for (const QString &file : files) {
            QFile copy(folder + "/" + file);
            QVERIFY(copy.open(QIODevice::WriteOnly));
        }
        QCOMPARE(Backups::labels(Backups::list(folder)), labels);
    }

    void aCopyThatCannotBeMadeLeavesNothing()
    {
        BreedingFixture f;
        const QString folder = f.env.home() + "/Sauvegardes/Pigeons__Cauchois";
        // Creates only the parent folder, so that a plain file can take the backup folder's own
        // name.
        QDir().mkpath(QFileInfo(folder).path());
        // A file where the folder should be.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // make throws when the target folder cannot be created because a file stands in its place.
        QVERIFY_THROWS_EXCEPTION(NidarelError,
                                 Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10));
        QVERIFY_THROWS_EXCEPTION(NidarelError, Backups::make(f.env.home() + "/absent.sqlite", f.env.home() + "/B",
                                                             QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10));
        // A failed copy from a missing source leaves no .sqlite file in the folder it was given.
        QCOMPARE(filesIn(f.env.home() + "/B").size(), 0);
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Backups)
#include "tst_Backups.moc"
