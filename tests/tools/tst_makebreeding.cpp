/*
 * Checks the breeding generator tool by running it as a separate process and reading the file it
 * writes. initTestCase generates a one-season breeding with a fixed seed and opens it. The
 * row-count, stored-format and saved-search tests then query that file, both with SQL and with the
 * program's own stores. The reproducibility, scaling and refusal tests run the tool again into
 * other files in the same temporary directory and compare SHA-256 digests of whole files.
 */
#include "core/breeding/BreedingDatabase.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/statistics/RecordSearch.h"
#include "core/statistics/SavedSearchStore.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The generated breeding, written by the real tool: a one-season breeding with the rows of a
// season, every value in the form the program stores it, and the same file for the same seed.
class tst_makebreeding : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The breeding made by initTestCase. The later tests read it, sameSeedSameFile compares
    // against it, and refusesToOverwrite relies on it existing.
    QString m_path;
    BreedingDatabase m_database;

    // Returns the exit code, or -1 when the tool runs past the minute or does not exit normally.
    // When output is asked for, it gets standard output followed by standard error.
    static int make(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess tool;
        tool.start(QStringLiteral(NIDAREL_MAKEBREEDING), arguments);
        if (!tool.waitForFinished(60000))
            return -1;
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        // Gives an empty array when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }
    // For single-value queries such as count(*) on the generated file.
    int count(const QString &statement) const { return Sql::scalar(m_database.db(), statement).toInt(); }

private slots:
    void initTestCase()
    {
        // The file name follows the type__breed form the program uses for breeding files.
        m_path = m_dir.filePath(QStringLiteral("Pigeons__Cauchois.sqlite"));
        QString output;
        // The fixed seed and last year make this file reproducible; sameSeedSameFile reruns the
        // tool with the same values.
        QCOMPARE(make({QStringLiteral("--seasons"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7"),
                       QStringLiteral("--last-year"), QStringLiteral("2024"), m_path},
                      &output),
                 0);
        m_database.open(m_path); // raises when the file is not a breeding
    }

    void rowsOfOneSeason()
    {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Volieres")), 12);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Volieres WHERE nombreMaxCase NOT BETWEEN 20 AND 40")), 0);
        // Every record has its row of characteristic values.
        const int records = count(QStringLiteral("SELECT count(*) FROM Identites"));
        // A lower bound, since the seed shapes the flock's size; the links table must then match
        // this count exactly.
        QVERIFY(records > 1000);
        // Counting distinct owners means a record with two characteristic rows cannot make up for
        // one with none.
        QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT refFicheLiaison) FROM Liaisons")), records);
        // One mating of the season per couple, about 500 of them, each with its layings.
        const int matings = count(QStringLiteral("SELECT count(*) FROM DetailAccouplements"));
        // Equal counts mean one mating per couple in the single season.
        QCOMPARE(matings, count(QStringLiteral("SELECT count(*) FROM Couples")));
        QVERIFY(matings >= 450 && matings <= 504);
        // At least three layings per mating on average.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Pontes")) >= 3 * matings);
        // Each live hatchling is a record linked to its parents' couple and mating.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM EnfantsParents")),
                 count(QStringLiteral("SELECT sum(vivant) FROM Pontes")));
        // Joining on both the mating and the couple counts only the links whose mating belongs to
        // the linked couple. An equal total means every link is consistent.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM EnfantsParents JOIN DetailAccouplements ON "
                                      "DetailAccouplements.refLiaisonCouple = EnfantsParents.refDetailAccouplement "
                                      "AND DetailAccouplements.refCouple = EnfantsParents.refCouple")),
                 count(QStringLiteral("SELECT count(*) FROM EnfantsParents")));
        // Lower bounds only for individual care, collective care and show results.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel")) > 900);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM SoinCollectif")) >= 100);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM ResultatExpositions")) > 400);
        // Exact counts for the fixed content: 65 characteristic rows, 5 saved searches and a
        // single parameters row.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Caracteristiques")), 13 * 5);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Requetes")), 5);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Params")), 1);
        // The program's own store reads the season's records.
        QCOMPARE(RecordStore(m_database.db()).recordsOfYear(2024, false).size(),
                 count(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = 2024")));
    }

    void storedFormats()
    {
        // Appended after "NOT column", this reads for example "NOT datePonte GLOB '...'". It
        // requires text in YYYY-MM-DD form with a first digit of 1 or 2, a month starting with 0
        // or 1 and a day starting with 0 to 3.
        const QString iso = QStringLiteral(" GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]'");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pontes WHERE NOT datePonte") + iso), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel WHERE NOT dateAdministration") + iso), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SoinCollectif WHERE NOT dateAdministration") + iso), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ResultatExpositions WHERE NOT dateExpo") + iso), 0);
        // The pattern still lets through values such as month 19 or day 39. SQLite's date() gives
        // NULL for those, so this check catches them.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pontes WHERE date(datePonte) IS NULL")), 0);
        // The flags must be 0 or 1, and typeof also requires vivant to be stored as an integer
        // rather than as text or a real.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Identites WHERE vivant NOT IN (0, 1) OR vente NOT IN "
                                      "(0, 1) OR consomation NOT IN (0, 1) OR typeof(vivant) <> 'integer'")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pontes WHERE ConfirmationEclosion NOT IN (0, 1)")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel WHERE TraitementFini NOT IN (0, 1) "
                                      "OR prevenir NOT IN (0, 1)")),
                 0);
        // An empty sex is allowed alongside the two stored values.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Identites WHERE sexe NOT IN ('Male', 'Femelle', '')")), 0);
        // The mating year is stored as text, and every mating belongs to the one generated season.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM DetailAccouplements WHERE typeof(Annee) <> 'text' "
                                      "OR Annee <> '2024'")),
                 0);
        // Inside NOT (...), this accepts '0', or J or M followed by one or two digits not starting
        // with 0. J7 and M12 pass; J0, J05 and J100 do not.
        const QString code = QStringLiteral(" = '0' OR %1 GLOB '[JM][1-9]' OR %1 GLOB '[JM][1-9][0-9]'");
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel WHERE NOT (periodicite") +
                       code.arg(QStringLiteral("periodicite")) + QLatin1Char(')')),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Soins WHERE NOT (nbjourRappel") +
                       code.arg(QStringLiteral("nbjourRappel")) + QLatin1Char(')')),
                 0);
        // Both letters must actually occur, so the pattern check above cannot be passed by one
        // form alone.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel WHERE periodicite GLOB 'J*'")) > 0);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM SoinIndividuel WHERE periodicite GLOB 'M*'")) > 0);
        // A product is born on its laying's date plus the 18 days of incubation.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM EnfantsParents JOIN Identites ON refFiche = refFicheEnfant "
                                      "WHERE NOT EXISTS (SELECT 1 FROM Pontes WHERE Pontes.refDetailAccouplement = "
                                      "EnfantsParents.refDetailAccouplement AND date(Pontes.datePonte, '+18 days') = "
                                      "printf('%04d-%02d-%02d', anneeNaissance, moisNaissance, jourNaissance))")),
                 0);
        // The recent layings wait for their hatching: not validated, no outcome yet.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Pontes WHERE ConfirmationEclosion = 0")) > 0);
        // Any pending laying must be on or after the cutoff and have no live, dead or clear eggs
        // counted. The check before this one keeps it from passing on an empty set.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Pontes WHERE ConfirmationEclosion = 0 AND "
                                      "(datePonte < '2024-05-01' OR vivant + mort + oeufClair > 0)")),
                 0);
        // Names with apostrophes and accents, as fanciers write them.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Volieres WHERE nomVoliere LIKE '%''%'")) > 0);
        // In LIKE, the doubled quote is one literal apostrophe, so '%''%' finds the names that
        // contain one.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Identites WHERE souche LIKE '%''%'")) > 0);
        // Compared with =, which matches SQLite text exactly, so the accented characters must be
        // stored just as written.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Identites WHERE variete = 'Bleu écaillé'")) > 0);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Soins WHERE nomSoin = 'Électrolytes'")) == 1);
    }

    void savedSearchesLoadAndFindWhatTheySay_data()
    {
        // Each row pairs a saved search's name with a WHERE clause that should select the same
        // records; the condition "1" selects every record.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("condition"); // the same records, asked of the table directly
        QTest::newRow("males") << "Mâles de l'année"
                               << "anneeNaissance = 2024 AND sexe = 'Male'";
        // The doubled quote in the condition is SQL escaping for the apostrophe in the strain's
        // name.
        QTest::newRow("strain alive") << "Vivants d'Hélène"
                                      << "souche = 'Lignée d''Hélène' AND vivant = 1";
        QTest::newRow("variety") << "Bleus écaillés"
                                 << "variete = 'Bleu écaillé'";
        QTest::newRow("sold") << "Vendus"
                              << "vente = 1";
        QTest::newRow("all") << "Toutes les fiches"
                             << "1";
    }

    void savedSearchesLoadAndFindWhatTheySay()
    {
        QFETCH(QString, name);
        QFETCH(QString, condition);
        // The search is looked up by the exact name the generator gave it.
        const std::optional<SavedSearch> search = SavedSearchStore(m_database.db()).byName(name);
        QVERIFY(search);
        // The search reads back as the hit parade wrote it.
        const std::optional<SearchCriteria> criteria = SearchCriteria::parse(search->sourceRequete);
        QVERIFY(criteria);
        // The found references are sorted so they compare in the same order as the direct query's
        // ORDER BY.
        QList<qint64> found;
        for (const FoundRecord &r : RecordSearch(m_database.db()).find(*criteria))
            found << r.record.refFiche;
        std::sort(found.begin(), found.end());
        const QList<qint64> expected = Sql::rows<qint64>(
            Sql::run(m_database.db(),
                     QStringLiteral("SELECT refFiche FROM Identites WHERE %1 ORDER BY refFiche").arg(condition)),
            [](const Sql::Row &row) { return row.key(0); });
        // Guards against both sides being empty, which would compare equal without testing
        // anything.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(found, expected);
    }

    void sameSeedSameFile()
    {
        // Both files get new names, so the tool's refusal to overwrite does not apply.
        const QString again = m_dir.filePath(QStringLiteral("again.sqlite"));
        const QString other = m_dir.filePath(QStringLiteral("other.sqlite"));
        const QStringList common{QStringLiteral("--seasons"), QStringLiteral("1"), QStringLiteral("--last-year"),
                                 QStringLiteral("2024"), QStringLiteral("--seed")};
        QCOMPARE(make(common + QStringList{QStringLiteral("7"), again}), 0);
        QCOMPARE(make(common + QStringList{QStringLiteral("8"), other}), 0);
        // Seed 7 with initTestCase's other values must give the very same file, even with the
        // options in another order, and seed 8 must give a different one.
        QCOMPARE(digest(again), digest(m_path));
        QVERIFY(digest(other) != digest(m_path));
    }

    // --scale N keeps the same flock N times as many seasons up to the same last year: the very
    // breeding of N times the seasons, and at 1 the breeding without the option.
    void scaleMultipliesTheSeasons_data()
    {
        // Each row gives the options with --scale, the options of the unscaled equivalent, and the
        // summary text the tool must print.
        QTest::addColumn<QStringList>("scaled");
        QTest::addColumn<QStringList>("same");
        QTest::addColumn<QString>("said");
        QTest::newRow("three times one season") << QStringList{QStringLiteral("--seasons"), QStringLiteral("1"),
                                                               QStringLiteral("--scale"), QStringLiteral("3")}
                                                << QStringList{QStringLiteral("--seasons"), QStringLiteral("3")}
                                                << QStringLiteral(" : 3 saisons, ");
        // --scale comes before --seasons here, so the order of the options must not change the
        // result.
        QTest::newRow("at one") << QStringList{QStringLiteral("--scale"), QStringLiteral("1"),
                                               QStringLiteral("--seasons"), QStringLiteral("1")}
                                << QStringList{QStringLiteral("--seasons"), QStringLiteral("1")}
                                << QStringLiteral(" : 1 saisons, ");
    }

    void scaleMultipliesTheSeasons()
    {
        QFETCH(QStringList, scaled);
        QFETCH(QStringList, same);
        QFETCH(QString, said);
        const QStringList common{QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--last-year"),
                                 QStringLiteral("2024")};
        // The paths carry the data tag, so the two rows write separate files and none of them
        // exists beforehand.
        const QString scaledPath = m_dir.filePath(QStringLiteral("scaled-%1.sqlite").arg(QTest::currentDataTag()));
        const QString samePath = m_dir.filePath(QStringLiteral("same-%1.sqlite").arg(QTest::currentDataTag()));
        QString output;
        QCOMPARE(make(scaled + common + QStringList{scaledPath}, &output), 0);
        // The printed summary must report the multiplied season count: one season at scale 3
        // reports 3.
        QVERIFY2(output.contains(said), qPrintable(output));
        QCOMPARE(make(same + common + QStringList{samePath}), 0);
        // Identical digests mean the scaled run produced exactly the breeding of the larger season
        // count.
        QCOMPARE(digest(scaledPath), digest(samePath));
    }

    void refusesToOverwrite()
    {
        // m_path already holds initTestCase's file, so exit code 1 stands for refusing to
        // overwrite. Exit code 2 is expected for a non-numeric season count even with the file
        // present, and for a scale of 0.
        QCOMPARE(make({QStringLiteral("--seasons"), QStringLiteral("1"), m_path}), 1);
        QVERIFY(make({QStringLiteral("--seasons"), QStringLiteral("x"), m_path}) == 2);
        QVERIFY(make({QStringLiteral("--scale"), QStringLiteral("0"), m_dir.filePath(QStringLiteral("none.sqlite"))}) ==
                2);
    }
};

QTEST_GUILESS_MAIN(tst_makebreeding)
#include "tst_makebreeding.moc"
