#include "shows/ShowResultStore.h"
#include "support/BreedingFixture.h"

#include <QSignalSpy>
#include "support/TestMain.h"

#include <QtTest>

class tst_ShowResultStore : public QObject
{
    Q_OBJECT

private slots:
    void addChangeDelete()
    {
        BreedingFixture f;
        const qint64 bird = f.record("FR'1");
        const qint64 other = f.record("FR-2");
        ShowResultStore store = f.session().shows();
        QSignalSpy changed(&f.session().events, &BreedingEvents::showsChanged);

        ShowResult r;
        r.refFiche = bird;
        r.championat = "Régional";
        r.exposition = "Rouen d'hiver";
        r.prix = "1er Prix";
        r.points = 12.5;
        r.date = QDate(2023, 5, 14);
        const qint64 key = store.add(r);
        r.refResultat = key;
        QCOMPARE(store.result(key), std::optional<ShowResult>(r));
        QCOMPARE(f.value("SELECT dateExpo FROM ResultatExpositions").toString(), QStringLiteral("2023-05-14"));
        QVERIFY(f.value("SELECT commentaires FROM ResultatExpositions").isNull());
        f.showResult(other, "Caen", "2e Prix", 3, QDate(2023, 6, 1));
        QCOMPARE(store.resultsOf(bird).size(), 1);

        // Without a comment the stored one stays.
        store.update(key, "National", "Paris", "2e Prix", 8, QString("Très beau"));
        store.update(key, "National", "Paris", "3e Prix", 4, std::nullopt);
        const ShowResult changedRow = *store.result(key);
        QCOMPARE(changedRow.prix, QStringLiteral("3e Prix"));
        QCOMPARE(changedRow.points, std::optional<double>(4.0));
        QCOMPARE(changedRow.commentaires, QStringLiteral("Très beau"));
        QCOMPARE(changedRow.date, QDate(2023, 5, 14));

        // Points are optional: none is stored as none, apart from 0.
        store.update(key, "National", "Paris", "3e Prix", std::nullopt, std::nullopt);
        QCOMPARE(store.result(key)->points, std::optional<double>());
        QCOMPARE(f.value("SELECT pointObtenu IS NULL FROM ResultatExpositions WHERE refResultat = ?", {key}).toInt(),
                 1);
        r.points = std::nullopt;
        const qint64 without = store.add(r);
        QCOMPARE(store.result(without)->points, std::optional<double>());
        store.remove(without);
        store.update(key, "National", "Paris", "3e Prix", 0, std::nullopt);
        QCOMPARE(store.result(key)->points, std::optional<double>(0.0));

        store.remove(key);
        QVERIFY(!store.result(key).has_value());
        QCOMPARE(f.count("ResultatExpositions"), 1);
        QCOMPARE(changed.count(), 8);
    }

    void prizePointsByName()
    {
        BreedingFixture f;
        f.session().lists().add(NameList::prizes(), "1er Prix", 10);
        f.session().lists().add(NameList::prizes(), "Prix d'honneur", 7);
        f.session().lists().add(NameList::prizes(), "Prix d'honneur", 5);
        const ShowResultStore store = f.session().shows();
        QCOMPARE(store.prizePoints("1er Prix"), QList<double>{10});
        QCOMPARE(store.prizePoints("Prix d'honneur"), (QList<double>{7, 5}));
        QVERIFY(store.prizePoints("Aucun").isEmpty());
    }

    void pointsReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points"); // -1: refused, -2: accepted without points
        QTest::newRow("whole") << "12" << 12.0;
        QTest::newRow("comma") << "2,5" << 2.5;
        QTest::newRow("point") << " 2.5 " << 2.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("highest") << "100000" << 100000.0;
        QTest::newRow("too high") << "100001" << -1.0;
        QTest::newRow("empty: no points") << "" << -2.0;
        QTest::newRow("blanks: no points") << "   " << -2.0;
        QTest::newRow("letters") << "douze" << -1.0;
        QTest::newRow("negative") << "-3" << -1.0;
        QTest::newRow("number then text") << "12 points" << -1.0;
    }

    void pointsReading()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        const ShowResultStore::PointsReading read = ShowResultStore::readPoints(text);
        if (points == -2.0) {
            QVERIFY(read.accepted());
            QVERIFY(!read.value.has_value());
        } else if (points < 0) {
            QVERIFY(!read.accepted());
            QVERIFY(!read.value.has_value());
            QCOMPARE(read.error,
                     QStringLiteral("Les points réalisés doivent être un nombre compris entre 0 et 100000, par exemple "
                                    "3 ou 2.5 !"));
        } else {
            QVERIFY(read.accepted());
            QCOMPARE(read.value, std::optional<double>(points));
        }
    }
};

NIDAREL_TEST_MAIN(tst_ShowResultStore)
#include "tst_ShowResultStore.moc"
