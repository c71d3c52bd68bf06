#include "breeding/BreedingDatabase.h"
#include "breeding/BreedingOpener.h"
#include "common/NidarelError.h"
#include "common/ProgramFolder.h"
#include "common/Sql.h"
#include "records/RecordStore.h"
#include "support/BreedingFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include "support/TestMain.h"

#include <QtTest>

#include <unistd.h>

// Damaged or protected files met when entering a breeding, each through the real opening path:
// the user is told in French what happened and what to do, and the damaged file keeps its
// bytes (a damaged preference file is kept aside under another name, bytes and all).
class tst_DamagedFiles : public QObject
{
    Q_OBJECT

public:
    enum class Damage {
        Truncated,
        RandomBytes,
        ZeroBytes,
        PageOverwritten,
        TableMissing,
        ReadOnlyFile,
        ReadOnlyFolder,
        Preferences0,
        Preferences399,
        Preferences401,
        PreferencesControlBytes,
        GarbageSettings,
    };
    Q_ENUM(Damage)

private:
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void overwrite(const QString &path, qint64 at, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(at));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Fills a page holding rows of table with garbage: a leaf in the middle of the table, so
    // that reading it starts fine and fails part way.
    static void overwriteALeafOf(const QString &path, const QString &table)
    {
        qint64 page = 0;
        qint64 pageSize = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            pageSize = Sql::scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
            const QList<qint64> leaves = Sql::rows<qint64>(
                Sql::run(db, QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                                            "ORDER BY pageno"),
                         {table}),
                [](const Sql::Row &row) { return row.key(0); });
            QVERIFY(leaves.size() > 4);
            page = leaves[leaves.size() / 2];
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        overwrite(path, (page - 1) * pageSize, QByteArray(int(pageSize), '\x5A'));
    }

    // 600 records of 2024 spread over many pages (comments make them long), the file closed.
    static QString closedBreedingOfManyPages(BreedingFixture &fixture)
    {
        for (int i = 0; i < 600; ++i)
            fixture.record(QStringLiteral("FR-%1").arg(i, 4, 10, QLatin1Char('0')), 2024);
        Sql::run(fixture.db(), QStringLiteral("UPDATE Identites SET MemoIdentites = hex(zeroblob(100))"));
        const QString path = fixture.session().database.path();
        fixture.session().database.close();
        return path;
    }

    static void replace(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // Makes a file or a folder unwritable for this process: permissions for a user, the
    // immutable attribute for root (whom permissions do not stop).
    static bool protect(const QString &path, bool on)
    {
        if (geteuid() != 0) {
            const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup;
            const QFile::Permissions now = QFile::permissions(path);
            return QFile::setPermissions(path, on ? now & ~writable : now | QFile::WriteOwner | QFile::WriteUser);
        }
        return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) ==
               0;
    }

