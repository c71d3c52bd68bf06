#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/import/AccessMapping.h"
#include "core/import/BreedingImport.h"
#include "core/statistics/SearchCriteria.h"

#include "support/TestMain.h"
#include "support/ToolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

// Access breedings converted into breeding files: a generated breeding written as Jet 3 and
// Jet 4 files comes back table for table, value for value, keys kept; odd values are mended and
// listed; a file that is no breeding, a cancel or a reader that fails leave no breeding file
// and nothing the selection would list; the Access file is never changed.
//
// The Access files come from nidarel-makemdb; where it is not built, the tests that need them skip.
class tst_BreedingImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QString m_clean;  // a generated season, as it is
    QString m_odd;    // the same with the values the tests below need


    void requireTools()
    {
#ifndef NIDAREL_MAKEMDB
        QSKIP("nidarel-makemdb is not built here: no Access files to import");
#endif
    }

    // An Access file written from a breeding, with makemdb's options; in a folder of its own.
    static void killReader(const QString &pidFile)
    {
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid, SIGKILL), 0);
    }

    QString accessFile(const QString &breeding, const QString &name, const QStringList &options = {})
    {
        const QString folder = m_dir.filePath(QStringLiteral("apporte-%1").arg(++m_files));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
#ifdef NIDAREL_MAKEMDB
        runTool(QStringLiteral(NIDAREL_MAKEMDB), QStringList(options) << breeding << path);
#endif
        return path;
    }
    int m_files = 0;

    static void exec(const QString &breeding, const QStringList &statements)
    {
        ScopedConnection connection(breeding, false);
        QSqlQuery query(connection.db());
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement + u' ' + query.lastError().text()));
    }

    // The photo "merle.jpg.jpg" of the breeding's record 4, in a photo folder made for it.
    static void putPhoto(const QString &folder)
    {
        QDir().mkpath(folder);
        QFile picture(QDir(folder).filePath(QStringLiteral("merle.jpg.jpg")));
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("JFIF merle") > 0);
    }

    static QString valueOf(const QString &breeding, const QString &select)
    {
        ScopedConnection connection(breeding, true);
        QSqlQuery query(select, connection.db());
        return query.next() ? query.value(0).toString() : QString();
    }

    static QByteArray hashOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    static BreedingImport::Job jobFor(const QString &access, const QString &breed = QStringLiteral("Cauchois"))
    {
        const Checked<BreedingImport::Job> job = BreedingImport::jobFor(access, QStringLiteral("Pigeons"), breed);
        if (!job)
            qFatal("%s", qPrintable(job.reason()));
        return job.value();
    }

    static Checked<ImportReport> import(const BreedingImport::Job &job)
    {
        BreedingImport import;
        import.reading().setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        return import.run(job);
    }

    // What the selection lists and what files a conversion left in the breedings folder.
    static QStringList breedingFiles()
    {
        return QDir(QDir(qEnvironmentVariable("NIDAREL_HOME")).filePath(QStringLiteral("MesElevages")))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void cleanBreedings()
    {
        QDir(QDir(m_home).filePath(QStringLiteral("MesElevages"))).removeRecursively();
        QDir(QDir(m_home).filePath(QStringLiteral("Photo_Cauchois"))).removeRecursively();
    }

    // Every row of a table as text, in key order; the fields an Access breeding has no place for
    // (the withdrawal days and a treatment's last day, added by Nidarel) left out.
    static QList<QStringList> rowsOf(const QString &breeding, const AccessMapping::Table &table)
    {
        QStringList names;
        for (const AccessMapping::Field &field : table.fields)
            if (field.name != u"delaiAttente" && field.name != u"dateFin")
                names << field.name;
        ScopedConnection connection(breeding, true);
        QSqlQuery query(connection.db());
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), table.name)))
            qFatal("%s", qPrintable(query.lastError().text()));
        QList<QStringList> rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < names.size(); ++i)
                values << (query.isNull(i) ? QStringLiteral("Null") : query.value(i).toString());
            rows << values;
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("home"));
        qputenv("NIDAREL_HOME", m_home.toUtf8());
