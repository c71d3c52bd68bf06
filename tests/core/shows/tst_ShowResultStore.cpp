/*
 * Tests ShowResultStore against a fresh BreedingFixture database for each test. Results are added,
 * read back whole, updated and removed, and each store write is counted through the session's
 * showsChanged signal. Prize points are looked up by name in the session's prize list. Finally,
 * every write the rule refuses must raise a RuleRefusal with the writing screen's message, leave
 * the table as it was and emit no signal.
 */
#include "core/common/Checked.h"
#include "core/shows/ShowResultStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

class tst_ShowResultStore : public QObject
{
    Q_OBJECT

private slots:
    void addChangeDelete()
    {
        BreedingFixture f;
        // Test records are made with an apostrophe in the ring, so quoting of the ring is
        // exercised on the way through.
        const qint64 bird = f.record("FR'1");
        const qint64 other = f.record("FR-2");
        ShowResultStore store = f.session().shows();
        // Counts every showsChanged emission from here on, checked at the end of the test.
        QSignalSpy changed(&f.session().events, &BreedingEvents::showsChanged);

        ShowResult r;
        r.refFiche = bird;
        r.championat = "Régional";
        r.exposition = "Rouen d'hiver";
        r.prix = "1er Prix";
        r.points = 12.5;
        r.date = QDate(2023, 5, 14);
        // add returns the new row's key; copying it into r lets the whole struct compare equal on
        // read-back.
        const qint64 key = store.add(r);
        r.refResultat = key;
        QCOMPARE(store.result(key), std::optional<ShowResult>(r));
        // The date is stored as ISO text, year first.
        QCOMPARE(f.value("SELECT dateExpo FROM ResultatExpositions").toString(), QStringLiteral("2023-05-14"));
        // No comment is stored as NULL, not as empty text.
        QVERIFY(f.value("SELECT commentaires FROM ResultatExpositions").isNull());
        // A result for the other record, written by the fixture, so resultsOf has something to
        // leave out.
        f.showResult(other, "Caen", "2e Prix", 3, QDate(2023, 6, 1));
        // resultsOf filters by record: the other record's result is not counted.
        QCOMPARE(store.resultsOf(bird).size(), 1);

        // Without a comment the stored one stays.
        store.update(key, "National", "Paris", "2e Prix", 8, QString("Très beau"));
        // The comment set just before survives this update, while prize and points change.
        store.update(key, "National", "Paris", "3e Prix", 4, std::nullopt);
        const ShowResult changedRow = *store.result(key);
        QCOMPARE(changedRow.prix, QStringLiteral("3e Prix"));
        QCOMPARE(changedRow.points, std::optional<double>(4.0));
        QCOMPARE(changedRow.commentaires, QStringLiteral("Très beau"));
        // update takes no date, so the date added with the row stays.
        QCOMPARE(changedRow.date, QDate(2023, 5, 14));

        // Points are optional: none is stored as none, apart from 0.
        store.update(key, "National", "Paris", "3e Prix", std::nullopt, std::nullopt);
        QCOMPARE(store.result(key)->points, std::optional<double>());
        // The column really holds SQL NULL, not 0.
        QCOMPARE(f.value("SELECT pointObtenu IS NULL FROM ResultatExpositions WHERE refResultat = ?", {key}).toInt(),
                 1);
        r.points = std::nullopt;
        // A result added without points also reads back with none; it is removed straight after so
        // the final row count holds.
        const qint64 without = store.add(r);
        QCOMPARE(store.result(without)->points, std::optional<double>());
        store.remove(without);
        store.update(key, "National", "Paris", "3e Prix", 0, std::nullopt);
        // Zero is kept as 0, distinct from no points.
        QCOMPARE(store.result(key)->points, std::optional<double>(0.0));

        store.remove(key);
        QVERIFY(!store.result(key).has_value());
        // Only the fixture's row for the other record remains.
        QCOMPARE(f.count("ResultatExpositions"), 1);
        // Eight matches the store's writes above: two adds, four updates and two removes.
        QCOMPARE(changed.count(), 8);
    }

    void prizePointsByName()
    {
        BreedingFixture f;
        // Each prize name is listed with a number, which prizePoints returns.
        f.session().lists().add(NameList::prizes(), "1er Prix", 10);
        f.session().lists().add(NameList::prizes(), "Prix d'honneur", 7);
        // The same name listed twice keeps both numbers, returned in the order added.
        f.session().lists().add(NameList::prizes(), "Prix d'honneur", 5);
        const ShowResultStore store = f.session().shows();
        QCOMPARE(store.prizePoints("1er Prix"), QList<double>{10});
        QCOMPARE(store.prizePoints("Prix d'honneur"), (QList<double>{7, 5}));
        // An unlisted name gives an empty list, not an error.
        QVERIFY(store.prizePoints("Aucun").isEmpty());
    }

