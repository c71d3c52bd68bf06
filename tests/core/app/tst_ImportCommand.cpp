/*
 * Runs the built program as a separate process with --import and no display variables, then checks
 * what it writes, prints and returns. initTestCase builds the files once: a one-season breeding
 * made by a generator tool and converted to a Jet 3 .mdb named Pigeons__Cauchois, a copy named
 * ancien.mdb, and a Pigeons__Mondain.mdb made of bytes that are not an Access file. Each converts
 * row runs in a fresh home folder and expects exit code 0, an empty stderr, exactly one breeding
 * named by type and breed, the source's Identites row count, the report lines and an unchanged
 * source. Each refuses row expects exit code 1, one line on stderr, nothing on stdout and the
 * folder unchanged.
 */
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The real program run as `nidarel --import FILE.mdb` with no display at all: it converts an
// Access breeding written by nidarel-makemdb into a fresh program folder and prints the report,
// or says in French why not and leaves nothing behind.
class tst_ImportCommand : public QObject
{
    Q_OBJECT

    struct Run
    {
        // -1 stays when the process timed out or did not exit normally; the outputs then stay
        // empty.
        int code = -1;
        QString out, err;
    };

    QTemporaryDir m_dir;
    QString m_access; // a one-season breeding as a Jet 3 file, "Pigeons__Cauchois.mdb"
    qint64 m_records = 0;