#ifdef NIDAREL_MAKEMDB
        m_clean = m_dir.filePath(QStringLiteral("clean.sqlite"));
        runTool(QStringLiteral(NIDAREL_MAKEBREEDING), {QStringLiteral("--seasons"), QStringLiteral("1"),
                                                   QStringLiteral("--seed"), QStringLiteral("1"), m_clean});
        m_odd = m_dir.filePath(QStringLiteral("odd.sqlite"));
        QVERIFY(QFile::copy(m_clean, m_odd));
        QString memo;
        while (memo.size() < 100 * 1024)
            memo += QStringLiteral("Bagué œuf à 3 € ; ");
        SearchCriteria readable;
        readable.variete = QStringLiteral("Bleu écaillé");
        readable.vivant = SearchCriteria::Flag::Yes;
        exec(m_odd,
             {QStringLiteral("UPDATE Identites SET variete = 'é œ €', MemoIdentites = '%1' WHERE refFiche = 1").arg(memo),
              // A ring used twice, a bird without a birth year, photos.
              QStringLiteral("UPDATE Identites SET numeroBague = (SELECT numeroBague FROM Identites WHERE refFiche = 1) "
                             "WHERE refFiche = 2"),
              QStringLiteral("UPDATE Identites SET anneeNaissance = 0 WHERE refFiche = 3"),
              // A day before 1900, no day, a link to a mating and to a couple that are not there.
              QStringLiteral("UPDATE Pontes SET datePonte = '1899-12-29' WHERE refPonte = (SELECT min(refPonte) FROM Pontes)"),
              QStringLiteral("UPDATE Pontes SET datePonte = NULL WHERE refPonte = (SELECT max(refPonte) FROM Pontes)"),
              QStringLiteral("INSERT INTO Pontes (refPonte, refDetailAccouplement, datePonte, nombreOeuf) "
                             "VALUES (9000, 8888, '2024-03-01', 2)"),
              QStringLiteral("INSERT INTO EnfantsParents (refFicheEnfant, refCouple, refDetailAccouplement) "
                             "VALUES (7, 7777, 8888)"),
              // A search as the hit parade saves it, and one edited by hand.
              QStringLiteral("INSERT INTO Requetes (nomRequete, commentaire, sourceRequete) VALUES ('Bleus', '', '%1')")
                  .arg(readable.text().replace(u'\'', QStringLiteral("''"))),
              QStringLiteral("INSERT INTO Requetes (nomRequete, commentaire, sourceRequete) "
                             "VALUES ('Maison', '', 'SELECT * FROM Identites; DROP TABLE Identites')")});
