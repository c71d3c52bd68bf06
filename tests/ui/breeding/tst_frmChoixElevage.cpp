/*
 * Tests for the breeding-choice dialog, frmChoixElevage. Each test builds a fresh TestEnvironment
 * whose session, settings, prompter and sound player are shared with the screen built on it. The
 * test drives the screen's named child widgets through ScreenDriver, mostly by filling the two
 * combo boxes and clicking ENTRER. It then checks the messages the prompter recorded, the dialog
 * result, the files in the breedings folder and the last choice kept in settings. Any yes/no
 * answer must be queued on the prompter before the click that leads to the question.
 */
#include "core/breeding/BreedingDatabase.h"
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmNouveau.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <QtTest>

class tst_frmChoixElevage : public QObject
{
    Q_OBJECT

    static QByteArray bytesOf(const QString &path)
    {
        // A file that cannot be opened reads as an empty array, so a missing file compares like an
        // empty one.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Builds the path the same way the screen names its files. The trimming test shows the
    // Pigeons/Cauchois pair becoming "Pigeons__Cauchois.sqlite".
    static QString breedingPath(const QString &type, const QString &breed)
    {
        return ProgramFolder::breedingsFolder() + "/" + BreedingDatabase::fileName(type, breed);
    }

private slots:
    // With no breeding files and no saved choice, both lists are empty but the edit texts hold the
    // default pair. Building the screen creates the breedings folder.
    void firstStartShowsTheDefaults()
    {
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->count(), 0);
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->count(), 0);
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->currentText(), QStringLiteral("Pigeons"));
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->currentText(), QStringLiteral("Cauchois"));
        QVERIFY(QDir(ProgramFolder::breedingsFolder()).exists());
        QCOMPARE(screen.findChild<QLabel *>("lblTitre")->text(),
                 QStringLiteral("Veuillez selectionner l'Elevage ainsi que la race que vous souhaitez consulter"));
        QCOMPARE(ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->text(), QStringLiteral("ENTRER"));
    }

    // Empty files named type__breed.sqlite are enough to fill the lists, so only the names are
    // read. The breed list holds all three breeds, not just those of the chosen type, and the
    // saved pair becomes the current text.
    void listsComeFromTheFolderAndTheLastChoice()
    {
        TestEnvironment env;
        QDir().mkpath(ProgramFolder::breedingsFolder());
        for (const char *f : {"Pigeons__Cauchois.sqlite", "Pigeons__Mondain.sqlite", "Lapins__Geant.sqlite"}) {
            QFile file(ProgramFolder::breedingsFolder() + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The last choice is kept in the "courrant" section: nomE holds the type and nomR the
        // breed.
        env.settings.write("Nidarel", "courrant", "nomE", "Lapins");
        env.settings.write("Nidarel", "courrant", "nomR", "Geant");
        frmChoixElevage screen(env.session);
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->itemText(0), QStringLiteral("Lapins"));
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->itemText(1), QStringLiteral("Pigeons"));
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->count(), 3);
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->currentText(), QStringLiteral("Lapins"));
        QCOMPARE(ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->currentText(), QStringLiteral("Geant"));
    }

    // One row per empty box. Each message names the box that was left empty.
    void emptyBoxesAreRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QString>("message");
        QTest::newRow("type") << ""
                              << "Cauchois"
                              << "Vous avez oublié de séléctionner un type d'élevage, pour en creer un nouveau tapez "
                                 "simplement un nom d'élevage de votre choix dans la zone (Choix de l'élevage) !";
        QTest::newRow("breed") << "Pigeons"
                               << ""
                               << "Vous avez oublié de séléctionner une Race , pour en creer une nouvelle , tapez "
                                  "simplement le nom d'une race de votre choix dans la zone (Choix de la race) !";
    }
    // No answer is queued because a refusal is a plain message, not a question. The dialog stays
    // rejected, and no last choice is written.
    void emptyBoxesAreRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, breed);
        QFETCH(QString, message);
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->setEditText(type);
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->setEditText(breed);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(env.prompter.texts(), QStringList{message});
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomE"), QString());
    }

    // With the default pair and no file yet, ENTRER asks whether to create the breeding. The
    // queued false declines, so no file is made and no database is opened.
    void decliningTheCreationKeepsTheChoice()
    {
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        // Queued before the click, because the prompter takes its answer at the moment the screen
        // asks.
        env.prompter.answers.enqueue(false);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(env.prompter.shown.size(), 1);
        QCOMPARE(env.prompter.shown[0].text,
                 QStringLiteral("La race des Cauchois n'existe pas encore dans votre élevage de Pigeons souhaitez vous "
                                "la creer ? "));
        QCOMPARE(env.prompter.shown[0].title, QStringLiteral("Attention"));
        QVERIFY(!QFile::exists(breedingPath("Pigeons", "Cauchois")));
        QVERIFY(!env.session.database.isOpen());
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        // Not remembered as the last choice: the file does not exist.
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomE"), QString());
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomR"), QString());
    }

    // One name that is very long, one made only of the accented letter U+00E9, and one that climbs
    // out of the folder with "..".
    void aRefusedNameIsNotRemembered_data()
    {
        QTest::addColumn<QString>("breed");
        QTest::newRow("240 characters") << QString(240, QLatin1Char('a'));
        QTest::newRow("130 accented letters") << QString(130, QChar(0xE9));
        QTest::newRow("unsafe") << QStringLiteral("../../etc");
    }
    // A prior pair is written first, so the test can check that a refused name does not replace
    // it. Exactly one message is shown, and it is not a question.
    void aRefusedNameIsNotRemembered()
    {
        QFETCH(QString, breed);
        TestEnvironment env;
        env.settings.write("Nidarel", "courrant", "nomE", "Lapins");
        env.settings.write("Nidarel", "courrant", "nomR", "Geant");
        frmChoixElevage screen(env.session);
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->setEditText(breed);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(env.prompter.shown.size(), 1);
        QVERIFY(!env.prompter.shown[0].question);
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomE"), QStringLiteral("Lapins"));
        QCOMPARE(env.settings.read("Nidarel", "courrant", "nomR"), QStringLiteral("Geant"));
    }

    // With music on and the creation accepted, the new file is a byte copy of the template. The
    // two preference files named after the breed exist, the labels and hatching settings are
    // loaded, and a sound is played. The second half shows that an existing pair opens without a
    // prompt.
    void creatingABreedingOpensIt()
    {
        TestEnvironment env;
        env.settings.setMusicOn(true);
        frmChoixElevage screen(env.session);
        env.prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(env.session.database.isOpen());
        QCOMPARE(env.session.type, QStringLiteral("Pigeons"));
        QCOMPARE(env.session.breed, QStringLiteral("Cauchois"));
        QCOMPARE(bytesOf(breedingPath("Pigeons", "Cauchois")), bytesOf(ProgramFolder::templatePath()));
        QVERIFY(QFile::exists(ProgramFolder::preferencesFolder() + "/Cauchois"));
        QVERIFY(QFile::exists(ProgramFolder::preferencesFolder() + "/Cauchois_Graph"));
        QCOMPARE(env.session.labels.ringNumber, QStringLiteral("Bague"));
        QCOMPARE(env.session.hatchingDelay(), 18);
        QVERIFY(env.session.remindHatching);
        QCOMPARE(env.sound.lastPlayed(), QStringLiteral("Pig0.wav"));

        // The next time the same pair opens without a question.
        env.session.database.close();
        // Clears what the prompter recorded, so the emptiness check below only sees the second
        // screen.
        env.prompter.clear();
        frmChoixElevage again(env.session);
        ScreenDriver::child<QPushButton>(&again, "cmdEntrer")->click();
        QVERIFY(env.prompter.shown.isEmpty());
        QVERIFY(env.session.database.isOpen());
    }

    // Right after the opening the reminders run: a treatment due today is offered.
    void openingAnnouncesTodaysTreatments()
    {
        // Builds one bird, one care and an individual treatment with its reminder flag set, then
        // reopens the breeding through the screen.
        TestEnvironment env;
        env.openBreeding();
        const QSqlDatabase db = env.session.database.db();
        const qint64 bird = Sql::run(db, QStringLiteral("INSERT INTO Identites (numeroBague) VALUES ('A')"))
                                .lastInsertId()
                                .toLongLong();
        const qint64 care = Sql::run(db, QStringLiteral("INSERT INTO Soins (nomSoin) VALUES ('Vermifuge')"))
                                .lastInsertId()
                                .toLongLong();
        // The bound values follow the placeholders in order, refSoin then refFiche, so the care id
        // comes before the bird id.
        Sql::run(db,
                 QStringLiteral("INSERT INTO SoinIndividuel (refSoin, refFiche, dateAdministration, periodicite, "
                                "prevenir) VALUES (?, ?, '2024-03-01', 'J7', 1)"),
                 {care, bird});
        env.session.database.close();
        env.session.remindTreatment = false; // read again from the breeding
        frmChoixElevage screen(env.session);
        // Declines the offer to view the treatments. Only the wording of the question is checked.
        env.prompter.answers.enqueue(false);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QVERIFY(env.session.database.isOpen());
        QCOMPARE(env.prompter.texts(),
                 QStringList{QStringLiteral("Vous avez des soins à administrer aujourd'hui, voulez-vous les consulter "
                                            "maintenant ? ")});
    }

    // With the music setting "demande" set to "non", creating a breeding still opens it, but
    // nothing is played and lastPlayed stays empty.
    void noSoundUnlessSwitchedOn()
    {
        TestEnvironment env;
        env.settings.write("Nidarel", "Musique", "demande", "non");
        frmChoixElevage screen(env.session);
        env.prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QVERIFY(env.session.database.isOpen());
        QCOMPARE(env.sound.lastPlayed(), QString());
    }

    // Blanks around the names are dropped, so that the breeding is listed as the same file.
    void namesAreTrimmedAndListedBackAsCreated()
    {
        // Blanks are placed on both sides and in different amounts. The folder must end up with
        // exactly one file whose name has no blanks.
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")->setEditText(" Pigeons ");
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->setEditText("  Cauchois ");
        env.prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(QDir(ProgramFolder::breedingsFolder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Pigeons__Cauchois.sqlite")});
        QCOMPARE(env.session.type, QStringLiteral("Pigeons"));
        QCOMPARE(env.session.breed, QStringLiteral("Cauchois"));
        env.session.database.close();
        // A new screen built after closing must list the trimmed names as its first items, proving
        // the created file is read back under the same pair.
        frmChoixElevage listed(env.session);
        QCOMPARE(ScreenDriver::child<QComboBox>(&listed, "cmbChoixElevage")->itemText(0), QStringLiteral("Pigeons"));
        QCOMPARE(ScreenDriver::child<QComboBox>(&listed, "cmbChoixRace")->itemText(0), QStringLiteral("Cauchois"));
    }

    // A path-like breed name gets one plain message about the file name. The folder stays empty,
    // so the refusal happens before any file is written.
    void unsafeNamesAreRefusedBeforeAnyFile()
    {
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace")->setEditText("../../etc");
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(env.prompter.shown.size(), 1);
        QVERIFY(!env.prompter.shown[0].question);
        QVERIFY(env.prompter.last().contains("ne peut pas servir de nom de fichier"));
        QCOMPARE(QDir(ProgramFolder::breedingsFolder()).entryList(QDir::Files).size(), 0);
        QCOMPARE(screen.result(), int(QDialog::Rejected));
    }

    // The file holds 2048 'x' bytes, which cannot be read as a breeding database. The single
    // message reports it, the dialog is rejected, and the file is left byte for byte as it was.
    void aDamagedBreedingFileIsReported()
    {
        TestEnvironment env;
        QDir().mkpath(ProgramFolder::breedingsFolder());
        QFile file(breedingPath("Pigeons", "Cauchois"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        file.close();
        frmChoixElevage screen(env.session);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QCOMPARE(env.prompter.shown.size(), 1);
        QVERIFY(env.prompter.last().contains("n'est pas une base d'élevage lisible"));
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(breedingPath("Pigeons", "Cauchois")), QByteArray(2048, 'x'));
    }

    // The template is absent at the start. Accepting the creation writes it out again and still
    // opens the new breeding.
    void missingTemplateFileIsRewrittenFromTheProgram()
    {
        TestEnvironment env;
        QVERIFY(!QFile::exists(ProgramFolder::templatePath()));
        frmChoixElevage screen(env.session);
        env.prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&screen, "cmdEntrer")->click();
        QVERIFY(QFile::exists(ProgramFolder::templatePath()));
        QVERIFY(env.session.database.isOpen());
    }

    // Runs the same checks for the type button (CmdElevage) and the breed button (CmdRace).
    void autreFillsTheBox_data()
    {
        QTest::addColumn<bool>("typeButton");
        QTest::newRow("type") << true;
        QTest::newRow("breed") << false;
    }
    // whenModal registers a handler for the frmNouveau dialog that the button opens modally. The
    // handler reads the dialog's texts, presses OK with the box empty, then types a name and
    // presses Return.
    void autreFillsTheBox()
    {
        QFETCH(bool, typeButton);
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        // The test fails if whenModal sets missed.
        bool missed = false;
        QString title, question;
        whenModal(
            [&](QWidget *w) {
                auto *dialog = qobject_cast<frmNouveau *>(w);
                // A failing QVERIFY inside the lambda only returns from the lambda, so the checks
                // after the click also guard this path.
                QVERIFY(dialog);
                title = ScreenDriver::text(dialog, "lblTitre");
                question = ScreenDriver::child<QGroupBox>(dialog, "cdrQuestion")->title();
                // Empty first: the dialog stays and says why.
                ScreenDriver::click(dialog, "CmdOK");
                auto *box = ScreenDriver::child<QLineEdit>(dialog, "txtAjout");
                QTest::keyClicks(box, "Mondain");
                QTest::keyClick(box, Qt::Key_Return);
            },
            &missed);
        (typeButton ? ScreenDriver::child<QPushButton>(&screen, "CmdElevage")
                    : ScreenDriver::child<QPushButton>(&screen, "CmdRace"))
            ->click();
        QVERIFY(!missed);
        QCOMPARE(title, typeButton ? QStringLiteral("Ajout d'un elevage") : QStringLiteral("Ajout d'une race"));
        QCOMPARE(question, typeButton ? QStringLiteral("Veuillez taper dans cette zone le nom d'un elevage  !")
                                      : QStringLiteral("Veuillez taper dans cette zone le nom d'une race  !"));
        // The one recorded message comes from pressing OK on the empty box.
        QCOMPARE(env.prompter.texts(),
                 QStringList{typeButton ? QStringLiteral("Veuillez taper le nom d'un elevage dans la zone de text ou  "
                                                         "cliquez sur le bouton annuler !.")
                                        : QStringLiteral("Veuillez taper le nom d'une race dans la zone de text ou  "
                                                         "cliquez sur le bouton annuler !.")});
        QCOMPARE((typeButton ? ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")
                             : ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace"))
                     ->currentText(),
                 QStringLiteral("Mondain"));
        // The name only fills the box: it is not added to the list.
        QCOMPARE((typeButton ? ScreenDriver::child<QComboBox>(&screen, "cmbChoixElevage")
                             : ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace"))
                     ->count(),
                 0);
    }

    // The "X" button, Command1, emits endProgramRequested exactly once, leaves the dialog rejected
    // and shows no message.
    void crossEndsTheProgram()
    {
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        QSignalSpy spy(&screen, &frmChoixElevage::endProgramRequested);
        ScreenDriver::child<QPushButton>(&screen, "Command1")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QVERIFY(env.prompter.shown.isEmpty());
    }

    // The window is left only by ENTRER or "X": Escape does nothing, and the window
    // manager's close button ends the program like "X" rather than leaving no breeding.
    void escapeStaysAndClosingEndsTheProgram()
    {
        TestEnvironment env;
        frmChoixElevage screen(env.session);
        QSignalSpy spy(&screen, &frmChoixElevage::endProgramRequested);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Escape is sent to the focused race box. On a plain QDialog it would reject the dialog;
        // here the window must stay visible.
        QTest::keyClick(ScreenDriver::child<QComboBox>(&screen, "cmbChoixRace"), Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QCOMPARE(spy.count(), 0);

        // close() goes through the close event, which must give the same single end request as
        // "X".
        screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QVERIFY(env.prompter.shown.isEmpty());
    }
};

NIDAREL_TEST_MAIN(tst_frmChoixElevage)
#include "tst_frmChoixElevage.moc"
