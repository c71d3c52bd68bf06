#include "breeding/BackupJob.h"
#include "breeding/Backups.h"
#include "breeding/BreedingDatabase.h"
#include "common/NidarelError.h"
#include "common/Sql.h"
#include "settings/SettingsStore.h"
#include "support/BreedingFixture.h"

#include <QDir>
#include <QFile>
#include "support/TestMain.h"

#include <QtTest>

class tst_Backups : public QObject
{
    Q_OBJECT

    static QString breedingPath(const BreedingFixture &f) { return f.db().databaseName(); }
    static QString folderOf(const BreedingFixture &) { return Backups::folder("Pigeons", "Cauchois"); }
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList({"*.sqlite"}, QDir::Files, QDir::Name);
    }
    // Writes garbage over the middle of a file, as a failing disk would.
    static void damage(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(size > 8192);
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
        for (int day = 0; day < 12; ++day)
            Backups::make(breedingPath(f), folder, start.addDays(day), 10);
        QStringList files = filesIn(folder);
        QCOMPARE(files.size(), 10);
        QCOMPARE(files.first(), "2024-03-03_0805.sqlite");
        QCOMPARE(files.last(), "2024-03-12_0805.sqlite");

        // Two copies in the same minute both stay; the later one counts as the newer.
        const QString again = Backups::make(breedingPath(f), folder, start.addDays(11), 10);
        QCOMPARE(QFileInfo(again).fileName(), "2024-03-12_0805_2.sqlite");
        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 10);
        QCOMPARE(entries.first().path, again);
        QCOMPARE(entries.at(1).madeAt, start.addDays(11));
        QVERIFY(!QFile::exists(folder + "/2024-03-03_0805.sqlite"));

        // A file the folder holds that is not one of ours is neither listed nor removed.
        QFile other(folder + "/notes.sqlite");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        Backups::make(breedingPath(f), folder, start.addDays(20), 3);
        QCOMPARE(filesIn(folder).size(), 4);
        QVERIFY(QFile::exists(folder + "/notes.sqlite"));

        QVERIFY(Backups::madeOn(folder, QDate(2024, 3, 21)));
        QVERIFY(!Backups::madeOn(folder, QDate(2024, 3, 13)));
    }

    void keepCountComesFromTheSettings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("keep");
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
        if (!value.isNull())
            env.settings.write("Nidarel", "Sauvegardes", "Nombre", value);
        QCOMPARE(Backups::keepCount(env.settings), keep);
    }

    void listTellsRecordsAndDamage()
    {
        BreedingFixture f;
        for (int i = 0; i < 200; ++i)
            f.record(QStringLiteral("FR-%1").arg(i));
        const QString folder = folderOf(f);
        const QString sound = Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 10);
        const QString broken = Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), 10);
        damage(broken);

        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).path, broken);
        QVERIFY(!entries.at(0).sound());
        QCOMPARE(entries.at(0).problem, "Sauvegarde endommagée");
        QCOMPARE(entries.at(1).path, sound);
        QVERIFY(entries.at(1).sound());
        QCOMPARE(entries.at(1).records, 200);

        // A damaged copy is never put in place.
        const QString path = breedingPath(f);
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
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

        QVERIFY(!QFile::exists(path + ".restauration"));
        f.session().database.open(path);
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
        for (int i = 0; i < 200; ++i)
            f.record(QStringLiteral("FR-%1").arg(i));
        const QString folder = folderOf(f);
        const QString path = breedingPath(f);
        const QString chosen = Backups::make(path, folder, QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10);
        f.session().database.close();
        damage(path);

        Backups::restore(chosen, path, folder, QDateTime(QDate(2024, 3, 15), QTime(12, 0)), 10);

        const QList<Backups::Entry> entries = Backups::list(folder);
        QCOMPARE(entries.size(), 2);
        QVERIFY(!entries.first().sound());
        f.session().database.open(path);
        QCOMPARE(Sql::scalar(f.db(), "SELECT count(*) FROM Identites").toInt(), 200);
    }

    void dayCopyIsMadeAsideAndItsFailureToldBack()
    {
        BreedingFixture f;
        f.record("FR-1");
        const QString folder = folderOf(f);
        QStringList failures;
        {
            BackupJob job;
            job.start(breedingPath(f), folder, QDateTime(QDate(2024, 3, 15), QTime(6, 0)), 10,
                      [&](const QString &problem) { failures << problem; });
            job.wait();
            QVERIFY(!job.running());
            QCOMPARE(filesIn(folder), QStringList{"2024-03-15_0600.sqlite"});

            job.start(f.env.home() + "/absent.sqlite", folder, QDateTime(QDate(2024, 3, 15), QTime(7, 0)), 10,
                      [&](const QString &problem) { failures << problem; });
            QTRY_COMPARE(failures.size(), 1); // on this thread, without being waited for
            QVERIFY(failures.first().contains("introuvable"));

            // A copy under way when the job ends is finished first.
            job.start(breedingPath(f), folder, QDateTime(QDate(2024, 3, 15), QTime(8, 0)), 10, {});
        }
        QCOMPARE(filesIn(folder).size(), 2);
        QCOMPARE(failures.size(), 1);
    }

    void aCopyThatCannotBeMadeLeavesNothing()
    {
        BreedingFixture f;
        const QString folder = f.env.home() + "/Sauvegardes/Pigeons__Cauchois";
        QDir().mkpath(QFileInfo(folder).path());
        // A file where the folder should be.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(NidarelError,
                                 Backups::make(breedingPath(f), folder, QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10));
        QVERIFY_THROWS_EXCEPTION(NidarelError, Backups::make(f.env.home() + "/absent.sqlite", f.env.home() + "/B",
                                                             QDateTime(QDate(2024, 3, 1), QTime(7, 0)), 10));
        QCOMPARE(filesIn(f.env.home() + "/B").size(), 0);
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Backups)
#include "tst_Backups.moc"
