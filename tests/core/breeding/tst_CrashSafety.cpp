/*
 * Crash tests that fork a child to do real work and kill it with SIGKILL after a random delay. The
 * parent then reopens whatever the child left and checks it. The writer child appends one
 * acknowledgement line per committed save to a file. After each kill the parent keeps only the
 * whole lines and checks each against the reopened database, along with the integrity check and
 * the row-group checks. The compaction and copy tests instead compare file bytes, content digests
 * and the backup folder's listing after each kill. Each test logs its seed, and
 * NIDAREL_TORTURE_SEED replays the same sequence of kill delays.
 */
#include "core/breeding/Backups.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/care/CareStore.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/records/RingNumber.h"
#include "core/reproduction/CoupleStore.h"
#include "core/reproduction/LayingStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// A writer killed at random moments never loses a save it had acknowledged and never leaves
// half of a group of rows; a compaction killed at random moments leaves either the original
// file or the complete compacted copy; a copy of the breeding killed at random moments never
// leaves anything that passes for a copy. NIDAREL_TORTURE_KILLS sets the number of kills
// (scripts/torture runs it long).
class tst_CrashSafety : public QObject
{
    Q_OBJECT

    static int kills(int fallback)
    {
        // Only a value that parses and is positive is used, so NIDAREL_TORTURE_KILLS=0 or a
        // non-number gives the fallback (60 in every caller).
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("NIDAREL_TORTURE_KILLS", &ok);
        return ok && n > 0 ? n : fallback;
    }

    static quint32 seed()
    {
        // A seed set in the environment replays the logged delays of a failing run; any value that
        // parses is taken, including 0.
        bool ok = false;
        const quint32 s = quint32(qEnvironmentVariableIntValue("NIDAREL_TORTURE_SEED", &ok));
        return ok ? s : QRandomGenerator::global()->generate();
    }

    // One line per committed save, written with one write() so that a kill never cuts it.
    static void acknowledge(int fd, const QByteArray &line)
    {
        // The newline goes into the same write() as the text, so the parent's reader either sees
        // the whole line or drops it as unfinished.
        const QByteArray text = line + '\n';
        // A short write ends the child at once with status 3, so no later save gets acknowledged
        // after a cut line.
        if (::write(fd, text.constData(), size_t(text.size())) != text.size())
            _exit(3);
    }

    // The child: saves through the real stores, forever, until it is killed.
    [[noreturn]] static void writer(const QString &path, int ackFd, qint64 care, qint64 aviary, int round)
    {
        try {
            // The child opens its own connection after the fork; the parent closed the fixture's
            // connection before forking.
            BreedingDatabase database;
            database.open(path);
            RecordStore records(database.db());
            CoupleStore couples(database.db());
            LayingStore layings(database.db());
            CareStore treatments(database.db());
            // The tag joins round and step, so rings stay unique across rounds even though the
            // file keeps every earlier round's rows: round 4, step 7 saves "M4-7" and "F4-7".
            for (int i = 0;; ++i) {
                const QString tag = QStringLiteral("%1-%2").arg(round).arg(i);
                Record male;
                male.numeroBague = QStringLiteral("M") + tag;
                male.sexe = QStringLiteral("Male");
                male.anneeNaissance = 2024;
                const qint64 m = records.insert(male);
                // Each line is written only after the store call has returned. A line therefore
                // names a save the store reported done, in the form "R <refFiche> <ring>".
                acknowledge(ackFd, "R " + QByteArray::number(m) + ' ' + male.numeroBague.toUtf8());
                Record female = male;
                female.numeroBague = QStringLiteral("F") + tag;
                female.sexe = QStringLiteral("Femelle");
                const qint64 f = records.insert(female);
                acknowledge(ackFd, "R " + QByteArray::number(f) + ' ' + female.numeroBague.toUtf8());
                // The column cycles through 1 to 13: step 15 writes column 3 with "v<round>-15",
                // which verify reads back from Car3.
                records.setValue(m, 1 + i % 13, QStringLiteral("v") + tag);
                acknowledge(ackFd, "V " + QByteArray::number(m) + ' ' + QByteArray::number(1 + i % 13) + " v" +
                                       tag.toUtf8());
                const qint64 couple = couples.createCouple(m, f, {0, 1, 3, QStringLiteral("2024"), aviary, 1 + i % 10});
                acknowledge(ackFd, "C " + QByteArray::number(couple));
                // QList::value(0) gives 0 when the couple lists no mating for 2024.
                const qint64 mating = couples.matingKeys(couple, QStringLiteral("2024")).value(0);
                // The day 1 + i % 28 stays within 1 to 28, so every date is valid in March.
                const qint64 laying = layings.addLaying(mating, QDate(2024, 3, 1 + i % 28), 2);
                acknowledge(ackFd, "L " + QByteArray::number(laying));
                Treatment t;
                t.refSoin = care;
                t.target = m;
                t.dateAdministration = QDate(2024, 3, 1);
                t.periodicite = QStringLiteral("J21");
                const qint64 treatment = treatments.startIndividual(t);
                acknowledge(ackFd, "T " + QByteArray::number(treatment));
            }
        } catch (const NidarelError &error) {
            // A save refused by the database is a failure of the test, not a crash to simulate.
            const QByteArray text = "E " + error.description().toUtf8() + '\n';
            (void)::write(ackFd, text.constData(), size_t(text.size()));
            // _exit skips the atexit handlers and static destructors the child inherited from the
            // parent. The "E" line written above makes verify fail on it.
            _exit(2);
        }
    }