private slots:
    void enteringADamagedBreeding_data()
    {
        QTest::addColumn<Damage>("damage");
        // A word of what the user is told on entering.
        QTest::addColumn<QString>("told");
        // Whether the breeding is open afterwards (for reading only when the file is damaged).
        QTest::addColumn<bool>("opened");
        // A word of the refusal when a record is then saved; empty when saving works.
        QTest::addColumn<QString>("saveRefused");
        QTest::newRow("truncated") << Damage::Truncated << "endommagé" << false << "";
        QTest::newRow("random bytes") << Damage::RandomBytes << "endommagé" << false << "";
        QTest::newRow("zero bytes") << Damage::ZeroBytes << "vide" << false << "";
        QTest::newRow("a page overwritten") << Damage::PageOverwritten << "lecture seule" << true << "endommagé";
        QTest::newRow("a table missing") << Damage::TableMissing << "Souches" << true << "endommagé";
        QTest::newRow("read-only file") << Damage::ReadOnlyFile << "" << true << "protégé en écriture";
        QTest::newRow("read-only folder") << Damage::ReadOnlyFolder << "" << true << "protégé en écriture";
        QTest::newRow("preferences of 0 bytes") << Damage::Preferences0 << "endommagé" << true << "";
        QTest::newRow("preferences of 399 bytes") << Damage::Preferences399 << "endommagé" << true << "";
        QTest::newRow("preferences of 401 bytes") << Damage::Preferences401 << "endommagé" << true << "";
        QTest::newRow("preferences with control bytes") << Damage::PreferencesControlBytes << "endommagé" << true << "";
        QTest::newRow("settings full of garbage") << Damage::GarbageSettings << "illisible" << true << "";
    }
    void enteringADamagedBreeding()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, told);
        QFETCH(bool, opened);
        QFETCH(QString, saveRefused);

        BreedingFixture fixture;
        for (int i = 0; i < 400; ++i)
            fixture.record(QStringLiteral("FR-%1").arg(i), 2024, i % 2 ? QStringLiteral("Male") : QString());
        // Comments make the records spread over many pages.
        Sql::run(fixture.db(), QStringLiteral("UPDATE Identites SET MemoIdentites = hex(zeroblob(100))"));
        const QString path = fixture.session().database.path();
        fixture.session().database.close();
        Session &session = fixture.session();
        const QString preferences = session.preferenceFiles().path();
        const QString settings = ProgramFolder::settingsFolder() + QStringLiteral("/Nidarel.ini");

        QString target = path; // the file whose bytes must stay as they are
        QString protectedPath;
        switch (damage) {
        case Damage::Truncated:
            replace(path, bytesOf(path).left(bytesOf(path).size() * 6 / 10));
            break;
        case Damage::RandomBytes: {
            QByteArray noise(int(QFileInfo(path).size()), '\0');
            QRandomGenerator random(7);
            for (char &c : noise)
                c = char(random.bounded(256));
            replace(path, noise);
            break;
        }
        case Damage::ZeroBytes:
            replace(path, QByteArray());
            break;
        case Damage::PageOverwritten:
            overwriteALeafOf(path, QStringLiteral("Identites"));
            break;
        case Damage::TableMissing: {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            Sql::run(db, QStringLiteral("DROP TABLE Souches"));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("drop"));
            break;
        }
        case Damage::ReadOnlyFile:
            protectedPath = path;
            break;
        case Damage::ReadOnlyFolder:
            protectedPath = QFileInfo(path).path();
            break;
        case Damage::Preferences0:
        case Damage::Preferences399:
        case Damage::Preferences401: {
            const int size = damage == Damage::Preferences0 ? 0 : damage == Damage::Preferences399 ? 399 : 401;
            replace(preferences, bytesOf(preferences).leftJustified(size, ' ', true));
            target = preferences;
            break;
        }
        case Damage::PreferencesControlBytes: {
            QByteArray record = bytesOf(preferences);
            QCOMPARE(record.size(), 400);
            record[2] = '\0'; // inside the ring number label
            record[41] = '\x07';
            replace(preferences, record);
            target = preferences;
            break;
        }
        case Damage::GarbageSettings: {
            QByteArray garbage;
            QRandomGenerator random(11);
            for (int i = 0; i < 3000; ++i)
                garbage += char(random.bounded(256));
            QVERIFY(QDir().mkpath(ProgramFolder::settingsFolder()));
            replace(settings, "[courrant]\nnomE=Lapins\n" + garbage);
            target = settings;
            break;
        }
        }
        if (!protectedPath.isEmpty() && !protect(protectedPath, true))
            QSKIP("this file system cannot make a file unwritable for root (chattr +i failed)");
        const QByteArray before = bytesOf(target);
        const QByteArray breedingBefore = bytesOf(path);

        fixture.env.prompter.clear();
        const bool entered = BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        QString saveMessage;
        if (entered) {
            try {
                Record r;
                r.numeroBague = QStringLiteral("NEW-1");
                session.records().insert(r);
            } catch (const NidarelError &error) {
                saveMessage = error.description();
            }
        }
        const QStringList shown = fixture.env.prompter.texts();
        session.database.close();
        if (!protectedPath.isEmpty())
            QVERIFY(protect(protectedPath, false));

        QVERIFY2(entered == opened, qPrintable(shown.join(u'|')));
        if (told.isEmpty())
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'|')));
        else
            QVERIFY2(shown.size() == 1 && shown[0].contains(told), qPrintable(shown.join(u'|')));
        if (saveRefused.isEmpty()) {
            QCOMPARE(saveMessage, QString());
        } else {
            QVERIFY2(saveMessage.contains(saveRefused), qPrintable(saveMessage));
            // SQLite's own words come only as the detail line, after the French.
            const QString sentence = saveMessage.section(u'\n', 0, 0);
            QVERIFY2(!sentence.contains(QStringLiteral("database")) && !sentence.contains(QStringLiteral("attempt")),
                     qPrintable(saveMessage));
            QCOMPARE(bytesOf(path), breedingBefore);
        }
        if (target == preferences) {
            // Set aside with its bytes; the labels come from the defaults.
            QCOMPARE(bytesOf(preferences + QStringLiteral(".endommage")), before);
            QCOMPARE(session.labels.ringNumber, UserLabels().ringNumber);
        } else {
            QCOMPARE(bytesOf(target), before);
        }
        if (!entered || !saveRefused.isEmpty())
            QCOMPARE(bytesOf(path), breedingBefore);
    }

    // Reading a damaged breeding raises instead of passing for the end of the rows.
    void aDamagedBreedingNeverShowsAShortList()
    {
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        overwriteALeafOf(path, QStringLiteral("Identites"));

        Session &session = fixture.session();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(session.database.isDamaged());
        QVERIFY_THROWS_EXCEPTION(NidarelError, session.records().recordsOfYear(2024));
    }

    // Opening checks the whole file only when it changed since its last good check (size and time
    // of the last change); a file found damaged is never remembered as good.
    void theCheckIsSkippedOnlyWhileTheFileIsUnchanged()
    {
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        Session &session = fixture.session();
        const auto rememberedStamp = [&] {
            return session.settings.read(QStringLiteral("Nidarel"), QStringLiteral("Verifications"),
                                         QFileInfo(path).fileName());
        };

        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(!session.database.isDamaged());
        QTRY_VERIFY(!session.dailyBackup.running());
        session.database.close();
        const QString good = rememberedStamp();
        QCOMPARE(good, BreedingDatabase::stamp(path));

        // Damage under the file system, which leaves size and time as they were, is not looked for...
        const QDateTime modified = QFileInfo(path).lastModified();
        overwriteALeafOf(path, QStringLiteral("Identites"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(BreedingDatabase::stamp(path), good);
        session.database.open(path, good);
        QVERIFY(!session.database.isDamaged());
        session.database.close();
        session.database.open(path); // nothing remembered: checked
        QVERIFY(session.database.isDamaged());
        session.database.close();

        // ...but any change of the file is.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
        file.close();
        fixture.env.prompter.clear();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(session.database.isDamaged());
        QVERIFY(fixture.env.prompter.last().contains(QStringLiteral("endommagé")));
        session.database.close();
        QCOMPARE(rememberedStamp(), good);
    }

    // A compaction's work file is no breeding: not listed, not opened, still blocking the next compaction.
    void compactionLeftoverIsNoBreeding()
    {
        BreedingFixture fixture;
        const QString path = fixture.session().database.path();
        const QString work = path.chopped(7) + QStringLiteral("backup.sqlite");
        QVERIFY(QFile::copy(path, work));
        Session &session = fixture.session();
        fixture.env.prompter.clear();
        QVERIFY(!BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchoisbackup")));
        QVERIFY2(fixture.env.prompter.last().contains(QStringLiteral("optimisation interrompue")),
                 qPrintable(fixture.env.prompter.last()));
        QCOMPARE(session.type, QStringLiteral("Pigeons"));
        QCOMPARE(session.breed, QStringLiteral("Cauchois"));
        fixture.env.prompter.clear();
        BreedingOpener::compactCurrent(session);
        QVERIFY2(fixture.env.prompter.texts().join(u'|').contains(QStringLiteral("existe déjà")),
                 qPrintable(fixture.env.prompter.texts().join(u'|')));
        QVERIFY(QFile::exists(work));
    }

    // Writes into a damaged breeding are refused for every store, whatever the screen.
    void aDamagedBreedingRefusesEveryWrite()
    {
        BreedingFixture fixture;
        const qint64 male = fixture.record(QStringLiteral("M-1"), 2024, QStringLiteral("Male"));
        const QString path = fixture.session().database.path();
        fixture.session().database.close();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            Sql::run(db, QStringLiteral("DROP TABLE Prix"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("drop"));
        const QByteArray before = bytesOf(path);
        Session &session = fixture.session();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        const std::function<void()> writes[] = {
            [&] { session.records().setValue(male, 1, QStringLiteral("x")); },
            [&] { session.records().setSold(male, true); },
            [&] { session.couples().createCouple(male, male, {0, 1, 1, QStringLiteral("2024"), 0, 1}); },
            [&] { session.care().addCare({0, QStringLiteral("Vermifuge"), QStringLiteral("J21"), true, QString()}); },
            [&] { session.params().save(18, true); },
        };
        for (const auto &write : writes) {
            try {
                write();
                QFAIL("a write went through");
            } catch (const NidarelError &error) {
                QVERIFY2(error.description().contains(QStringLiteral("endommagé")), qPrintable(error.description()));
            }
        }
        fixture.env.prompter.clear();
        BreedingOpener::compactCurrent(session);
        QVERIFY2(fixture.env.prompter.last().contains(QStringLiteral("endommagé")), qPrintable(fixture.env.prompter.last()));
        session.database.close();
        QCOMPARE(bytesOf(path), before);
    }
};

NIDAREL_TEST_MAIN(tst_DamagedFiles)
#include "tst_DamagedFiles.moc"