    // Whoever writes (a screen, an import), the store refuses what the rule refuses, in the
    // words of the screen that writes so, and writes nothing.
    void refusesWhatTheRuleRefuses_data()
    {
        QTest::addColumn<QString>("write"); // add or update
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("reason");
        const QString points =
            "Les points réalisés doivent être un nombre compris entre 0 et 100000, par exemple 3 ou 2.5 !";
        // add answers in the entry screen's words, update in the change screen's, so the show and
        // meeting messages differ between the two.
        QTest::newRow("add: no prize") << "add" << "prix" << QVariant("") << "vous avez oublié de séléctionner le prix obtenu !";
        QTest::newRow("add: no show") << "add" << "exposition" << QVariant("") << "Vous devez choisir un lieu d'exposition !";
        QTest::newRow("add: no meeting") << "add" << "championat" << QVariant("") << "Vous devez choisir un type de rencontre !";
        QTest::newRow("add: no date") << "add" << "date" << QVariant(QDate())
                                      << " La date d'exposition n'est pas valide, pour eviter ceci cliquez sur 'calendrier' !";
        // Record 0 and a record that does not exist give the same refusal.
        QTest::newRow("add: no record") << "add" << "refFiche" << QVariant(0) << "Le traitement n'a pas été enregistré !";
        QTest::newRow("add: unknown record") << "add" << "refFiche" << QVariant(999) << "Le traitement n'a pas été enregistré !";
        QTest::newRow("add: points too high") << "add" << "points" << QVariant(100001.0) << points;
        // NaN is refused as points, although it is neither above nor below the range.
        QTest::newRow("add: points not a number") << "add" << "points" << QVariant(std::nan("")) << points;
        QTest::newRow("update: no prize") << "update" << "prix" << QVariant("") << "vous avez oublié de séléctionner le prix obtenu !";
        QTest::newRow("update: no show") << "update" << "exposition" << QVariant("") << "Vous devez choisir un nom d'exposition !";
        QTest::newRow("update: no meeting") << "update" << "championat" << QVariant("")
                                            << "Vous devez choisir un type de rencontre ( Championat) !";
        // There is no update row for the date, since update takes none.
        QTest::newRow("update: negative points") << "update" << "points" << QVariant(-1.0) << points;
    }

    void refusesWhatTheRuleRefuses()
    {
        QFETCH(QString, write);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, reason);
        BreedingFixture f;
        ShowResultStore store = f.session().shows();
        ShowResult r;
        r.refFiche = f.record("FR-1");
        r.championat = "Régional";
        r.exposition = "Rouen d'hiver";
        r.prix = "1er Prix";
        r.points = 12;
        r.date = QDate(2023, 5, 14);
        r.commentaires = "Beau sujet";
        // A valid row is stored first, so each refused write has something it must leave
        // untouched.
        r.refResultat = store.add(r);
        // Created after the seed add, so only the refused write could emit.
        QSignalSpy changed(&f.session().events, &BreedingEvents::showsChanged);

        // A copy of the stored row with one field changed to the row's value.
        ShowResult asked = r;
        if (field == "prix")
            asked.prix = value.toString();
        else if (field == "exposition")
            asked.exposition = value.toString();
        else if (field == "championat")
            asked.championat = value.toString();
        else if (field == "date")
            asked.date = value.toDate();
        else if (field == "refFiche")
            asked.refFiche = value.toLongLong();
        else
            asked.points = value.toDouble();
        QString refusal;
        try {
            if (write == "add")
                store.add(asked);
            else
                store.update(r.refResultat, asked.championat, asked.exposition, asked.prix, asked.points,
                             QString("Changé"));
        } catch (const RuleRefusal &e) {
            refusal = e.description();
        }
        // An accepted write leaves the refusal empty and fails this comparison.
        QCOMPARE(refusal, reason);
        // The stored row equals the seed row, field by field.
        QCOMPARE(store.resultsOf(r.refFiche), QList<ShowResult>{r});
        QCOMPARE(f.count("ResultatExpositions"), 1);
        QCOMPARE(changed.count(), 0);
    }
};

NIDAREL_TEST_MAIN(tst_ShowResultStore)
#include "tst_ShowResultStore.moc"