    // Every line of the acknowledgement file that was written whole.
    static QList<QByteArray> acknowledged(const QString &path)
    {
        // A missing file yields no lines.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray all = file.readAll();
        // Everything after the last newline is cut off, so a line the kill interrupted is ignored.
        // An empty file truncates to nothing, because lastIndexOf returns -1.
        all.truncate(all.lastIndexOf('\n') + 1);
        // Text ending in '\n' splits with a final empty element; verify's branches match none of
        // its kinds, so it checks nothing.
        return all.split('\n');
    }

    // Everything the breeding holds, as one digest: equal digests, equal contents.
    static QByteArray contentDigest(const QSqlDatabase &db)
    {
        // Tables are taken by name and rows by rowid, so the same contents always feed the hash in
        // the same order.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QList<QString> tables =
            Sql::rows<QString>(Sql::run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                           "AND name NOT LIKE 'sqlite_%' ORDER BY name")),
                               [](const Sql::Row &row) { return row.text(0); });
        for (const QString &table : tables) {
            QSqlQuery q = Sql::run(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            // The table name goes in ahead of its rows, so rows that moved from one table to
            // another change the digest.
            hash.addData(table.toUtf8());
            while (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    hash.addData(q.value(c).toString().toUtf8() + '\x1f');
            Sql::checkEnd(q);
        }
        // Each value is followed by 0x1f, so "ab","c" and "a","bc" hash differently.
        return hash.result();
    }

    static QByteArray bytesOf(const QString &path)
    {
        // An unreadable or missing file gives an empty array, which compares unequal to any real
        // file's bytes.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the file as the program does, checks it in full and checks every acknowledged save.
    static void verify(const QString &path, const QList<QByteArray> &acks)
    {
        BreedingDatabase database;
        database.open(path);
        // The file is opened as the program opens it, and a damaged verdict is reported with the
        // program's own notice.
        QVERIFY2(!database.isDamaged(), qPrintable(database.damageNotice()));
        const QSqlDatabase db = database.db();
        // SQLite answers a single "ok" row only when it finds no problem.
        QCOMPARE(Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (const QByteArray &ack : acks) {
            const QList<QByteArray> f = ack.split(' ');
            // An "E" line means the child met a NidarelError, which fails the test rather than
            // counting as a simulated crash.
            QVERIFY2(f[0] != "E", ack.constData());
            // The ring is compared in the form RingNumber::normalized gives it, not as the child
            // typed it.
            if (f[0] == "R")
                QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT numeroBague FROM Identites WHERE refFiche = ?"),
                                     {f[1].toLongLong()})
                             .toString(),
                         RingNumber::normalized(QString::fromUtf8(f[2])));
            else if (f[0] == "V")
                QCOMPARE(Sql::scalar(db,
                                     QStringLiteral("SELECT Car%1 FROM Liaisons WHERE refFicheLiaison = ?")
                                         .arg(f[2].toInt()),
                                     {f[1].toLongLong()})
                             .toString(),
                         QString::fromUtf8(f[3]));
            else if (f[0] == "C" || f[0] == "L" || f[0] == "T") {
                // Each string carries a table and its key column, so one "SELECT 1 FROM … = ?"
                // serves couples, layings and treatments; no row gives an invalid variant.
                const QString table = f[0] == "C"   ? QStringLiteral("Couples WHERE refCouple")
                                      : f[0] == "L" ? QStringLiteral("Pontes WHERE refPonte")
                                                    : QStringLiteral("SoinIndividuel WHERE detailSoinIndividuel");
                QVERIFY2(Sql::scalar(db, QStringLiteral("SELECT 1 FROM %1 = ?").arg(table), {f[1].toLongLong()})
                             .isValid(),
                         ack.constData());
            }
        }
        // No half-written group.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM Identites i WHERE NOT EXISTS "
                                                "(SELECT 1 FROM Liaisons l WHERE l.refFicheLiaison = i.refFiche)"))
                     .toInt(),
                 0);
        // Each couple must have at least one DetailAccouplements row, just as each record must
        // have its Liaisons row above.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM Couples c WHERE NOT EXISTS "
                                                "(SELECT 1 FROM DetailAccouplements d WHERE d.refCouple = c.refCouple)"))
                     .toInt(),
                 0);
    }

    // A child process that runs work, then ends (2 when work raised NidarelError).
    static pid_t inChild(const std::function<void()> &work)
    {
        // A failed fork returns -1, which the callers reject with QVERIFY.
        const pid_t child = fork();
        if (child == 0) {
            try {
                work();
            } catch (const NidarelError &) {
                // _exit(2) marks a NidarelError raised by work; _exit(0) marks work that finished.
                _exit(2);
            }
            _exit(0);
        }
        return child;
    }

    static void killAfter(pid_t child, int microseconds)
    {
        // SIGKILL cannot be caught, so the child gets no chance to tidy up; this is the crash
        // being simulated.
        usleep(useconds_t(microseconds));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure it has ended before the parent reads its files. A child
        // that already exited is still reaped here.
        waitpid(child, &status, 0);
    }

