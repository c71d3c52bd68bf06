/*
 * Tests the daily backup copy made when a breeding opens, the copy made before a file is upgraded,
 * and the restoration dialog. The helpers work on the Lapins/Fauve breeding: enter() opens it
 * through BreedingOpener, copies() lists the backup folder, and cells() flattens the dialog's grid
 * into comparable text. The copy tests go through real openings and must wait on the session's
 * dailyBackup before listing files. The dialog tests instead seed the folder with Backups::make at
 * chosen times, and answer its questions through the test prompter's queued answers.
 */
#include "core/breeding/Backups.h"
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "core/common/TextTableModel.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/breeding/frmRestauration.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// Copies made on their own at opening and before an upgrade, and the restoration dialog.
class tst_frmRestauration : public QObject
{
    Q_OBJECT

    static QString folder() { return Backups::folder("Lapins", "Fauve"); }
    // Names begin with the date and time, as in "2024-03-15_120000.sqlite", so sorting by name
    // also sorts them in time order.
    static QStringList copies() { return QDir(folder()).entryList({"*.sqlite"}, QDir::Files, QDir::Name); }
    // OuvreBase is given only the session, so the type and breed are set on it first; the return
    // value is the opening's success.
    static bool enter(TestEnvironment &env)
    {
        env.session.type = "Lapins";
        env.session.breed = "Fauve";
        return BreedingOpener::OuvreBase(env.session);
    }
    // Cells are joined with " | ", so an empty cell shows as two spaces between bars, as in the
    // damaged row expected below.
    static QStringList cells(const QTableView *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                row << grid->model()->index(r, c).data().toString();
            out << row.join(" | ");
        }
        return out;
    }

