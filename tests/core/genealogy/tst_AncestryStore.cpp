#include "core/common/Sql.h"
#include "core/genealogy/AncestryStore.h"

#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

// The pedigree of a record over four generations, read from the parent links: positions,
// "Indefini", the hands beside great-grandparents with parents, and the data errors a
// breeding file can hold (unknown or shared ring numbers, two parent links, loops).
class tst_AncestryStore : public QObject
{
    Q_OBJECT

    // Ring numbers shown at positions 0..14, "" for an empty position.
    static QStringList rings(const Pedigree &tree)
    {
        QStringList result;
        for (const Pedigree::Position &p : tree.positions)
            result << (p.filled() ? p.ring : QString());
        return result;
    }

    // child gets the couple (male, female) as parents, through a mating of that couple.
    static void parents(BreedingFixture &f, qint64 child, qint64 male, qint64 female)
    {
        static qint64 aviary = 0;
        if (!f.count(QStringLiteral("Volieres")))
            aviary = f.aviary(QStringLiteral("A"));
        const qint64 couple = f.couple(male, female);
        f.product(child, couple, f.mating(couple, 2023, aviary, 1));
    }

private slots:
    void fourGenerations()
    {
        BreedingFixture f;
        QHash<QString, qint64> r;
        for (const QString &ring :
             {"C'1", "P1", "M1", "GP1", "GM1", "GP2", "GM2", "A7", "A8", "A9", "A10", "A13", "A14", "X1", "X2"})
            r[ring] = f.record(ring, 2020);
        parents(f, r["C'1"], r["P1"], r["M1"]);
        parents(f, r["P1"], r["GP1"], r["GM1"]);
        parents(f, r["M1"], r["GP2"], r["GM2"]);
        parents(f, r["GP1"], r["A7"], r["A8"]);
        parents(f, r["GM1"], r["A9"], r["A10"]);
        parents(f, r["GM2"], r["A13"], r["A14"]); // GP2 has no parents: 11 and 12 stay empty
        parents(f, r["A8"], r["X1"], r["X2"]);    // one step further back, beside position 8
        Sql::run(f.db(),
                 QStringLiteral("UPDATE Identites SET variete = 'Bleu', souche = 'Lignée Dubois' WHERE refFiche = ?"),
                 {r["C'1"]});
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET anneeNaissance = NULL WHERE refFiche = ?"), {r["M1"]});

        const Pedigree tree = AncestryStore(f.db()).tree(QStringLiteral("C'1"));
        QVERIFY(tree.messages.isEmpty());
        QCOMPARE(rings(tree), (QStringList{"C'1", "P1", "M1", "GP1", "GM1", "GP2", "GM2", "A7", "A8", "A9", "A10", "",
                                           "", "A13", "A14"}));
        QCOMPARE(tree.positions[0].variety, QStringLiteral("Bleu"));
        QCOMPARE(tree.positions[0].strain, QStringLiteral("Lignée Dubois"));
        QCOMPARE(tree.positions[0].birthYear, QStringLiteral("2020"));
        QCOMPARE(tree.positions[2].variety, QStringLiteral("Indefini"));
        QCOMPARE(tree.positions[2].birthYear, QStringLiteral("Indefini"));
        QCOMPARE(tree.positions[2].strain, QString());
        QCOMPARE(tree.further, (std::array<bool, 8>{false, true, false, false, false, false, false, false}));

        // From the great-grandparent further back: three generations on.
        const Pedigree back = AncestryStore(f.db()).tree(QStringLiteral("A8"));
        QCOMPARE(rings(back).mid(0, 3), (QStringList{"A8", "X1", "X2"}));
        // Without parents, only the record itself.
        QCOMPARE(rings(AncestryStore(f.db()).tree(QStringLiteral("X1"))),
                 (QStringList{"X1"} + QStringList(14, QString())));
        // Ring numbers match whatever their case, and with an apostrophe.
        QCOMPARE(AncestryStore(f.db()).tree(QStringLiteral("c'1")).positions[1].ring, QStringLiteral("P1"));
    }

    void notFound_data()
    {
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QStringList>("messages");
        const QString none = QStringLiteral("Aucun résultat de descendance pour cette fiche ");
        QTest::newRow("unknown") << QStringLiteral("ZZ-9") << QStringList{none};
        QTest::newRow("empty position") << QStringLiteral("_") << QStringList{none};
        QTest::newRow("empty text") << QString() << QStringList{none};
        QTest::newRow("quote") << QStringLiteral("' OR 1=1 --") << QStringList{none};
        QTest::newRow("very long") << QString(10000, QLatin1Char('9')) << QStringList{none};
        QTest::newRow("emoji") << QStringLiteral("🐦") << QStringList{none};
        QTest::newRow("shared ring") << QStringLiteral("DOUBLE")
                                     << QStringList{QStringLiteral("Plus d'un enregistrement"), none};
    }
    void notFound()
    {
        QFETCH(QString, ring);
        QFETCH(QStringList, messages);
        BreedingFixture f;
        f.record(QStringLiteral("FR-1"));
        f.record(QStringLiteral("DOUBLE"));
        f.record(QStringLiteral("DOUBLE"));
        const Pedigree tree = AncestryStore(f.db()).tree(ring);
        QCOMPARE(tree.messages, messages);
        QVERIFY(!tree.found());
        QCOMPARE(rings(tree), QStringList(15, QString()));
    }

    void parentDataErrors()
    {
        BreedingFixture f;
        const qint64 child = f.record(QStringLiteral("E1"));
        const qint64 father = f.record(QStringLiteral("PERE"));
        const qint64 mother = f.record(QStringLiteral("MERE"));
        const qint64 other = f.record(QStringLiteral("AUTRE"));
        parents(f, child, father, mother);
        parents(f, father, other, mother);
        parents(f, father, mother, other); // the father has two parent links
        const qint64 twin = f.record(QStringLiteral("MERE-BIS"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET numeroBague = 'MERE' WHERE refFiche = ?"), {twin});

        const Pedigree tree = AncestryStore(f.db()).tree(QStringLiteral("E1"));
        // The mother's ring number now names two records: her position stays empty.
        QCOMPARE(tree.messages,
                 (QStringList{QStringLiteral("Plus d'un enregistrement"), QStringLiteral(" plus que 1 en parents")}));
        QCOMPARE(rings(tree), (QStringList{"E1", "PERE"} + QStringList(13, QString())));
    }

    void loopsStopAtTheRepeat()
    {
        BreedingFixture f;
        const qint64 a = f.record(QStringLiteral("A"));
        const qint64 b = f.record(QStringLiteral("B"));
        const qint64 c = f.record(QStringLiteral("C"));
        const qint64 d = f.record(QStringLiteral("D"));
        parents(f, a, b, c);
        parents(f, b, a, d); // A is its own grandparent
        parents(f, c, c, d); // C is its own father

        const Pedigree tree = AncestryStore(f.db()).tree(QStringLiteral("A"));
        QVERIFY(tree.messages.isEmpty());
        QCOMPARE(rings(tree), (QStringList{"A", "B", "C", "A", "D", "C", "D", "", "", "", "", "", "", "", ""}));
        QVERIFY(tree.positions[3].repeat);
        QVERIFY(tree.positions[5].repeat);
        QVERIFY(!tree.positions[4].repeat);
        QCOMPARE(tree.further, (std::array<bool, 8>{}));
    }
};

NIDAREL_TEST_MAIN(tst_AncestryStore)
#include "tst_AncestryStore.moc"