private slots:
    void acknowledgedSavesSurviveKills()
    {
        BreedingFixture fixture;
        const qint64 care = fixture.care(QStringLiteral("Vermifuge"));
        const qint64 aviary = fixture.aviary(QStringLiteral("Nord"));
        // The fixture's connection is closed before forking so only the child writes during a
        // round.
        const QString path = fixture.session().database.path();
        fixture.session().database.close();

        const quint32 s = seed();
        QRandomGenerator random(s);
        qInfo("seed %u", s);
        // By default 60 rounds, each with one kill.
        const int rounds = kills(60);
        const QString ackPath = fixture.env.home() + QStringLiteral("/acks");
        int saves = 0;
        for (int round = 0; round < rounds; ++round) {
            // The acknowledgement file is recreated each round, while the database keeps every
            // round's rows.
            QFile::remove(ackPath);
            const int fd = ::open(QFile::encodeName(ackPath).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            QVERIFY(fd >= 0);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            // writer never returns, so only the parent goes past this line.
            if (child == 0)
                writer(path, fd, care, aviary, round);
            ::close(fd);
            // From before the opening to well into the saves.
            killAfter(child, int(random.bounded(2000, 60000)));
            // The count includes the trailing empty element, so it runs one above the number of
            // lines read.
            const QList<QByteArray> acks = acknowledged(ackPath);
            saves += int(acks.size());
            verify(path, acks);
            // The first failing round stops the test and logs its number and seed for a replay.
            if (QTest::currentTestFailed()) {
                qWarning("failed at round %d (seed %u)", round, s);
                return;
            }
        }
        qInfo("%d kills, %d acknowledged saves checked", rounds, saves);
        // With the default 60 rounds this needs more than 60 acknowledgement entries overall.
        QVERIFY2(saves > rounds, "the writer hardly saved anything before being killed");
    }

    void compactionKilledLeavesOriginalOrCompleteCopy()
    {
        BreedingFixture fixture;
        // Deleting every third record afterwards frees pages, so the compaction has something to
        // do.
        for (int i = 0; i < 300; ++i)
            fixture.record(QStringLiteral("R-%1").arg(i));
        // Freed pages give the compaction something to do.
        Sql::run(fixture.db(), QStringLiteral("DELETE FROM Identites WHERE refFiche % 3 = 0"));
        // The digest is taken before any kill; a replaced file must reproduce it exactly.
        const QByteArray digest = contentDigest(fixture.db());
        const QString path = fixture.session().database.path();
        fixture.session().database.close();
        // The compaction is called with the path minus BreedingDatabase::Extension.
        const QString base = path.chopped(int(qstrlen(BreedingDatabase::Extension)));
        const QString work = BreedingDatabase::compactionWorkFile(base);

        const quint32 s = seed();
        QRandomGenerator random(s);
        qInfo("seed %u", s);
        // 20 rounds by default; with NIDAREL_TORTURE_KILLS=300 it runs 100.
        const int rounds = std::max(20, kills(60) / 3);
        int replaced = 0;
        for (int round = 0; round < rounds; ++round) {
            const QByteArray before = bytesOf(path);
            const pid_t child = inChild([&] { BreedingDatabase::compact(base); });
            QVERIFY(child >= 0);
            killAfter(child, int(random.bounded(0, 40000)));
            const QByteArray after = bytesOf(path);
            // Unchanged bytes mean the kill landed before the file was replaced. Changed bytes
            // must be the whole compacted copy, sound and with the same contents.
            if (after != before) {
                ++replaced;
                BreedingDatabase database;
                database.open(path);
                QVERIFY2(!database.isDamaged(), qPrintable(database.damageNotice()));
                QCOMPARE(Sql::scalar(database.db(), QStringLiteral("PRAGMA integrity_check")).toString(),
                         QStringLiteral("ok"));
                QCOMPARE(contentDigest(database.db()), digest);
            }
            // A leftover work file blocks the next compaction until the user removes it.
            if (QFile::exists(work)) {
                // While the work file exists, compact must throw and leave the breeding byte for
                // byte as it was; removing the file lets the next round start clean.
                QVERIFY_THROWS_EXCEPTION(NidarelError, BreedingDatabase::compact(base));
                QCOMPARE(bytesOf(path), after);
                QVERIFY(QFile::remove(work));
            }
        }
        qInfo("%d kills during compaction, %d after the file was replaced", rounds, replaced);
    }

    void copyKilledLeavesNoFalseCopy()
    {
        BreedingFixture fixture;
        // 2000 records with a 400-character memo each make a copy take long enough to be killed
        // partway through.
        Sql::transaction(fixture.db(), [&] {
            for (int i = 0; i < 2000; ++i)
                fixture.record(QStringLiteral("R-%1").arg(i));
            Sql::run(fixture.db(), QStringLiteral("UPDATE Identites SET MemoIdentites = hex(zeroblob(200))"));
        });
        const QString path = fixture.session().database.path();
        fixture.session().database.close();
        const QString folder = Backups::folder(QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        const QDateTime start(QDate(2024, 3, 15), QTime(6, 0));
        // Kills fall anywhere from the start of a copy to well after its end.
        QElapsedTimer timer;
        timer.start();
        // One copy runs uninterrupted into its own folder to time it, in microseconds, with a
        // floor of 1000. A 4 ms copy gives 4000, so kills fall in [0, 8000).
        Backups::make(path, fixture.env.home() + QStringLiteral("/mesure"), start, 1);
        const int copyTime = int(std::max<qint64>(timer.nsecsElapsed() / 1000, 1000));

        const quint32 s = seed();
        QRandomGenerator random(s);
        qInfo("seed %u", s);
        const int rounds = std::max(20, kills(60) / 3);
        int interrupted = 0;
        for (int round = 0; round < rounds; ++round) {
            // Each round a day of its own: the day has a copy only if this round made one.
            const QDateTime now = start.addDays(round);
            const pid_t child = inChild([&] { Backups::make(path, folder, now, 3); });
            QVERIFY(child >= 0);
            killAfter(child, int(random.bounded(0, 2 * copyTime)));
            // The next start.
            Backups::removeLeftovers(folder);
            const QStringList left = QDir(folder).entryList(QDir::Files);
            for (const QString &file : left)
                QVERIFY2(file.endsWith(QStringLiteral(".sqlite")), qPrintable(left.join(u' ')));
            const QList<Backups::Entry> copies = Backups::list(folder);
            for (const Backups::Entry &copy : copies)
                QVERIFY2(copy.sound(), qPrintable(copy.path));
            // The round counts as having made a copy when the first entry Backups::list gives
            // carries this round's time.
            const bool madeThisRound = !copies.isEmpty() && copies.first().madeAt == now;
            // madeOn must agree with that, so a day whose copy was cut short never counts as
            // covered.
            QCOMPARE(Backups::madeOn(folder, now.date()), madeThisRound);
            interrupted += madeThisRound ? 0 : 1;
            if (QTest::currentTestFailed()) {
                qWarning("failed at round %d (seed %u)", round, s);
                return;
            }
        }
        qInfo("%d kills during a copy, %d before it was in place", rounds, interrupted);
    }
};

// The test runs without a GUI application.
NIDAREL_TEST_GUILESS_MAIN(tst_CrashSafety)
#include "tst_CrashSafety.moc"
