#include "core/breeding/BreedingDatabase.h"
#include "core/common/Checked.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/LayingStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

// Ten workstations (processes) save records and layings into one server breeding at once.
// Their ring numbers come from a small shared pool, so they keep trying numbers another has just
// saved: each number must end up saved once, every save a workstation was told succeeded must
// be there with its whole group of rows, and nothing more. Runs on the test server only (the
// "_pg" run), for NIDAREL_WORKSTATIONS_SECONDS seconds (a few by default; scripts/torture runs
// it for a minute).
class tst_ManyWorkstations : public QObject
{
    Q_OBJECT

    static constexpr int kWorkstations = 10;

    struct Outcome
    {
        QStringList rings; // saved, as the store acknowledged them
        QList<qint64> layings;
        int refused = 0; // ring numbers another workstation had saved first
    };

    static Outcome readOutcome(const QString &path)
    {
        Outcome outcome;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return outcome;
        while (!file.atEnd()) {
            const QStringList line = QString::fromUtf8(file.readLine()).trimmed().split(u' ');
            if (line.value(0) == u"fiche")
                outcome.rings << line.value(1);
            else if (line.value(0) == u"ponte")
                outcome.layings << line.value(1).toLongLong();
            else if (line.value(0) == u"refus")
                ++outcome.refused;
        }
        return outcome;
    }

private slots:
    // One workstation's work, when started by everyTestSavedOnceByTenWorkstations.
    void workstation()
    {
        const QString out = qEnvironmentVariable("NIDAREL_WORKSTATION_OUT");
        if (out.isEmpty())
            QSKIP("runs as one of the workstations of everyTestSavedOnceByTenWorkstations");
        std::optional<ServerAddress> address =
            TestEnvironment::testServer(qEnvironmentVariable("NIDAREL_WORKSTATION_DATABASE"));
        QVERIFY(address);
        BreedingDatabase database;
        database.openOnServer(*address, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        RuleTerms terms;
        terms.currentYear = 2024;
        RecordStore records(database.db(), nullptr, terms);
        LayingStore layings(database.db(), nullptr, terms);
        const qint64 mating = qEnvironmentVariable("NIDAREL_WORKSTATION_MATING").toLongLong();
        const int seconds = qEnvironmentVariableIntValue("NIDAREL_WORKSTATION_SECONDS");
        // Small enough that numbers are taken twice all along, large enough not to run out.
        const int ringPool = 150 * seconds;

        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered));
        QDeadlineTimer deadline(seconds * 1000);
        QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
        while (!deadline.hasExpired()) {
            Record r;
            r.numeroBague = QStringLiteral("P-%1").arg(random.bounded(ringPool));
            r.anneeNaissance = 2024;
            try {
                records.insert(r);
                // Written only once the store said it was saved.
                file.write(QStringLiteral("fiche %1\n").arg(r.numeroBague).toUtf8());
            } catch (const RuleRefusal &) {
                file.write("refus\n");
            }
            const qint64 laying = layings.addLaying(mating, QDate(2024, 3, 1).addDays(random.bounded(60)), 2);
            file.write(QStringLiteral("ponte %1\n").arg(laying).toUtf8());
        }
    }

    void everyTestSavedOnceByTenWorkstations()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        BreedingFixture fx;
        const BreedingFixture::Season season = fx.season();
        const int layingsBefore = fx.count(QStringLiteral("Pontes"));
        const int recordsBefore = fx.count(QStringLiteral("Identites"));
        const int seconds = qEnvironmentVariableIsSet("NIDAREL_WORKSTATIONS_SECONDS")
                                ? qEnvironmentVariableIntValue("NIDAREL_WORKSTATIONS_SECONDS")
                                : 6;

        std::vector<std::unique_ptr<QProcess>> workstations;
        QStringList outputs;
        for (int i = 0; i < kWorkstations; ++i) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            outputs << fx.env.home() + QStringLiteral("/poste-%1.txt").arg(i);
            env.insert(QStringLiteral("NIDAREL_WORKSTATION_OUT"), outputs.last());
            env.insert(QStringLiteral("NIDAREL_WORKSTATION_DATABASE"), fx.session().database.server()->database);
            env.insert(QStringLiteral("NIDAREL_WORKSTATION_MATING"), QString::number(season.mating));
            env.insert(QStringLiteral("NIDAREL_WORKSTATION_SECONDS"), QString::number(seconds));
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("tst_ManyWorkstations"), QStringLiteral("workstation")});
            QVERIFY(process->waitForStarted());
            workstations.push_back(std::move(process));
        }
        Outcome all;
        for (int i = 0; i < kWorkstations; ++i) {
            QProcess &process = *workstations[size_t(i)];
            QVERIFY(process.waitForFinished((seconds + 120) * 1000));
            QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                     process.readAllStandardOutput().right(2000).constData());
            const Outcome one = readOutcome(outputs[i]);
            all.rings << one.rings;
            all.layings << one.layings;
            all.refused += one.refused;
        }
        qInfo() << kWorkstations << "workstations," << seconds << "s:" << all.rings.size() << "records,"
                << all.refused << "ring numbers refused," << all.layings.size() << "layings";
        QVERIFY(all.refused > 0); // they did collide

        // Each number acknowledged once, and nothing else saved.
        QCOMPARE(QSet<QString>(all.rings.begin(), all.rings.end()).size(), all.rings.size());
        QCOMPARE(fx.count(QStringLiteral("Identites")), recordsBefore + all.rings.size());
        QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(DISTINCT LOWER(numeroBague)) FROM Identites")).toInt(),
                 fx.count(QStringLiteral("Identites")));
        for (const QString &ring : std::as_const(all.rings))
            QVERIFY2(fx.value(QStringLiteral("SELECT COUNT(*) FROM Identites WHERE numeroBague = ?"), {ring}).toInt()
                         == 1,
                     qPrintable(ring));
        // Every record with its characteristics row: no group half written.
        QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(*) FROM Identites LEFT JOIN Liaisons "
                                         "ON Liaisons.refFicheLiaison = Identites.refFiche "
                                         "WHERE Liaisons.refFicheLiaison IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(QSet<qint64>(all.layings.begin(), all.layings.end()).size(), all.layings.size());
        QCOMPARE(fx.count(QStringLiteral("Pontes")), layingsBefore + all.layings.size());
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_ManyWorkstations)
#include "tst_ManyWorkstations.moc"