    // Runs a fixture tool and fails the test if the tool takes more than two minutes or ends other
    // than normally with code 0, showing its stderr.
    static void tool(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        QVERIFY2(process.waitForFinished(120000), qPrintable(program));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(QString::fromUtf8(process.readAllStandardError())));
    }

    // nidarel itself, its program folder given by NIDAREL_HOME (when home is set), no display.
    static Run nidarel(const QStringList &arguments, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display variables and any inherited NIDAREL_HOME are removed, so the run reaches no
        // display and does not use the tester's own program folder.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NIDAREL_HOME"})
            env.remove(QString::fromLatin1(name));
        // An empty home leaves NIDAREL_HOME unset; the --home row relies on this to show that the
        // option alone chooses the folder.
        if (!home.isEmpty())
            env.insert(QStringLiteral("NIDAREL_HOME"), home);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(NIDAREL_PROGRAM), arguments);
        Run run;
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.code = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Returns an empty hash when the file cannot be opened; converts compares the hash before and
    // after a run to show the source was not changed.
    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

    static qint64 count(const QString &breeding, const QString &table)
    {
        // -1 stays when the file cannot be opened or the query fails.
        qint64 rows = -1;
        {
            // db lives only in this inner block, so no handle to the connection remains when
            // removeDatabase runs below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
            db.setDatabaseName(breeding);
            // Opened read-only, so counting never changes a breeding.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next())
                    rows = query.value(0).toLongLong();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("count"));
        return rows;
    }

    static QStringList filesOf(const QString &folder)
    {
        // Hidden and system files are listed too, so a leftover of any kind shows in the
        // comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The arguments of a row, with "%mdb" for the fixture and "%dir" for the test's folder.
    QStringList expanded(const QStringList &arguments) const
    {
        QStringList result;
        // argument is a copy, so replace changes only it; for example "%dir/ancien.mdb" becomes
        // the test folder's path followed by "/ancien.mdb".
        for (QString argument : arguments)
            result << argument.replace(QStringLiteral("%mdb"), m_access).replace(QStringLiteral("%dir"), m_dir.path());
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString source = m_dir.filePath(QStringLiteral("source.sqlite"));
        // One season and a fixed seed, passed to the generator tool.
        tool(QStringLiteral(NIDAREL_MAKEBREEDING), {QStringLiteral("--seasons"), QStringLiteral("1"),
                                                    QStringLiteral("--seed"), QStringLiteral("23"), source});
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("ancien/MesElevages"))));
        m_access = m_dir.filePath(QStringLiteral("ancien/MesElevages/Pigeons__Cauchois.mdb"));
        tool(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet3"), source, m_access});
        // The copy's name lacks the type__breed form, so it needs --type and --breed to convert.
        QVERIFY(QFile::copy(m_access, m_dir.filePath(QStringLiteral("ancien.mdb"))));
        // 4096 bytes from a fixed formula: a file with a breeding-style .mdb name that is not an
        // Access file.
        QFile random(m_dir.filePath(QStringLiteral("Pigeons__Mondain.mdb")));
        QVERIFY(random.open(QIODevice::WriteOnly));
        for (int i = 0; i < 4096; ++i)
            random.putChar(char((i * 7919 + 13) % 251));
        random.close();
        // The source's Identites count is the number every conversion must reproduce.
        m_records = count(source, QStringLiteral("Identites"));
        QVERIFY(m_records > 0);
    }

    void converts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("homeByOption");
        QTest::addColumn<QString>("breeding");
        // Type and breed come from the name of the fixture file.
        QTest::newRow("named by the file") << QStringList{"--import", "%mdb"} << false << "Pigeons__Cauchois.sqlite";
        QTest::newRow("type and breed given")
            << QStringList{"--import", "%dir/ancien.mdb", "--type", "Lapins", "--breed", "Rex du Poitou"} << false
            << "Lapins__Rex du Poitou.sqlite";
        // --breed replaces only the breed from the file's name: Pigeons__Cauchois.mdb with Mondain
        // gives Pigeons__Mondain.sqlite.
        QTest::newRow("breed given") << QStringList{"--breed", "Mondain", "--import", "%mdb"} << false
                                     << "Pigeons__Mondain.sqlite";
        QTest::newRow("--home") << QStringList{"--import", "%mdb"} << true << "Pigeons__Cauchois.sqlite";
    }

    void converts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, homeByOption);
        QFETCH(QString, breeding);
        // A fresh home for each row, so a breeding written by an earlier row cannot trigger the
        // "already there" refusal.
        QTemporaryDir home;
        const QByteArray before = digest(m_access);
        arguments = expanded(arguments);
        if (homeByOption)
            arguments << QStringLiteral("--home") << home.path();
        // NIDAREL_HOME is set only when --home is not given.
        const Run run = nidarel(arguments, homeByOption ? QString() : home.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());

        const QString folder = home.filePath(QStringLiteral("MesElevages"));
        const QString written = QDir(folder).filePath(breeding);
        // Exactly one file is written, with nothing left beside it.
        QCOMPARE(filesOf(folder), QStringList{breeding});
        QCOMPARE(count(written, QStringLiteral("Identites")), m_records);
        QVERIFY2(run.out.startsWith(QStringLiteral("Importation d'un élevage Access\n")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("(Access 97, Jet 3)\nÉlevage écrit : %1\n").arg(written)),
                 qPrintable(run.out));
        // The count is formatted with the French locale so its digit grouping matches the report,
        // and at least one space follows the table name.
        const QRegularExpression records(
            QStringLiteral("\n  Identites +%1 / %1\n").arg(QLocale(QLocale::French).toString(m_records)));
        QVERIFY2(run.out.contains(records), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("\nVérification de la généalogie : ")));
        // The source file is byte for byte what it was before the run.
        QCOMPARE(digest(m_access), before);
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("breedingThere"); // Pigeons__Cauchois.sqlite is there before
        QTest::newRow("not an Access file")
            << QStringList{"--import", "%dir/Pigeons__Mondain.mdb"}
            << "Le fichier %dir/Pigeons__Mondain.mdb n'est pas un fichier Access." << false;
        QTest::newRow("missing file") << QStringList{"--import", "%dir/Pigeons__Absent.mdb"}
                                      << "Le fichier %dir/Pigeons__Absent.mdb est introuvable." << false;
        QTest::newRow("name without type and breed")
            << QStringList{"--import", "%dir/ancien.mdb"}
            << "Le nom du fichier « ancien.mdb » ne donne pas le type et la race de l'élevage (comme "
               "« Pigeons__Cauchois.mdb ») : indiquez-les avec --type et --breed."
            << false;
        QTest::newRow("type given, breed missing")
            << QStringList{"--import", "%dir/ancien.mdb", "--type", "Pigeons"}
            << "Le nom du fichier « ancien.mdb » ne donne pas le type et la race de l'élevage (comme "
               "« Pigeons__Cauchois.mdb ») : indiquez-les avec --type et --breed."
            << false;
        // A breed containing "/" cannot become a file name and is refused before anything is
        // written.
        QTest::newRow("breed not a file name")
            << QStringList{"--import", "%mdb", "--breed", "Rex/Castor"}
            << "Le nom \"Rex/Castor\" ne peut pas servir de nom de fichier : il ne doit contenir ni \"/\", ni \"\\\", "
               "ni \"..\", ni caractère de contrôle, et pas seulement des points ou des blancs. Veuillez choisir un "
               "autre nom."
            << false;
        // A breeding already at the target path is refused rather than replaced.
        QTest::newRow("breeding already there")
            << QStringList{"--import", "%mdb"}
            << "L'élevage %home/MesElevages/Pigeons__Cauchois.sqlite existe déjà : il n'est pas remplacé par "
               "l'importation."
            << true;
    }

    void refuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QFETCH(bool, breedingThere);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("MesElevages"));
        const QString existing = QDir(folder).filePath(QStringLiteral("Pigeons__Cauchois.sqlite"));
        if (breedingThere) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("déjà là") > 0);
        }
        // Taken before the run; when the folder does not exist, the list is empty and must stay
        // empty.
        const QStringList before = filesOf(folder);
        const Run run = nidarel(expanded(arguments), home.path());
        QCOMPARE(run.code, 1);
        QCOMPARE(run.out, QString());
        // The placeholders in the expected message become this run's real paths.
        reason.replace(QStringLiteral("%dir"), m_dir.path()).replace(QStringLiteral("%home"), home.path());
        // The reason is the whole of stderr: one line ending in a newline.
        QCOMPARE(run.err, reason + QLatin1Char('\n'));
        // Nothing written, nothing left over, nothing replaced.
        QCOMPARE(filesOf(folder), before);
        if (breedingThere) {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("déjà là"));
        }
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_ImportCommand)
#include "tst_ImportCommand.moc"
