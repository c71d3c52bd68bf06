#include "core/breeding/Backups.h"
#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "support/BreedingFixture.h"
#include "support/FileDamage.h"
#include "support/TestHub.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/records/frmModifFiche.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>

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

    // The stamp remembered for the breeding file after its last good check.
    static QString rememberedStamp(Session &session, const QString &path)
    {
        return session.settings.read(QStringLiteral("Nidarel"), QStringLiteral("Verifications"),
                                     QFileInfo(path).fileName());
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
        QTest::newRow("read-only file") << Damage::ReadOnlyFile << "protégé en écriture" << true
                                        << "protégé en écriture";
        QTest::newRow("read-only folder")
            << Damage::ReadOnlyFolder << "protégé en écriture" << true << "protégé en écriture";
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
            FileDamage::overwriteALeafOf(path, QStringLiteral("Identites"));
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
                r.anneeNaissance = 2024;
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
        // What to do is said once, before the engine's own words.
        for (const QString &text : shown) {
            QVERIFY2(text.count(Sql::damagedFileAdvice()) <= 1, qPrintable(text));
            QVERIFY2(text.count(QStringLiteral("Détail")) <= 1, qPrintable(text));
        }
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

    // Reading a damaged breeding raises instead of passing for the end of the rows. The notice
    // promises what can still be read all the same: the record screen says why some records are
    // missing and shows those that can be read, not none.
    void readingADamagedBreeding()
    {
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        FileDamage::overwriteALeafOf(path, QStringLiteral("Identites"));

        Session &session = fixture.session();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(session.database.isDamaged());
        QVERIFY_THROWS_EXCEPTION(NidarelError, session.records().recordsOfYear(2024));

        fixture.env.prompter.clear();
        TestHub hub(session);
        hub.mdiArea()->show();
        auto *screen = qobject_cast<frmModifFiche *>(hub.openScreen(QStringLiteral("frmModifFiche")));
        QVERIFY(screen);
        const QList<RecordKey> keys = screen->keys();
        QVERIFY2(keys.size() > 400 && keys.size() < 600, qPrintable(QString::number(keys.size())));
        for (const RecordKey &key : keys)
            QCOMPARE(session.records().record(key.refFiche)->numeroBague, key.numeroBague);
        QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("txtNumeroBague"))->text(), keys.first().numeroBague);
        QCOMPARE(fixture.env.prompter.texts().size(), 1);
        QVERIFY2(fixture.env.prompter.last().contains(QStringLiteral("endommagé")),
                 qPrintable(fixture.env.prompter.last()));
    }

    // Opening checks the whole file only when it changed since its last good check (size and time
    // of the last change); a file found damaged is no longer remembered as good.
    void theCheckIsSkippedOnlyWhileTheFileIsUnchanged()
    {
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        Session &session = fixture.session();

        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(!session.database.isDamaged());
        QTRY_VERIFY(!session.dailyBackup.running());
        session.database.close();
        const QString good = rememberedStamp(session, path);
        QCOMPARE(good, BreedingDatabase::stamp(path));

        // Damage under the file system, which leaves size and time as they were, is not looked for...
        const QDateTime modified = QFileInfo(path).lastModified();
        FileDamage::overwriteALeafOf(path, QStringLiteral("Identites"));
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
        QCOMPARE(rememberedStamp(session, path), QString());
    }

    // A breed may end like the work file of older versions ("Cauchoisbackup"): it is a breeding of
    // its own. A compaction's work file has a name no breeding can take: not listed, refused as a
    // name, and still blocking the next compaction until the user removes it.
    void compactionWorkFileIsNoBreedingName()
    {
        BreedingFixture fixture;
        Session &session = fixture.session();
        const QString path = session.database.path();
        const QString folder = QFileInfo(path).path();
        session.database.close();
        fixture.env.prompter.answers.enqueue(true); // create it
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchoisbackup")));
        QCOMPARE(QFileInfo(session.database.path()).fileName(), QStringLiteral("Pigeons__Cauchoisbackup.sqlite"));
        Record bird;
        bird.numeroBague = QStringLiteral("FR-1");
        bird.anneeNaissance = 2024;
        session.records().insert(bird);
        BreedingOpener::FermeBase(session);
        QCOMPARE(BreedingCatalog::list(folder).breeds, (QStringList{"Cauchois", "Cauchoisbackup"}));
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        fixture.env.prompter.clear();
        BreedingOpener::compactCurrent(session);
        QCOMPARE(fixture.env.prompter.last(),
                 QStringLiteral(" Les données de votre elevage ont été optimisées avec succés "));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Pigeons__Cauchoisbackup.sqlite")));

        const QString work = BreedingDatabase::compactionWorkFile(path.chopped(7));
        QVERIFY(QFile::copy(path, work));
        const std::optional<BreedingCatalog::Name> name = BreedingCatalog::nameOf(QFileInfo(work).fileName());
        QVERIFY(name.has_value());
        QVERIFY(!checkBreedingName(name->type, name->breed));
        QCOMPARE(BreedingCatalog::list(folder).breeds, (QStringList{"Cauchois", "Cauchoisbackup"}));
        fixture.env.prompter.clear();
        BreedingOpener::compactCurrent(session);
        QVERIFY2(fixture.env.prompter.texts().join(u'|').contains(QStringLiteral("existe déjà")),
                 qPrintable(fixture.env.prompter.texts().join(u'|')));
        QVERIFY(QFile::exists(work));
    }

    // An index that lost a row passes SQLite's quick check: the opening finds it all the same,
    // before anything is saved into the damaged file.
    void anIndexThatLostARowIsFoundAtOpening()
    {
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        FileDamage::leaveARowOutOfIndex(
            path, QStringLiteral("idxIdentitesAnnee"),
            QStringLiteral("INSERT INTO Identites (numeroBague, anneeNaissance) VALUES ('FR-PERDUE', 2024)"));
        const QByteArray before = bytesOf(path);
        Session &session = fixture.session();
        fixture.env.prompter.clear();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(session.database.isDamaged());
        QCOMPARE(fixture.env.prompter.texts(), QStringList{session.database.damageNotice()});
        QVERIFY(session.database.damageNotice().contains(QStringLiteral("idxIdentitesAnnee")));
        Record r;
        r.numeroBague = QStringLiteral("NEW-1");
        r.anneeNaissance = 2024;
        QVERIFY_THROWS_EXCEPTION(NidarelError, session.records().insert(r));
        session.dailyBackup.wait();
        BreedingOpener::FermeBase(session);
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(rememberedStamp(session, path), QString());
    }

    // Damage found after the opening, by a read or by the day's copy, when the file still has the
    // size and time of its last good check: the breeding turns read-only at once, with the notice
    // of the opening, told once, and is no longer remembered as good.
    void damageFoundAfterTheOpening_data()
    {
        QTest::addColumn<bool>("byTheDayCopy");
        QTest::newRow("a read meets a damaged page") << false;
        QTest::newRow("the day's copy meets an index that lost a row") << true;
    }
    void damageFoundAfterTheOpening()
    {
        QFETCH(bool, byTheDayCopy);
        BreedingFixture fixture;
        const QString path = closedBreedingOfManyPages(fixture);
        Session &session = fixture.session();
        if (byTheDayCopy) {
            FileDamage::leaveARowOutOfIndex(
                path, QStringLiteral("idxIdentitesAnnee"),
                QStringLiteral("INSERT INTO Identites (numeroBague, anneeNaissance) VALUES ('FR-PERDUE', 2024)"));
        } else {
            // The day has its copy already, made before the damage.
            Backups::make(path, Backups::folder(QStringLiteral("Pigeons"), QStringLiteral("Cauchois")),
                          session.clock.now(), 10);
            FileDamage::overwriteALeafOf(path, QStringLiteral("Identites"));
        }
        // Believed sound: remembered as such, with the size and time it has now.
        session.settings.write(QStringLiteral("Nidarel"), QStringLiteral("Verifications"), QFileInfo(path).fileName(),
                               BreedingDatabase::stamp(path));
        const QByteArray before = bytesOf(path);

        fixture.env.prompter.clear();
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        QVERIFY(!session.database.isDamaged());
        QStringList told;
        if (byTheDayCopy) {
            session.dailyBackup.wait();
            told = fixture.env.prompter.texts();
        } else {
            try {
                session.records().recordsOfYear(2024);
                QFAIL("the damaged page was read without an error");
            } catch (const NidarelError &error) {
                told = fixture.env.prompter.texts() << error.description();
            }
        }
        QVERIFY(session.database.isDamaged());
        QCOMPARE(told, QStringList{session.database.damageNotice()});
        QVERIFY(told.first().contains(QStringLiteral("lecture seule")));
        QCOMPARE(rememberedStamp(session, path), QString());
        try {
            Record r;
            r.numeroBague = QStringLiteral("NEW-1");
            r.anneeNaissance = 2024;
            session.records().insert(r);
            QFAIL("a save went into the damaged file");
        } catch (const NidarelError &error) {
            QVERIFY2(error.description().contains(QStringLiteral("endommagé")), qPrintable(error.description()));
        }
        BreedingOpener::FermeBase(session);
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(rememberedStamp(session, path), QString());
    }

    // Writes into a damaged breeding are refused for every store, whatever the screen.
    void aDamagedBreedingRefusesEveryWrite()
    {
        BreedingFixture fixture;
        const qint64 male = fixture.record(QStringLiteral("M-1"), 2024, QStringLiteral("Male"));
        const qint64 female = fixture.record(QStringLiteral("F-1"), 2024, QStringLiteral("Femelle"));
        const qint64 aviary = fixture.aviary(QStringLiteral("Nord"));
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
            [&] { session.couples().createCouple(male, female, {0, 1, 1, QStringLiteral("2024"), aviary, 1}); },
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