private slots:
    // The test clock stands at 15 March 2024, 12:00:00, as the first copy's name shows.
    void firstOpeningOfTheDayMakesACopy()
    {
        TestEnvironment env;
        env.prompter.answers.enqueue(true); // create the breeding
        QVERIFY(enter(env));
        // The copy is made aside, so without this wait copies() could run before the file exists.
        env.session.dailyBackup.wait(); // made aside
        QCOMPARE(copies(), QStringList{"2024-03-15_120000.sqlite"});
        BreedingOpener::FermeBase(env.session);
        QVERIFY(enter(env));
        // A second opening on the same day adds no copy.
        QCOMPARE(copies().size(), 1);
        BreedingOpener::FermeBase(env.session);
        // Moving the clock to the next day makes the following opening take a new copy beside the
        // first.
        env.clock.setToday(QDate(2024, 3, 16));
        QVERIFY(enter(env));
        env.session.dailyBackup.wait();
        QCOMPARE(copies(), (QStringList{"2024-03-15_120000.sqlite", "2024-03-16_120000.sqlite"}));
        // Making the copies put no message before the user.
        QCOMPARE(env.prompter.texts().size(), 1); // only the creation question
    }

    // A file sits at the backup folder's own path, so the folder cannot be created and the copy
    // fails.
    void aCopyThatFailsIsToldAndTheBreedingStillOpens()
    {
        TestEnvironment env;
        env.prompter.answers.enqueue(true);
        // Only the parent is created, so the blocking file can be written where the folder would
        // go.
        QDir().mkpath(QFileInfo(folder()).path());
        QFile blocker(folder()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(enter(env));
        QVERIFY(env.session.database.isOpen());
        // Told once the copy has failed, on the program's own thread.
        QTRY_VERIFY(env.prompter.last().startsWith("La sauvegarde du jour n'a pas pu être faite : "));
        // The failure message does not close the breeding.
        QVERIFY(env.session.database.isOpen());
    }

    // Dropping two columns and setting user_version to 2 makes a fresh breeding look older;
    // reopening it must upgrade it to 8, while the copy keeps version 2.
    void anOlderFileIsCopiedBeforeItsUpgrade()
    {
        TestEnvironment env;
        env.openBreeding("Lapins", "Fauve");
        const QString path = env.session.database.path();
        Sql::run(env.session.database.db(), "ALTER TABLE Soins DROP COLUMN delaiAttente");
        Sql::run(env.session.database.db(), "ALTER TABLE SoinIndividuel DROP COLUMN dateFin");
        Sql::run(env.session.database.db(), "PRAGMA user_version = 2");
        // Closed so that enter() reopens the file and goes through the upgrade.
        env.session.database.close();

        QVERIFY(enter(env));
        QCOMPARE(Sql::scalar(env.session.database.db(), "PRAGMA user_version").toInt(), 8);
        const QList<Backups::Entry> entries = Backups::list(folder());
        QCOMPARE(entries.size(), 1); // made before the upgrade, it is also the day's copy
        // A separate connection named "copy" reads the backup without touching the session's
        // connection.
        QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
        copy.setDatabaseName(entries.last().path);
        QVERIFY(copy.open());
        QCOMPARE(Sql::scalar(copy, "PRAGMA user_version").toInt(), 2);
        copy.close();
        // The handle is cleared before removeDatabase, which Qt warns about while a connection to
        // that name is still in use.
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase("copy");
        QVERIFY(path.endsWith("Lapins__Fauve.sqlite"));
    }

    // Three copies of a 300-record breeding are made; the newest is overwritten after its first
    // 4096 bytes.
    void dialogListsTheCopiesAndRefusesADamagedOne()
    {
        TestEnvironment env;
        env.openBreeding("Lapins", "Fauve");
        const QString path = env.session.database.path();
        // The 300 records give the count that the Fiches column and the confirmation must show.
        for (int i = 0; i < 300; ++i)
            Sql::run(env.session.database.db(), "INSERT INTO Identites (numeroBague) VALUES (?)", {i});
        Backups::make(path, folder(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)), 10);
        // Two copies in the same minute are told apart by their seconds.
        Backups::make(path, folder(), QDateTime(QDate(2024, 3, 1), QTime(8, 30, 41)), 10);
        const QString broken = Backups::make(path, folder(), QDateTime(QDate(2024, 3, 14), QTime(19, 5)), 10);
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Everything after byte 4096 is replaced with 'z', size minus 4096 bytes of it,
            // leaving the first 4096 bytes as they were.
            file.seek(4096);
            file.write(QByteArray(int(file.size() - 4096), 'z'));
        }

        frmRestauration dialog(env.session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *grid = child<QTableView>(&dialog, "grdSauvegardes");
        // Rows run newest first. The damaged copy has an empty count, and only the two copies in
        // the same minute show their seconds, 08:30:41 and 08:30:00.
        QCOMPARE(cells(grid),
                 (QStringList{"14/03/2024 à 19:05 |  | Sauvegarde endommagée", "01/03/2024 à 08:30:41 | 300 | Bonne",
                              "01/03/2024 à 08:30:00 | 300 | Bonne"}));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), "Fiches");
        QVERIFY(!child<QLabel>(&dialog, "lblAucune")->isVisible());

        // The newest is selected first: damaged, it is refused.
        click(&dialog, "cmdRestaurer");
        // The refusal names the copy; the dialog stays open with nothing chosen.
        QCOMPARE(env.prompter.texts(),
                 QStringList{"La sauvegarde du 14/03/2024 à 19:05 est endommagée : elle ne peut pas être restaurée."});
        QVERIFY(!dialog.chosen());
        QVERIFY(dialog.isVisible());

        // The sound one, declined then confirmed.
        grid->selectRow(2);
        // A false answer declines the confirmation question, so nothing is chosen.
        env.prompter.answers.enqueue(false);
        click(&dialog, "cmdRestaurer");
        QVERIFY(env.prompter.shown.last().question);
        QVERIFY2(env.prompter.last().contains("du 01/03/2024 à 08:30:00 (300 fiches)"),
                 qPrintable(env.prompter.last()));
        QVERIFY(!dialog.chosen());
        env.prompter.answers.enqueue(true);
        click(&dialog, "cmdRestaurer");
        // Once confirmed, the dialog is accepted and the chosen entry carries its 300 records.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.chosen());
        QCOMPARE(dialog.chosen()->records, 300);
    }

    // With an empty backup folder, the "none" label shows and the restore button is disabled.
    void noCopyYet()
    {
        TestEnvironment env;
        env.openBreeding("Lapins", "Fauve");
        frmRestauration dialog(env.session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(child<QLabel>(&dialog, "lblAucune")->isVisible());
        QVERIFY(!child<QPushButton>(&dialog, "cmdRestaurer")->isEnabled());
    }
};

NIDAREL_TEST_MAIN(tst_frmRestauration)
#include "tst_frmRestauration.moc"