#endif
    }

    void cleanup() { cleanBreedings(); }

    // The round trip: a generated breeding, written as an Access file and imported, is the same
    // breeding, every table value for value with its keys.
    void everyTableComesBackWhole_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("Jet 3") << QStringList{QStringLiteral("--jet3")};
        QTest::newRow("Jet 4") << QStringList{QStringLiteral("--jet4")};
        QTest::newRow("Jet 4, texte non compressé")
            << QStringList{QStringLiteral("--jet4"), QStringLiteral("--no-compression")};
    }
    void everyTableComesBackWhole()
    {
        requireTools();
        QFETCH(QStringList, options);
        const QString access = accessFile(m_odd, QStringLiteral("Pigeons__Cauchois.mdb"), options);
        const QByteArray before = hashOf(access);
        const BreedingImport::Job job = jobFor(access);

        const Checked<ImportReport> report = import(job);
        QVERIFY2(report.ok(), qPrintable(report.reason()));
        for (const AccessMapping::Table &table : AccessMapping::all()) {
            const QList<QStringList> source = rowsOf(m_odd, table), imported = rowsOf(job.breedingFile, table);
            QCOMPARE(imported.size(), source.size());
            for (qsizetype i = 0; i < source.size(); ++i)
                QCOMPARE(imported[i], source[i]);
            const auto count = std::find_if(report->tables.cbegin(), report->tables.cend(),
                                            [&](const ImportReport::TableCount &c) { return c.table == table.name; });
            QVERIFY2(count != report->tables.cend(), qPrintable(table.name));
            QCOMPARE(count->read, qint64(source.size()));
            QCOMPARE(count->written, qint64(source.size()));
        }
        QVERIFY(report->missingTables.isEmpty());
        QCOMPARE(hashOf(access), before);
        QCOMPARE(breedingFiles(), QStringList{QStringLiteral("Pigeons__Cauchois.sqlite")});
    }

    // What the odd breeding holds that a breeding's screens cannot take as it is: each listed with
    // its table, key and field, and what was done with it.
    void oddValuesAreListed()
    {
        requireTools();
        const QString withPhotos = m_dir.filePath(QStringLiteral("photos.sqlite"));
        QVERIFY(QFile::copy(m_odd, withPhotos));
        exec(withPhotos,
             {QStringLiteral("UPDATE Identites SET photographie = 'C:\\Elevage\\Photo_Cauchois\\merle.jpg.jpg' "
                             "WHERE refFiche = 4"),
              QStringLiteral("UPDATE Identites SET photographie = 'perdue.jpg.jpg' WHERE refFiche = 5"),
              QStringLiteral("UPDATE Identites SET photographie = 'D:\\Images\\ailleurs.jpg' WHERE refFiche = 6")});
        const QString access = accessFile(withPhotos, QStringLiteral("Pigeons__Cauchois.mdb"), {QStringLiteral("--jet4")});
        const QString photos = QFileInfo(access).dir().filePath(QStringLiteral("Photo_Cauchois"));
        putPhoto(photos);
        const BreedingImport::Job job = jobFor(access);

        const Checked<ImportReport> report = import(job);
        QVERIFY2(report.ok(), qPrintable(report.reason()));
        const QList<ImportReport::Mend> expected{
            {QStringLiteral("Identites"), QStringLiteral("refFiche 4"), QStringLiteral("photographie"),
             QStringLiteral("chemin « C:\\Elevage\\Photo_Cauchois\\merle.jpg.jpg » ramené au nom de la photo "
                            "« merle.jpg.jpg »")},
            {QStringLiteral("Identites"), QStringLiteral("refFiche 6"), QStringLiteral("photographie"),
             QStringLiteral("la photo « D:\\Images\\ailleurs.jpg » n'est pas dans le dossier Photo_Cauchois : gardé "
                            "tel quel, la fiche ne la montrera pas")},
            {QStringLiteral("Pontes"), QStringLiteral("refPonte 9000"), QStringLiteral("refDetailAccouplement"),
             QStringLiteral("lien vers l'accouplement n° 8888, qui n'existe pas ; gardé tel quel")},
            {QStringLiteral("Identites"), QStringLiteral("refFiche 3"), QStringLiteral("anneeNaissance"),
             QStringLiteral("la fiche « %1 » n'a pas d'année de naissance : gardée telle quelle, aucune liste par "
                            "année ne la montre")
                 .arg(valueOf(m_odd, QStringLiteral("SELECT numeroBague FROM Identites WHERE refFiche = 3")))},
            {QStringLiteral("Requetes"),
             QStringLiteral("refRequete %1")
                 .arg(valueOf(m_odd, QStringLiteral("SELECT refRequete FROM Requetes WHERE nomRequete = 'Maison'"))), QStringLiteral("sourceRequete"),
             QStringLiteral("la recherche « Maison » n'est pas lisible : gardée telle quelle, elle ne sera pas lancée")},
            {QStringLiteral("Identites"), QStringLiteral("refFiche 5"), QStringLiteral("photographie"),
             QStringLiteral("la photo « perdue.jpg.jpg » est introuvable dans %1").arg(QDir::toNativeSeparators(photos))},
        };
        QCOMPARE(report->mends, expected);
        QCOMPARE(report->photosCopied, 1);
        QFile copied(QDir(job.photoTarget).filePath(QStringLiteral("merle.jpg.jpg")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("JFIF merle"));

        // The pedigree checks on the result: the shared ring, the product link to a missing couple.
        QStringList problems;
        for (const PedigreeProblem &problem : report->pedigree)
            problems << problem.problem;
        QVERIFY2(problems.contains(QStringLiteral("Numéro de bague porté par 2 fiches")), qPrintable(problems.join(u'|')));
        QVERIFY2(problems.contains(QStringLiteral("Lien de produit vers le couple n° 7777, qui n'existe pas")),
                 qPrintable(problems.join(u'|')));

        const QString text = report->text();
        QVERIFY2(text.contains(QStringLiteral("  Pontes")) && text.contains(u"Valeurs qui n'ont pas pu être reprises "
                                                                             u"telles quelles (6) :"),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("  Pontes, refPonte 9000, refDetailAccouplement : lien vers "
                                             "l'accouplement n° 8888, qui n'existe pas ; gardé tel quel")));
        QVERIFY(text.contains(QStringLiteral("Photos copiées : 1")));
    }

    // The photo folder is found where a breeder has it: beside the Access file, beside the old
    // program's MesElevages folder, or already in Nidarel's folder when the whole old folder was
    // copied into it.
    void photoFolders_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("copied");
        QTest::addColumn<int>("inPlace");
        QTest::newRow("à côté du fichier Access") << "beside" << 1 << 0;
        QTest::newRow("à côté de MesElevages") << "above" << 1 << 0;
        QTest::newRow("déjà dans le dossier de Nidarel") << "home" << 0 << 1;
    }
    void photoFolders()
    {
        requireTools();
        QFETCH(QString, layout);
        QFETCH(int, copied);
        QFETCH(int, inPlace);
        const QString breeding = m_dir.filePath(QStringLiteral("photo-%1.sqlite").arg(layout));
        QVERIFY(QFile::copy(m_clean, breeding));
        exec(breeding, {QStringLiteral("UPDATE Identites SET photographie = 'merle.jpg.jpg' WHERE refFiche = 4")});
        const QString made = accessFile(breeding, QStringLiteral("Pigeons__Cauchois.mdb"), {QStringLiteral("--jet3")});
        // Where the files are put: <old>/MesElevages/X.mdb with <old>/Photo_Cauchois, or the same in Nidarel's folder.
        const QString old = layout == u"home" ? m_home : QFileInfo(made).path() + QStringLiteral("/ancien");
        const QString access = QDir(old).filePath(layout == u"beside" ? QStringLiteral("Pigeons__Cauchois.mdb")
                                                                      : QStringLiteral("MesElevages/Pigeons__Cauchois.mdb"));
        QDir().mkpath(QFileInfo(access).path());
        QVERIFY(QFile::copy(made, access));
        putPhoto(QDir(old).filePath(QStringLiteral("Photo_Cauchois")));

        const BreedingImport::Job job = jobFor(access);
        const Checked<ImportReport> report = import(job);
        QVERIFY2(report.ok(), qPrintable(report.reason()));
        QVERIFY2(report->mends.isEmpty(), qPrintable(report->text()));
        QCOMPARE(report->photosCopied, copied);
        QCOMPARE(report->photosInPlace, inPlace);
        QFile shown(QDir(job.photoTarget).filePath(QStringLiteral("merle.jpg.jpg")));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QCOMPARE(shown.readAll(), QByteArray("JFIF merle"));
        QFile::remove(access);
    }

    // Tables an Access breeding lacks or holds beyond a breeding's: reported, nothing else lost.
    void missingAndUnknownTables()
    {
        requireTools();
        const QString access = accessFile(
            m_clean, QStringLiteral("Pigeons__Cauchois.mdb"),
            {QStringLiteral("--jet3"), QStringLiteral("--omit-table"), QStringLiteral("Requetes"),
             QStringLiteral("--omit-table"), QStringLiteral("Params"), QStringLiteral("--extra-table"),
             QStringLiteral("Fournisseurs"), QStringLiteral("--extra-column"), QStringLiteral("Identites.Couleur")});
        const BreedingImport::Job job = jobFor(access);
        const Checked<ImportReport> report = import(job);
        QVERIFY2(report.ok(), qPrintable(report.reason()));
        QCOMPARE(report->missingTables, (QStringList{QStringLiteral("Params"), QStringLiteral("Requetes")}));
        QCOMPARE(report->unknownColumns, QStringList{QStringLiteral("Identites.Couleur")});
        QCOMPARE(report->unknownTables.size(), 1);
        QVERIFY2(report->unknownTables.first().startsWith(QStringLiteral("Fournisseurs (")),
                 qPrintable(report->unknownTables.first()));
        // Without hatching parameters of its own, the breeding keeps the new breeding's.
        ScopedConnection connection(job.breedingFile, true);
        QSqlQuery params(QStringLiteral("SELECT DelaiEclosion FROM Params"), connection.db());
        QVERIFY(params.next());
        QCOMPARE(params.value(0).toInt(), 18);
        QVERIFY(!params.next());
    }

    // Files that are no breeding to convert: the reader's or the import's French reason, and
    // nothing left in the breedings folder.
    void refusedFilesLeaveNothing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // %1: the Access file
        QTest::newRow("0 octet") << "empty" << QStringLiteral("Le fichier %1 est vide : ce n'est pas un fichier Access.");
        QTest::newRow("octets au hasard") << "random" << QStringLiteral("Le fichier %1 n'est pas un fichier Access.");
        QTest::newRow("coupé en deux")
            << "truncated"
            << QStringLiteral("Le fichier %1 est incomplet : il s'arrête avant la fin de ses données (une copie "
                              "interrompue ?). Importez une copie complète.");
        QTest::newRow("base étrangère")
            << "foreign"
            << QStringLiteral("Ce fichier Access n'est pas un élevage : la table des fiches (Identites) ne s'y trouve "
                              "pas. Il contient : Couples, Clients.");
    }
    void refusedFilesLeaveNothing()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QString access = m_dir.filePath(QStringLiteral("refus/Pigeons__Cauchois.mdb"));
        QDir().mkpath(QFileInfo(access).path());
        QFile::remove(access);
        QFile file(access);
        if (input == u"empty" || input == u"random") {
            QByteArray noise(input == u"random" ? 64 * 1024 : 0, '\0');
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(noise);
            file.close();
        } else {
            requireTools();
            QStringList options{QStringLiteral("--jet4")};
            if (input == u"foreign") {
                for (const AccessMapping::Table &table : AccessMapping::all())
                    if (table.name != u"Couples")
                        options << QStringLiteral("--omit-table") << table.name;
                options << QStringLiteral("--extra-table") << QStringLiteral("Clients");
            }
            access = accessFile(m_clean, QStringLiteral("Pigeons__Cauchois.mdb"), options);
            if (input == u"truncated") {
                QFile whole(access);
                QVERIFY(whole.open(QIODevice::ReadWrite));
                QVERIFY(whole.resize(whole.size() / 2 + 100));
            }
        }
        const Checked<ImportReport> report = import(jobFor(access));
        QVERIFY(!report.ok());
        QCOMPARE(report.reason(), message.contains(QStringLiteral("%1")) ? message.arg(access) : message);
        QCOMPARE(breedingFiles(), QStringList());
    }

    // Cancelled while reading, the reader dying half-way, the disk full: no breeding, no work file.
    void interruptedImportsLeaveNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("annulée") << "cancel";
        QTest::newRow("lecteur tué") << "kill";
        QTest::newRow("disque plein") << "full";
    }
    void interruptedImportsLeaveNothing()
    {
        requireTools();
        QFETCH(QString, how);
        const QString access = accessFile(m_clean, QStringLiteral("Pigeons__Cauchois.mdb"), {QStringLiteral("--jet4")});
        BreedingImport import;
        // The reader, through a script that says which process to kill: other tests may be
        // reading files at the same time.
        const QString pidFile = m_dir.filePath(QStringLiteral("lecteur.pid"));
        const QString reader = m_dir.filePath(QStringLiteral("lecteur.sh"));
        QFile script(reader);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec '" NIDAREL_IMPORT_READER "' \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        import.reading().setReader(how == u"kill" ? reader : QStringLiteral(NIDAREL_IMPORT_READER));
        bool interrupted = false;
        connect(&import, &BreedingImport::progressed, this, [&](const QString &table) {
            if (interrupted || table != u"Liaisons" || how == u"full")
                return;
            interrupted = true;
            // Half-way through the tables, with rows already written into the work file.
            QVERIFY(QFileInfo::exists(BreedingImport::workFile(jobFor(access).breedingFile)));
            if (how == u"cancel")
                import.cancel();
            else
                killReader(pidFile);
        });
        // A disk that takes the new breeding's empty tables and little more (files grow no larger).
        rlimit limits{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limits) == 0);
        const rlimit unlimited = limits;
        if (how == u"full") {
            interrupted = true;
            BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
            signal(SIGXFSZ, SIG_IGN);
            limits.rlim_cur = rlim_t(QFileInfo(ProgramFolder::templatePath()).size() + 16 * 1024);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limits) == 0);
        }
        const Checked<ImportReport> report = import.run(jobFor(access));
        QVERIFY(setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
        QVERIFY(interrupted);
        QVERIFY(!report.ok());
        if (how == u"full") // a file at its size limit is an input/output error for SQLite
            QVERIFY2(report.reason().startsWith(QStringLiteral("Le disque n'a pas pu lire ou écrire")),
                     qPrintable(report.reason()));
        QCOMPARE(breedingFiles(), QStringList());
    }

    // A work file a crash left behind is no breeding for the selection, and the next import
    // starts afresh.
    void aCrashLeftoverIsNeitherListedNorKept()
    {
        requireTools();
        const QString access = accessFile(m_clean, QStringLiteral("Pigeons__Cauchois.mdb"), {QStringLiteral("--jet3")});
        const BreedingImport::Job job = jobFor(access);
        QDir().mkpath(QFileInfo(job.breedingFile).path());
        QFile leftover(BreedingImport::workFile(job.breedingFile));
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("à moitié écrit") > 0);
        leftover.close();
        const BreedingCatalog listed = BreedingCatalog::list(QFileInfo(job.breedingFile).path());
        QVERIFY(listed.types.isEmpty() && listed.breeds.isEmpty());

        const Checked<ImportReport> report = import(job);
        QVERIFY2(report.ok(), qPrintable(report.reason()));
        QCOMPARE(breedingFiles(), QStringList{QStringLiteral("Pigeons__Cauchois.sqlite")});
    }

    // An existing breeding is never replaced by an import.
    void anExistingBreedingIsKept()
    {
        requireTools();
        const QString access = accessFile(m_clean, QStringLiteral("Pigeons__Cauchois.mdb"), {QStringLiteral("--jet4")});
        const BreedingImport::Job job = jobFor(access);
        QDir().mkpath(QFileInfo(job.breedingFile).path());
        QVERIFY(QFile::copy(m_odd, job.breedingFile));
        const QByteArray before = hashOf(job.breedingFile);
        const Checked<ImportReport> report = import(job);
        QVERIFY(!report.ok());
        QCOMPARE(report.reason(), QStringLiteral("L'élevage %1 existe déjà : il n'est pas remplacé par l'importation.")
                                      .arg(QDir::toNativeSeparators(job.breedingFile)));
        QCOMPARE(hashOf(job.breedingFile), before);
    }

    // The Access files of breedings are listed by the selection as the breeding files are, the
    // name split at its first "__"; a breeding file of the same name is the breeding.
    void accessFilesInTheSelection()
    {
        const QString folder = m_dir.filePath(QStringLiteral("liste"));
        QDir().mkpath(folder);
        for (const char *name : {"Pigeons__Cauchois.mdb", "Lapins__Fauve__de Bourgogne.MDB", "Poules__Soie.sqlite",
                                 "Poules__Soie.mdb", "Sans nom.mdb"}) {
            QFile file(QDir(folder).filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const BreedingCatalog catalog = BreedingCatalog::list(folder);
        QCOMPARE(catalog.types, (QStringList{QStringLiteral("Lapins"), QStringLiteral("Pigeons"), QStringLiteral("Poules")}));
        QCOMPARE(catalog.breeds, (QStringList{QStringLiteral("Fauve__de Bourgogne"), QStringLiteral("Cauchois"),
                                              QStringLiteral("Soie")}));
        QCOMPARE(BreedingCatalog::accessFileOf(folder, QStringLiteral("Lapins"), QStringLiteral("Fauve__de Bourgogne")),
                 QDir(folder).filePath(QStringLiteral("Lapins__Fauve__de Bourgogne.MDB")));
        QCOMPARE(BreedingCatalog::accessFileOf(folder, QStringLiteral("Pigeons"), QStringLiteral("Mondain")), QString());
        const std::optional<BreedingImport::Name> proposed =
            BreedingImport::proposedName(QStringLiteral("/ailleurs/Lapins__Fauve__de Bourgogne.MDB"));
        QVERIFY(proposed);
        QCOMPARE(proposed->type, QStringLiteral("Lapins"));
        QCOMPARE(proposed->breed, QStringLiteral("Fauve__de Bourgogne"));
        QVERIFY(!BreedingImport::proposedName(QStringLiteral("/ailleurs/Elevage.mdb")));
        QVERIFY(!BreedingImport::proposedName(QStringLiteral("/ailleurs/Pigeons__Cauchois.sqlite")));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_BreedingImport)
#include "tst_BreedingImport.moc"
