#include "core/common/Sql.h"
#include "core/genealogy/AncestryStore.h"
#include "core/genealogy/InbreedingStore.h"
#include "core/genealogy/Kinship.h"

#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

#include <map>
#include <tuple>

// Coefficients of inbreeding against pedigrees worked out by hand, then the same read from a
// breeding file through the product links.
class tst_Kinship : public QObject
{
    Q_OBJECT

    // "X=S*D" lines: X's father is S and its mother D; "_" for an unknown parent. Birds are
    // numbered by their first appearance.
    static ParentMap pedigree(const QStringList &lines, QHash<QString, qint64> &keys)
    {
        auto key = [&keys](const QString &name) -> qint64 {
            if (name == QLatin1String("_"))
                return 0;
            if (!keys.contains(name))
                keys.insert(name, keys.size() + 1);
            return keys.value(name);
        };
        ParentMap parents;
        for (const QString &line : lines) {
            const QStringList child = line.split(QLatin1Char('='));
            const QStringList pair = child[1].split(QLatin1Char('*'));
            parents.insert(key(child[0]), {key(pair[0]), key(pair[1])});
        }
        return parents;
    }

    // The textbook recursion on a pedigree without loops, each pair worked out on its own: of
    // two different birds, the one that is not an ancestor of the other is expanded; r is the
    // number of generations still known above a bird.
    struct Textbook
    {
        const ParentMap &parents;
        std::map<std::tuple<qint64, int, qint64, int>, double> kept;

        bool isAncestor(qint64 a, qint64 of) const
        {
            const auto [father, mother] = parents.value(of);
            for (qint64 parent : {father, mother})
                if (parent != 0 && (parent == a || isAncestor(a, parent)))
                    return true;
            return false;
        }
        double kinship(qint64 a, int ra, qint64 b, int rb)
        {
            if (a == 0 || b == 0)
                return 0;
            if (a == b) {
                const int r = std::min(ra, rb);
                return 0.5 * (1 + (r > 0 ? kinship(parents.value(a).first, r - 1, parents.value(a).second, r - 1) : 0));
            }
            if (isAncestor(a, b)) {
                std::swap(a, b);
                std::swap(ra, rb);
            }
            const auto key = std::tuple(a, ra, b, rb);
            if (auto found = kept.find(key); found != kept.end())
                return found->second;
            const auto [father, mother] = parents.value(a);
            const double value = ra > 0 ? 0.5 * (kinship(father, ra - 1, b, rb) + kinship(mother, ra - 1, b, rb)) : 0;
            kept.emplace(key, value);
            return value;
        }
    };

    // Birds over a dozen generations, each out of birds of the one to three generations before
    // (fixed draws): lines of different lengths meet again and again, as in a closed breeding.
    static ParentMap closedBreeding(QList<QList<qint64>> &generations)
    {
        ParentMap parents;
        quint32 draw = 12345;
        auto next = [&draw](int below) {
            draw = draw * 1103515245u + 12345u;
            return int((draw >> 16) % quint32(below));
        };
        qint64 key = 0;
        for (int g = 0; g < 12; ++g) {
            QList<qint64> born;
            for (int n = 0; n < 24; ++n) {
                born << ++key;
                if (g == 0)
                    continue;
                auto parent = [&] {
                    const QList<qint64> &from = generations[std::max(0, g - 1 - next(3))];
                    return from[next(int(from.size()))];
                };
                const qint64 father = parent();
                qint64 mother = parent();
                while (mother == father)
                    mother = parent();
                parents.insert(key, {father, mother});
            }
            generations << born;
        }
        return parents;
    }

private slots:
    void handWorked_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("generations");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("ancestors"); // common ancestors with their part, in percent

