#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/import/AccessMapping.h"
#include "core/import/BreedingImport.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "support/ToolRun.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmImportation.h"
#include "ui/breeding/frmNomImportation.h"
#include "ui/breeding/frmRapportImportation.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/shell/frmMain.h"

#include "support/TestMain.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QtTest>

using namespace ScreenDriver;

// A breeding kept as an Access file, converted as the breeder does it: from the selection,
// which offers the conversion of a .mdb it lists, and from the menu, for any .mdb. The files
// are written by nidarel-makemdb from a generated breeding and read by the reader the build
// made; where nidarel-makemdb is not built, the tests skip.
class tst_AccessImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_source;  // the generated breeding
    QString m_jet4;    // the same rows as an Access 2000 file
    QString m_jet3Odd; // an Access 97 file whose pedigrees have faults

    // Acts on the program's windows as each one shows, in the order expected. What a window
    // does once shown (an import running, a dialog waiting) goes on meanwhile.
    class WindowScript : public QObject
    {
    public:
        using Act = std::function<void(QWidget *)>;
        WindowScript() { qApp->installEventFilter(this); }
        ~WindowScript() override { qApp->removeEventFilter(this); }
        WindowScript &then(const QString &window, Act act)
        {
            m_steps.append({window, std::move(act)});
            return *this;
        }
        QStringList missed() const
        {
            QStringList names;
            for (const auto &step : m_steps)
                names << step.first;
            return names;
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() && !m_steps.isEmpty() &&
                static_cast<QWidget *>(watched)->isWindow() && watched->objectName() == m_steps.first().first) {
                const Act act = m_steps.takeFirst().second;
                act(static_cast<QWidget *>(watched));
            }
            return false;
        }

    private:
        QList<std::pair<QString, Act>> m_steps;
    };

    // Presses a button of the window once the window waits for the breeder.
    static WindowScript::Act press(const QString &button)
    {
        return
            [button](QWidget *window) { QTimer::singleShot(0, window, [window, button] { click(window, button); }); };
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString breedingPath(const QString &type, const QString &breed)
    {
        return QDir(ProgramFolder::breedingsFolder()).filePath(BreedingDatabase::fileName(type, breed));
    }

    // A copy of an Access fixture, under that name in that folder.
    static QString place(const QString &fixture, const QString &folder, const QString &name)
    {
        QDir().mkpath(folder);
        const QString to = QDir(folder).filePath(name);
        if (!QFile::copy(fixture, to))
            qFatal("cannot copy %s", qPrintable(fixture));
        return to;
    }

    // Every table's rows, counted.
    static QMap<QString, qint64> counts(const QSqlDatabase &db)
    {
        QMap<QString, qint64> rows;
        for (const AccessMapping::Table &table : AccessMapping::all())
            rows[table.name] = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong();
        return rows;
    }
    QMap<QString, qint64> sourceCounts() const
    {
        ScopedConnection source(m_source, true);
        return counts(source.db());
    }

    // What the breedings' folder holds besides what the test put there.
    static QStringList folderFiles()
    {
        return QDir(ProgramFolder::breedingsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase()
    {
#ifndef NIDAREL_MAKEMDB
        QSKIP("nidarel-makemdb is not built here");
#else
        // The program finds its reader beside itself, else on the PATH: here the build's.
        const QString readerFolder = QFileInfo(QStringLiteral(NIDAREL_IMPORT_READER)).absolutePath();
        qputenv("PATH", (readerFolder + QLatin1Char(':')).toUtf8() + qgetenv("PATH"));
        QCOMPARE(QFileInfo(MdbReading::findReader()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(NIDAREL_IMPORT_READER)).canonicalFilePath());

        m_source = m_dir.filePath(QStringLiteral("source.sqlite"));
        m_jet4 = m_dir.filePath(QStringLiteral("jet4.mdb"));
        runTool(QStringLiteral(NIDAREL_MAKEBREEDING), {QStringLiteral("--seasons"), QStringLiteral("1"),
                                                       QStringLiteral("--seed"), QStringLiteral("1"), m_source});
        runTool(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet4"), m_source, m_jet4});

        // A mother born after her product: a fault the pedigree checks find on the result.
        const QString odd = m_dir.filePath(QStringLiteral("odd.sqlite"));
        QVERIFY(QFile::copy(m_source, odd));
        {
            ScopedConnection db(odd, false);
            Sql::run(db.db(), QStringLiteral("UPDATE Identites SET anneeNaissance = 2099 WHERE refFiche = "
                                             "(SELECT c.refFemelle FROM EnfantsParents ep INNER JOIN Couples c "
                                             "ON c.refCouple = ep.refCouple ORDER BY ep.refFicheEnfant LIMIT 1)"));
        }
        m_jet3Odd = m_dir.filePath(QStringLiteral("odd.mdb"));
        runTool(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet3"), odd, m_jet3Odd});
#endif
    }

    // The selection lists the Access file like a breeding; entering it offers the conversion,
    // which runs with its progress and its report and opens the breeding with every row. Said
    // no, nothing is made and the selection stays.
    void theSelectionOffersTheConversion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void theSelectionOffersTheConversion()
    {
        QFETCH(bool, yes);
        TestEnvironment env;
        TestHub hub(env.session);
        const QString access = place(m_jet4, ProgramFolder::breedingsFolder(), QStringLiteral("Pigeons__Cauchois.mdb"));
        const QByteArray before = bytesOf(access);
        frmChoixElevage selection(env.session);
        QCOMPARE(child<QComboBox>(&selection, "cmbChoixRace")->findText(QStringLiteral("Cauchois")), 0);

        env.prompter.answers.enqueue(yes);
        WindowScript script;
        QStringList tablesShown;
        int lastStep = -1;
        std::optional<QStringList> progressFaults; // what a screen reader misses, once rows come
        if (yes)
            script
                .then(QStringLiteral("frmImportation"),
                      [&](QWidget *window) {
                          // What the breeder sees move: the table read and the bar.
                          auto *bar = child<QProgressBar>(window, "prgImportation");
                          connect(bar, &QProgressBar::valueChanged, window, [&, window, bar](int) {
                              const QString table = text(window, "lblTable");
                              if (tablesShown.isEmpty() || tablesShown.last() != table)
                                  tablesShown << table;
                              lastStep = bar->value() * 100 / bar->maximum();
                              if (!progressFaults)
                                  progressFaults = unnamedControls(window) + muteLabels(window);
                          });
                      })
                .then(QStringLiteral("frmRapportImportation"), [&](QWidget *window) {
                    const QString report = child<QPlainTextEdit>(window, "txtRapport")->toPlainText();
                    QVERIFY2(report.contains(QStringLiteral("Access 2000 à 2003, Jet 4")), qPrintable(report));
                    press(QStringLiteral("cmdFermer"))(window);
                });
        child<QPushButton>(&selection, "cmdEntrer")->click();

        QCOMPARE(env.prompter.shown.value(0).text,
                 QStringLiteral("La race des Cauchois de votre élevage de Pigeons est enregistrée dans un fichier "
                                "Access (Pigeons__Cauchois.mdb). Voulez-vous la convertir maintenant ? Le fichier "
                                "Access d'origine reste tel qu'il est."));
        QVERIFY(env.prompter.shown.value(0).question);
        QVERIFY2(script.missed().isEmpty(), qPrintable(script.missed().join(u',')));
        QCOMPARE(bytesOf(access), before);
        if (!yes) {
            QCOMPARE(env.prompter.shown.size(), 1);
            QCOMPARE(selection.result(), int(QDialog::Rejected));
            QVERIFY(!env.session.database.isOpen());
            QCOMPARE(folderFiles(), QStringList{QStringLiteral("Pigeons__Cauchois.mdb")});
            return;
        }
        QCOMPARE(selection.result(), int(QDialog::Accepted));
        QVERIFY(env.session.database.isOpen());
        QCOMPARE(env.session.database.path(), breedingPath("Pigeons", "Cauchois"));
        QCOMPARE(counts(env.session.database.db()), sourceCounts());
        QVERIFY(counts(env.session.database.db()).value(QStringLiteral("Identites")) > 0);
        QVERIFY2(tablesShown.contains(QStringLiteral("Identites")), qPrintable(tablesShown.join(u',')));
        QCOMPARE(lastStep, 100);
        QCOMPARE(progressFaults, std::optional<QStringList>(QStringList()));
        QCOMPARE(env.prompter.unexpectedQuestions, 0);
        // From now on the breeding is the converted file; the Access file is no longer offered.
        QCOMPARE(BreedingCatalog::list(ProgramFolder::breedingsFolder()).breeds,
                 QStringList{QStringLiteral("Cauchois")});
    }

    // Cancelling stops the reading: no breeding, no work file, nothing said, the selection stays.
    void cancellingLeavesNothing()
    {
        TestEnvironment env;
        TestHub hub(env.session);
        place(m_jet4, ProgramFolder::breedingsFolder(), QStringLiteral("Pigeons__Cauchois.mdb"));
        frmChoixElevage selection(env.session);
        env.prompter.answers.enqueue(true);
        bool cancelled = false;
        WindowScript script;
        script.then(QStringLiteral("frmImportation"), [&](QWidget *window) {
            // As soon as the first rows are in.
            connect(child<QProgressBar>(window, "prgImportation"), &QProgressBar::valueChanged, window,
                    [&, window](int value) {
                        if (value > 0 && !cancelled) {
                            cancelled = true;
                            click(window, "cmdAnnuler");
                        }
                    });
        });
        // Closed should it come, so that a cancel that failed says so.
        script.then(QStringLiteral("frmRapportImportation"), press(QStringLiteral("cmdFermer")));
        child<QPushButton>(&selection, "cmdEntrer")->click();

        QVERIFY(cancelled);
        QCOMPARE(script.missed(), QStringList{QStringLiteral("frmRapportImportation")});
        QCOMPARE(env.prompter.shown.size(), 1); // the offer only
        QCOMPARE(selection.result(), int(QDialog::Rejected));
        QVERIFY(!env.session.database.isOpen());
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("Pigeons__Cauchois.mdb")});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A file that is no Access breeding is refused with the reason, in French, and leaves
    // nothing behind.
    void aDamagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray random(64 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(23);
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("random bytes") << random << QStringLiteral("Le fichier %1 n'est pas un fichier Access.");
        QTest::newRow("0 bytes") << QByteArray()
                                 << QStringLiteral("Le fichier %1 est vide : ce n'est pas un fichier Access.");
        QTest::newRow("truncated") << bytesOf(m_jet4).left(bytesOf(m_jet4).size() / 2)
                                   << QStringLiteral("Le fichier %1 est incomplet : il s'arrête avant la fin de ses "
                                                     "données (une copie interrompue ?). Importez une copie complète.");
    }
    void aDamagedFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TestEnvironment env;
        TestHub hub(env.session);
        QDir().mkpath(ProgramFolder::breedingsFolder());
        const QString access = QDir(ProgramFolder::breedingsFolder()).filePath(QStringLiteral("Pigeons__Cauchois.mdb"));
        QFile file(access);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        frmChoixElevage selection(env.session);
        env.prompter.answers.enqueue(true);
        child<QPushButton>(&selection, "cmdEntrer")->click();

        QCOMPARE(env.prompter.texts().value(1), reason.arg(QDir::toNativeSeparators(access)));
        QCOMPARE(env.prompter.shown.size(), 2);
        QCOMPARE(selection.result(), int(QDialog::Rejected));
        QVERIFY(!env.session.database.isOpen());
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("Pigeons__Cauchois.mdb")});
        QCOMPARE(bytesOf(access), bytes);
    }

    // From the menu: any .mdb, converted under the names proposed from its file name or typed
    // (a refused name is said and can be typed again), then opened when the breeder wants.
    void theMenuConvertsAnyAccessFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("proposed"); // type, breed
        QTest::addColumn<QStringList>("typed");    // type, breed, then the next try's
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<QString>("converted"); // the breeding file made
        QTest::newRow("proposed names") << "Pigeons__Mondain.mdb" << QStringList{"Pigeons", "Mondain"} << QStringList{}
                                        << QStringList{} << "Pigeons__Mondain.sqlite";
        QTest::newRow("a name with __ inside") << "Lapins__Rex__Castor.mdb" << QStringList{"Lapins", "Rex__Castor"}
                                               << QStringList{} << QStringList{} << "Lapins__Rex__Castor.sqlite";
        QTest::newRow("no proposal, typed") << "vieil élevage.mdb" << QStringList{"", ""}
                                            << QStringList{"Lapins", "Rex"} << QStringList{} << "Lapins__Rex.sqlite";
        QTest::newRow("refused, then typed again")
            << "vieux.mdb" << QStringList{"", ""} << QStringList{"Pi__geons", "Cauchois", "Poules", "Soie"}
            << QStringList{"Le nom d'élevage \"Pi__geons\" ne peut pas contenir \"__\" ni finir par \"_\" : il ne "
                           "serait pas relu tel quel. Veuillez choisir un autre nom."}
            << "Poules__Soie.sqlite";
        QTest::newRow("an existing breeding")
            << "Pigeons__Cauchois.mdb" << QStringList{"Pigeons", "Cauchois"} << QStringList{"", "", "Pigeons", "Ancien"}
            << QStringList{"L'élevage %1 existe déjà : il n'est pas remplacé par l'importation."}
            << "Pigeons__Ancien.sqlite";
    }
    void theMenuConvertsAnyAccessFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, proposed);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, refusals);
        QFETCH(QString, converted);
        TestEnvironment env;
        frmMain window(env.prompter, env.clock, env.settings);
        env.prompter.answers.enqueue(true); // a new breeding open meanwhile
        QVERIFY(BreedingOpener::enter(window.session(), QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        env.prompter.clear();
        const QString access =
            place(m_jet4, m_dir.filePath(QStringLiteral("ailleurs %1").arg(QTest::currentDataTag())), fileName);
        env.prompter.files.enqueue(access);
        env.prompter.answers.enqueue(true); // open it

        QStringList proposedShown;
        WindowScript script;
        script.then(QStringLiteral("frmNomImportation"), [&](QWidget *dialog) {
            proposedShown << text(dialog, "txtType") << text(dialog, "txtRace");
            QTimer::singleShot(0, dialog, [&, dialog] {
                for (qsizetype i = 0; i < typed.size(); i += 2) {
                    if (!typed[i].isEmpty())
                        ScreenDriver::typeText(child<QLineEdit>(dialog, "txtType"), typed[i]);
                    if (!typed[i + 1].isEmpty())
                        ScreenDriver::typeText(child<QLineEdit>(dialog, "txtRace"), typed[i + 1]);
                    if (i + 2 < typed.size())
                        click(dialog, "cmdConvertir"); // refused: the dialog stays
                }
                click(dialog, "cmdConvertir");
                if (dialog->isVisible()) // not converted: given up, so that the test goes on
                    click(dialog, "cmdAnnuler");
            });
        });
        script.then(QStringLiteral("frmRapportImportation"), press(QStringLiteral("cmdFermer")));
        window.findChild<QAction *>(QStringLiteral("mnuImporterAccess"))->trigger();

        QVERIFY2(script.missed().isEmpty(), qPrintable(script.missed().join(u',')));
        QCOMPARE(env.prompter.fileDialogTitles.value(0), QStringLiteral("Importer un élevage Access (.mdb)"));
        QCOMPARE(proposedShown, proposed);
        QStringList expected;
        for (const QString &refusal : std::as_const(refusals))
            expected << (refusal.contains(QStringLiteral("%1"))
                             ? refusal.arg(QDir::toNativeSeparators(breedingPath("Pigeons", "Cauchois")))
                             : refusal);
        const QString type = converted.section(QStringLiteral("__"), 0, 0);
        const QString breed = converted.section(QStringLiteral("__"), 1).chopped(7);
        expected << QStringLiteral("Voulez-vous ouvrir maintenant l'élevage converti, %1 pour la race %2 ?")
                        .arg(type, breed);
        QCOMPARE(env.prompter.texts().mid(0, expected.size()), expected);
        QVERIFY(QFile::exists(QDir(ProgramFolder::breedingsFolder()).filePath(converted)));
        QCOMPARE(window.session().database.path(), QDir(ProgramFolder::breedingsFolder()).filePath(converted));
        QCOMPARE(window.windowTitle(), QStringLiteral("Elevage de %1 pour la race  %2").arg(type, breed));
        QCOMPARE(counts(window.session().database.db()), sourceCounts());
        // The Access file stays where it was, as it was; nothing else was left in the folder.
        QCOMPARE(bytesOf(access), bytesOf(m_jet4));
        QStringList breedings = {QStringLiteral("Pigeons__Cauchois.sqlite"), converted};
        breedings.sort();
        QCOMPARE(folderFiles(), breedings);
    }

    // The pedigree faults found on the converted breeding are offered once it is open; the
    // report can be saved as a UTF-8 text file, named after the breeding.
    void pedigreeFaultsAreOfferedAndTheReportSaved()
    {
        TestEnvironment env;
        TestHub hub(env.session);
        place(m_jet3Odd, ProgramFolder::breedingsFolder(), QStringLiteral("Pigeons__Cauchois.mdb"));
        const QString saved = m_dir.filePath(QStringLiteral("rapport"));
        env.prompter.files.enqueue(saved);
        env.prompter.answers.enqueue(true); // convert
        env.prompter.answers.enqueue(true); // show the pedigree faults
        QString report;
        WindowScript script;
        script.then(QStringLiteral("frmRapportImportation"), [&](QWidget *window) {
            report = child<QPlainTextEdit>(window, "txtRapport")->toPlainText();
            QTimer::singleShot(0, window, [window] {
                click(window, "cmdEnregistrer");
                click(window, "cmdFermer");
            });
        });
        frmChoixElevage selection(env.session);
        child<QPushButton>(&selection, "cmdEntrer")->click();

        QVERIFY(env.session.database.isOpen());
        QVERIFY2(report.contains(QStringLiteral("Access 97, Jet 3")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("est née après lui")), qPrintable(report));
        QCOMPARE(env.prompter.fileDialogTitles, QStringList{QStringLiteral("Enregistrer le rapport d'importation")});
        QCOMPARE(env.prompter.fileDialogFolders,
                 QStringList{QDir(ProgramFolder::breedingsFolder())
                                 .filePath(QStringLiteral("Pigeons__Cauchois - rapport d'importation.txt"))});
        QCOMPARE(QString::fromUtf8(bytesOf(saved + QStringLiteral(".txt"))), report);
        const qsizetype faults = env.session.pedigreeChecks().run().size();
        QVERIFY(faults > 0);
        QCOMPARE(env.prompter.texts().value(1),
                 QStringLiteral("La vérification de la généalogie de l'élevage converti a relevé %1 problème(s). "
                                "Voulez-vous les voir maintenant ?")
                     .arg(faults));
        QCOMPARE(hub.calls, QStringList{QStringLiteral("checkPedigrees")});
        QVERIFY(hub.find<frmVerifGenealogie>());
    }

    // What a screen reader finds on the report and the naming: every control named, every
    // label said (the progress window is read while it runs, above).
    void theWindowsAreReadAloud()
    {
        TestEnvironment env;
        ImportReport report;
        report.source = QStringLiteral("/tmp/Pigeons__Cauchois.mdb");
        report.jetVersion = 4;
        frmRapportImportation shown(env.session, report, QString());
        frmNomImportation naming(env.session, QStringLiteral("/tmp/Pigeons__Cauchois.mdb"));
        for (QWidget *window : std::initializer_list<QWidget *>{&shown, &naming}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QStringList faults = unnamedControls(window) + muteLabels(window);
            QVERIFY2(faults.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + faults.join(u',')));
            window->hide();
        }
    }
};

NIDAREL_TEST_MAIN(tst_AccessImport)
#include "tst_AccessImport.moc"