        QTest::newRow("parent x offspring") << QStringList{"X=S*D", "D=S*M"} << 10 << 0.25 << "S:25";
        QTest::newRow("full sibs") << QStringList{"X=B*S", "B=P*M", "S=P*M"} << 10 << 0.25 << "M:12.5 P:12.5";
        QTest::newRow("half sibs") << QStringList{"X=B*S", "B=P*M1", "S=P*M2"} << 10 << 0.125 << "P:12.5";
        QTest::newRow("first cousins")
            << QStringList{"X=C1*C2", "C1=B*W1", "C2=W2*S", "B=P*M", "S=P*M"} << 10 << 0.0625 << "M:3.125 P:3.125";
        QTest::newRow("double first cousins")
            << QStringList{"X=C1*C2", "C1=A*B", "C2=C*D", "A=P1*M1", "C=P1*M1", "B=P2*M2", "D=P2*M2"} << 10 << 0.125
            << "M1:3.125 M2:3.125 P1:3.125 P2:3.125";
        // The common ancestor is itself the product of a father and his daughter (F = 25 %):
        // half sibs through it give 1/8 x (1 + 1/4).
        QTest::newRow("inbred common ancestor")
            << QStringList{"X=B*S", "B=P*M1", "S=P*M2", "P=G*H", "H=G*K"} << 10 << 0.15625 << "P:15.625";
        QTest::newRow("unrelated") << QStringList{"X=S*D", "S=A*B", "D=C*E"} << 10 << 0.0 << "";
        QTest::newRow("unknown mother") << QStringList{"X=S*_", "S=A*B"} << 10 << 0.0 << "";
        QTest::newRow("no parents at all") << QStringList{"Y=A*B"} << 10 << 0.0 << "";
        // First cousins share grandparents three generations back from the product.
        QTest::newRow("cousins, two generations") << QStringList{"X=C1*C2", "C1=B*W1", "C2=W2*S", "B=P*M", "S=P*M"}
                                                  << 2 << 0.0 << "";
        QTest::newRow("cousins, three generations") << QStringList{"X=C1*C2", "C1=B*W1", "C2=W2*S", "B=P*M", "S=P*M"}
                                                    << 3 << 0.0625 << "M:3.125 P:3.125";
    }

    void handWorked()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, generations);
        QFETCH(double, expected);
        QFETCH(QString, ancestors);
        QHash<QString, qint64> keys;
        Kinship kinship(pedigree(lines, keys), generations);
        const qint64 x = keys.value(QStringLiteral("X"));
        QCOMPARE(kinship.ofBird(x), expected);

        QStringList parts;
        double sum = 0;
        for (const Kinship::Share &s : kinship.sharesOfBird(x)) {
            parts << QStringLiteral("%1:%2").arg(keys.key(s.refFiche)).arg(s.contribution * 100);
            sum += s.contribution;
        }
        parts.sort();
        QCOMPARE(parts.join(QLatin1Char(' ')), ancestors);
        QVERIFY(qAbs(sum - expected) < 1e-12);
    }

    // The product of two birds is worked out as a bird of those parents would be.
    void productOfTwoBirds()
    {
        QHash<QString, qint64> keys;
        // K is B's daughter out of his half sister H: f(B, K) = (1/2 + 1/8) / 2.
        Kinship kinship(pedigree({"B=P*M", "S=P*M", "H=P*M2", "K=B*H"}, keys));
        QCOMPARE(kinship.ofProduct(keys["B"], keys["S"]), 0.25);
        QCOMPARE(kinship.ofProduct(keys["B"], keys["H"]), 0.125);
        QCOMPARE(kinship.ofProduct(keys["B"], keys["K"]), 0.3125);
        QCOMPARE(kinship.ofProduct(keys["B"], 999), 0.0); // a bird the pedigree does not know
        // Many partners at once, ancestors and descendants of the bird among them, give the same.
        const QList<qint64> partners{keys["S"], keys["H"], keys["K"], keys["P"], keys["M"], keys["M2"], 999};
        QCOMPARE(kinship.ofProducts(keys["B"], partners), (QList<double>{0.25, 0.125, 0.3125, 0.25, 0.25, 0, 0}));
    }

    // One bird against every other bird of a long closed breeding, whatever the number of
    // generations: the column shared by all partners gives each product the figure of the
    // textbook recursion, as does each product worked out alone.
    void sharedPartnersAgainstTheTextbook_data()
    {
        QTest::addColumn<int>("generations");
        for (int generations : {1, 2, 3, 5, 8, 10})
            QTest::newRow(qPrintable(QStringLiteral("%1 generations").arg(generations))) << generations;
    }
    void sharedPartnersAgainstTheTextbook()
    {
        QFETCH(int, generations);
        QList<QList<qint64>> born;
        const ParentMap parents = closedBreeding(born);
        Textbook textbook{parents, {}};
        const int top = generations - 1;
        // The youngest birds, and one from the middle with partners older and younger.
        for (qint64 bird : {born[11][0], born[11][7], born[6][3]}) {
            QList<qint64> partners;
            for (const QList<qint64> &generation : std::as_const(born))
                for (qint64 other : generation)
                    if (other != bird)
                        partners << other;
            Kinship shared(parents, generations, QList<qint64>{bird} + partners);
            const QList<double> column = shared.ofProducts(bird, partners);
            int related = 0;
            for (qsizetype i = 0; i < partners.size(); ++i) {
                const double expected = textbook.kinship(bird, top, partners[i], top);
                QVERIFY2(column[i] == expected, qPrintable(QStringLiteral("%1 x %2: %3 instead of %4")
                                                               .arg(bird)
                                                               .arg(partners[i])
                                                               .arg(column[i])
                                                               .arg(expected)));
                related += expected > 0;
            }
            if (generations >= 5)
                QVERIFY(related > partners.size() / 2); // a closed breeding: by then most partners are kin
            for (qint64 partner : {partners.first(), partners[partners.size() / 2], partners.last()}) {
                Kinship alone(parents, generations, {bird, partner});
                QCOMPARE(alone.ofProduct(bird, partner), textbook.kinship(bird, top, partner, top));
            }
        }
        for (qint64 bird : {born[11][0], born[4][2]}) {
            Kinship alone(parents, generations, {bird});
            double sum = 0;
            for (const Kinship::Share &share : alone.sharesOfBird(bird))
                sum += share.contribution;
            const auto [father, mother] = parents.value(bird);
            QCOMPARE(alone.ofBird(bird), textbook.kinship(father, top, mother, top));
            QVERIFY(qAbs(sum - alone.ofBird(bird)) < 1e-12);
        }
    }

    // A loop among the bird's ancestors is cut the same way for every partner: each product in
    // the shared column has the figure it has worked out alone.
    void sharedPartnersWithALoop_data()
    {
        QTest::addColumn<int>("generations");
        for (int generations : {2, 3, 4, 10})
            QTest::newRow(qPrintable(QStringLiteral("%1 generations").arg(generations))) << generations;
    }
    void sharedPartnersWithALoop()
    {
        QFETCH(int, generations);
        QHash<QString, qint64> keys;
        // X's father S is out of A, recorded as X's son; A is also D's father, D is X's mother.
        const ParentMap parents =
            pedigree({"X=S*D", "S=A*B", "A=X*C", "D=A*E", "Y=S*E", "Z=D*B", "W=Y*Z", "V=W*D", "U=C*E"}, keys);
        const qint64 x = keys.value(QStringLiteral("X"));
        QList<qint64> partners;
        for (const char *name : {"Y", "Z", "W", "V", "U", "A", "B", "C", "D", "E", "S"})
            partners << keys.value(QString::fromLatin1(name));
        Kinship shared(parents, generations, QList<qint64>{x} + partners);
        const QList<double> column = shared.ofProducts(x, partners);
        for (qsizetype i = 0; i < partners.size(); ++i) {
            Kinship alone(parents, generations, {x, partners[i]});
            QVERIFY2(column[i] == alone.ofProduct(x, partners[i]), qPrintable(keys.key(partners[i])));
        }
        QVERIFY(column[partners.indexOf(keys.value(QStringLiteral("V")))] > 0);
    }

    // A bird recorded as its own ancestor: the calculation ends and gives a coefficient.
    void loopInTheRecords()
    {
        for (const QStringList &lines : {QStringList{"X=S*D", "S=X*D"}, QStringList{"X=X*D"},
                                         QStringList{"X=S*D", "S=A*B", "A=X*C", "D=A*E"}}) {
            QHash<QString, qint64> keys;
            Kinship kinship(pedigree(lines, keys));
            const double f = kinship.ofBird(keys.value(QStringLiteral("X")));
            QVERIFY2(f >= 0 && f <= 1, qPrintable(lines.join(u' ')));
            QVERIFY(!std::isnan(f));
        }
    }

    // Two birds each recorded as the other's son, both out of LP-M: the loop is cut where the
    // pedigree shown cuts it, at the link back to the bird itself, whatever the order the links
    // come in (the hash order changes from run to run). Each bird is then 25 % through LP-M.
    void loopCutAtTheBirdItself()
    {
        BreedingFixture f;
        const qint64 mother = f.record(QStringLiteral("LP-M"), 2018, QStringLiteral("Femelle"));
        const qint64 one = f.record(QStringLiteral("LP-1"), 2020, QStringLiteral("Male"));
        const qint64 two = f.record(QStringLiteral("LP-2"), 2020, QStringLiteral("Male"));
        f.parents(one, two, mother);
        f.parents(two, one, mother);
        const InbreedingStore store(f.db());
        for (int run = 0; run < 12; ++run) {
            QHashSeed::resetRandomGlobalSeed();
            for (const QString ring : {QStringLiteral("LP-1"), QStringLiteral("LP-2")}) {
                // The tree: the bird again as its father's father, not walked further.
                const Pedigree tree = AncestryStore(f.db()).tree(ring);
                QCOMPARE(tree.positions[3].ring, ring);
                QVERIFY(tree.positions[3].repeat);
                QCOMPARE(tree.positions[2].ring, QStringLiteral("LP-M"));
                QCOMPARE(tree.positions[4].ring, QStringLiteral("LP-M"));
                const std::optional<Inbreeding> inbreeding = store.ofRing(ring);
                QVERIFY(inbreeding);
                QCOMPARE(inbreeding->text(), QStringLiteral("Consanguinité : 25 %"));
                QCOMPARE(inbreeding->commonAncestorsText(), QStringLiteral("Ancêtres communs : LP-M (25 %)"));
            }
            // A product of either with LP-M: the father's own tree cut the same way,
            // (1/4 + 1/2) / 2.
            QCOMPARE(store.ofProduct(one, mother).coefficient, 0.375);
            QCOMPARE(store.ofProduct(two, mother).coefficient, 0.375);
            // The partners proposed to either are ranked on the same figure.
            for (qint64 bird : {one, two}) {
                const QList<MatingCandidate> partners = store.candidates(bird, QStringLiteral("Femelle"));
                QCOMPARE(partners.size(), 1);
                QCOMPARE(partners[0].coefficient, 0.375);
            }
        }
    }

    void frenchPercent_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("6,25") << 0.0625 << "6,25 %";
        QTest::newRow("12,5") << 0.125 << "12,5 %";
        QTest::newRow("25") << 0.25 << "25 %";
        QTest::newRow("0") << 0.0 << "0 %";
        QTest::newRow("rounded") << 0.001953125 << "0,2 %";
        QTest::newRow("tiny") << 0.00001 << "0 %";
    }
    void frenchPercent()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(Inbreeding::percent(fraction), text);
    }

    // From the breeding file: full sibs mated, a third link to a deleted mother, a bird with
    // two parent links, a ring number held twice.
    void fromTheBreedingFile()
    {
        BreedingFixture f;
        const qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
        const qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        const qint64 b = f.record(QStringLiteral("B"), 2020, QStringLiteral("Male"));
        const qint64 s = f.record(QStringLiteral("S"), 2020, QStringLiteral("Femelle"));
        const qint64 x = f.record(QStringLiteral("X"), 2022);
        const qint64 gone = f.record(QStringLiteral("GONE"), 2018, QStringLiteral("Femelle"));
        const qint64 y = f.record(QStringLiteral("Y"), 2022);
        const qint64 z = f.record(QStringLiteral("Z"), 2022);
        f.parents(b, p, m);
        f.parents(s, p, m);
        f.parents(x, b, s);
        f.parents(y, b, gone);
        const qint64 h = f.record(QStringLiteral("H"), 2022, QStringLiteral("Femelle"));
        f.parents(h, p, gone);
        Sql::run(f.db(), QStringLiteral("DELETE FROM Identites WHERE refFiche = ?"), {gone});
        f.parents(z, b, s);
        f.parents(z, p, m); // two parent links: neither is believed
        f.record(QStringLiteral("TWICE"));
        f.record(QStringLiteral("TWICE"));

        InbreedingStore store(f.db());
        const std::optional<Inbreeding> ofX = store.ofRing(QStringLiteral("X"));
        QVERIFY(ofX);
        QCOMPARE(ofX->text(), QStringLiteral("Consanguinité : 25 %"));
        QCOMPARE(ofX->commonAncestorsText(), QStringLiteral("Ancêtres communs : P (12,5 %), M (12,5 %)"));
        QCOMPARE(store.ofRing(QStringLiteral("Y"))->coefficient, 0.0);
        QCOMPARE(store.ofRing(QStringLiteral("Y"))->commonAncestorsText(), QStringLiteral("Aucun ancêtre commun connu"));
        QCOMPARE(store.ofRing(QStringLiteral("Z"))->coefficient, 0.0);
        QVERIFY(!store.ofRing(QStringLiteral("TWICE")));
        QVERIFY(!store.ofRing(QStringLiteral("NOBODY")));
        QCOMPARE(store.ofProduct(b, s).coefficient, 0.25);
        QCOMPARE(store.ofProduct(x, s).coefficient, 0.375); // X's own 25 % lifts its kinship with S
        // The deleted mother of both Y and H is unknown, not a common ancestor: only P, Y's
        // grandfather and H's father, links them (it would be 0.1875 through her).
        QCOMPARE(store.ofProduct(y, h).coefficient, 0.0625);
        // Also when she is named by the last generation read.
        for (int generations : {1, 2}) {
            const ParentMap parents = store.ancestry({y, h}, generations);
            QCOMPARE(parents.value(y), std::make_pair(b, qint64(0)));
            QCOMPARE(parents.value(h), std::make_pair(p, qint64(0)));
        }
    }

    // The parent links read reach back as many generations as asked, and no further.
    void ancestryStopsAtTheGenerationsAsked()
    {
        BreedingFixture f;
        QList<qint64> line; // each bird's father comes next
        for (const char *ring : {"A", "B", "C", "D", "E"})
            line << f.record(QString::fromLatin1(ring), 2020, QStringLiteral("Male"));
        for (int i = 0; i + 1 < line.size(); ++i)
            f.parents(line[i], line[i + 1], f.record(QStringLiteral("MERE%1").arg(i), 2019, QStringLiteral("Femelle")));
        const InbreedingStore store(f.db());
        for (int generations = 0; generations <= 5; ++generations) {
            const ParentMap parents = store.ancestry({line[0]}, generations);
            QSet<qint64> withParents;
            for (auto it = parents.cbegin(); it != parents.cend(); ++it)
                withParents << it.key();
            QSet<qint64> expected;
            for (int i = 0; i < std::min<int>(generations, 4); ++i)
                expected << line[i];
            QCOMPARE(withParents, expected);
            if (generations > 0)
                QCOMPARE(parents.value(line[0]).first, line[1]);
        }
    }

    // The partners proposed to a bird carry the figures its products would have, each asked
    // alone: kin through ancestors met at several depths, its daughter and granddaughter, its
    // dam, and a female of no known parents.
    void candidatesAsEachProductAlone()
    {
        BreedingFixture f;
        QHash<QString, qint64> r;
        const struct
        {
            const char *ring, *sex;
            int year;
        } birds[] = {{"G1", "Male", 2014},    {"G2", "Femelle", 2014}, {"G3", "Male", 2014},
                     {"G4", "Femelle", 2014}, {"P", "Male", 2016},     {"Q", "Femelle", 2016},
                     {"R", "Femelle", 2016},  {"X", "Male", 2018},     {"D", "Femelle", 2019},
                     {"E", "Femelle", 2018},  {"K", "Femelle", 2020},  {"N", "Femelle", 2020},
                     {"O", "Femelle", 2021}};
        for (const auto &b : birds)
            r[QString::fromLatin1(b.ring)] = f.record(QString::fromLatin1(b.ring), b.year, QString::fromLatin1(b.sex));
        const char *lines[][3] = {{"P", "G1", "G2"}, {"Q", "G1", "G4"}, {"R", "G3", "G2"}, {"X", "P", "Q"},
                                  {"D", "X", "R"},   {"E", "P", "R"},   {"K", "P", "D"},   {"N", "G3", "E"}};
        for (const auto &line : lines)
            f.parents(r[QString::fromLatin1(line[0])], r[QString::fromLatin1(line[1])], r[QString::fromLatin1(line[2])]);
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET vivant = 1"));

        const InbreedingStore store(f.db());
        const QList<MatingCandidate> found = store.candidates(r["X"], QStringLiteral("Femelle"));
        QCOMPARE(found.size(), 9);
        QSet<double> figures;
        for (const MatingCandidate &c : found) {
            QVERIFY2(c.coefficient == store.ofProduct(r["X"], c.refFiche).coefficient, qPrintable(c.ring));
            figures << c.coefficient;
        }
        QVERIFY(figures.size() >= 5);
    }

    // The partners of a bird: living, unsold, of the other sex, lowest product coefficient
    // first, then the highest points total.
    void candidatesOfABird()
    {
        BreedingFixture f;
        const qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
        const qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        const qint64 b = f.record(QStringLiteral("B"), 2020, QStringLiteral("Male"));
        const qint64 sister = f.record(QStringLiteral("SISTER"), 2020, QStringLiteral("Femelle"));
        const qint64 strong = f.record(QStringLiteral("STRONG"), 2020, QStringLiteral("Femelle"));
        f.record(QStringLiteral("WEAK"), 2020, QStringLiteral("Femelle"));
        const qint64 sold = f.record(QStringLiteral("SOLD"), 2020, QStringLiteral("Femelle"));
        const qint64 dead = f.record(QStringLiteral("DEAD"), 2020, QStringLiteral("Femelle"));
        f.record(QStringLiteral("OTHERMALE"), 2020, QStringLiteral("Male"));
        f.parents(b, p, m);
        f.parents(sister, p, m);
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET vivant = 1"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET vente = 1 WHERE refFiche = ?"), {sold});
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET vivant = 0 WHERE refFiche = ?"), {dead});
        Sql::run(f.db(), QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                                        "VALUES (1, 'Bon', 7)"));
        Sql::run(f.db(), QStringLiteral("UPDATE Liaisons SET Car1 = 'Bon' WHERE refFicheLiaison = ?"), {strong});
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET variete = 'Bleu', souche = 'Dubois' WHERE refFiche = ?"),
                 {strong});

        const QList<MatingCandidate> found = InbreedingStore(f.db()).candidates(b, QStringLiteral("Femelle"));
        QStringList rows;
        for (const MatingCandidate &c : found)
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(c.ring, c.variety, c.strain).arg(c.points).arg(c.coefficient);
        QCOMPARE(rows, (QStringList{"STRONG Bleu Dubois 7 0", "WEAK   0 0", "M   0 0.25", "SISTER   0 0.25"}));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_Kinship)
#include "tst_Kinship.moc"
