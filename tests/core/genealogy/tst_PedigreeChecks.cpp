/*
 * Tests the pedigree checks on small breedings built with the fixture. Each test plants faults in
 * parent links, couples, matings or ring numbers, runs PedigreeChecks on the fixture's database,
 * and compares each problem's ring and text in the order they are reported. One test also turns
 * the problems into a printed report and checks its rows and header caption. A data-driven test
 * covers how a parent's and a product's birth year, month and day are compared.
 */
#include "core/common/Sql.h"
#include "core/genealogy/PedigreeChecks.h"

#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

// The family checks on a breeding with one of each fault planted among sound records.
class tst_PedigreeChecks : public QObject
{
    Q_OBJECT

private slots:
    void oneOfEachFault()
    {
        BreedingFixture f;
        const QString male = QStringLiteral("Male"), female = QStringLiteral("Femelle");
        // P and M are sound parents that most of the faults below reuse; record takes a ring, a
        // birth year and a sex.
        const qint64 p = f.record(QStringLiteral("P"), 2018, male);
        const qint64 m = f.record(QStringLiteral("M"), 2018, female);
        f.parents(f.record(QStringLiteral("SOUND"), 2020, male), p, m); // nothing wrong
        // A and B are each other's parent.
        const qint64 a = f.record(QStringLiteral("A"), 2019, male);
        const qint64 b = f.record(QStringLiteral("B"), 2019, female);
        // A's mother is B and B's father is A, so each is its own ancestor and both are reported.
        f.parents(a, p, b);
        f.parents(b, a, m);
        // Two parent links.
        const qint64 z = f.record(QStringLiteral("Z"), 2020);
        // The same link is written twice, so Z has two parent links and the text gives that count.
        f.parents(z, p, m);
        f.parents(z, p, m);
        // Parents born after their product: a later year, a later month of the same year; a
        // month not given proves nothing.
        f.parents(f.record(QStringLiteral("C"), 2020), f.record(QStringLiteral("LATE"), 2022, male), m);
        const qint64 may = f.record(QStringLiteral("MAY"), 2021, female);
        const qint64 d = f.record(QStringLiteral("D"), 2021);
        // MAY is born in May 2021 and D in March 2021; the parent's month is later in the same
        // year, so D is reported.
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET moisNaissance = 5 WHERE refFiche = ?"), {may});
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET moisNaissance = 3 WHERE refFiche = ?"), {d});
        f.parents(d, p, may);
        // E has no month, so being born in the same year as MAY proves nothing and E is not
        // listed.
        f.parents(f.record(QStringLiteral("E"), 2021), p, may);
        // Sexes the other way round in a couple.
        f.couple(f.record(QStringLiteral("FEM"), 2018, female), m);
        f.couple(p, f.record(QStringLiteral("MALEMUM"), 2018, male));
        // Links to rows that are not there.
        const qint64 couplePM = f.couple(p, m);
        // The aviary is the lowest refVoliere in the table.
        const qint64 matingPM = f.mating(couplePM, 2023, f.value("SELECT MIN(refVoliere) FROM Volieres").toLongLong(), 2);
        // Record 9999 does not exist, so the problem has an empty ring: there is no record to read
        // one from.
        f.product(9999, couplePM, matingPM);
        // G exists, but its link names mating 8888, which does not.
        f.product(f.record(QStringLiteral("G"), 2024), couplePM, 8888);
        const qint64 gone = f.record(QStringLiteral("GONE"), 2018, male);
        f.couple(gone, m);
        // The record is deleted after the couple is made, so the couple's male is missing; the
        // problem is reported on M, with gone's key.
        Sql::run(f.db(), QStringLiteral("DELETE FROM Identites WHERE refFiche = ?"), {gone});
        // One ring number, two records.
        f.record(QStringLiteral("DUP"));
        // A ring carried by two records gives one problem for each record.
        f.record(QStringLiteral("DUP"));

        QStringList lines;
        const QList<PedigreeProblem> problems = PedigreeChecks(f.db()).run();
        for (const PedigreeProblem &problem : problems)
            lines << problem.ring + QLatin1Char('|') + problem.problem;
        // The lines come grouped by kind of fault, in the order the checks run; SOUND, P and M
        // never appear.
        QCOMPARE(lines, (QStringList{
                            "A|Enregistré comme son propre ancêtre",
                            "B|Enregistré comme son propre ancêtre",
                            "Z|A 2 liens de parents au lieu d'un seul",
                            "C|Son père LATE est né après lui",
                            "D|Sa mère MAY est née après lui",
                            "FEM|Mâle du couple avec M, mais sa fiche dit « Femelle »",
                            "MALEMUM|Femelle du couple avec P, mais sa fiche dit « Male »",
                            "|Lien de produit vers la fiche n° 9999, qui n'existe pas",
                            "G|Lien de produit vers l'accouplement n° 8888, qui n'existe pas",
                            QStringLiteral("M|Accouplée avec le mâle n° %1, dont la fiche n'existe pas").arg(gone),
                            "DUP|Numéro de bague porté par 2 fiches",
                            "DUP|Numéro de bague porté par 2 fiches",
                        }));
        // Each problem also carries its record's key: the first is A and the third is Z.
        QCOMPARE(problems[0].refFiche, a);
        QCOMPARE(problems[2].refFiche, z);

        // The printed list holds one detail row per problem, keys and texts as found.
        const Report report = PedigreeChecks::report(problems, QStringLiteral("Cauchois"));
        QCOMPARE(report.rows().size(), problems.size());
        // Row 7 is the link to a missing record; its refFiche keeps 9999 even though no record has
        // that key.
        QCOMPARE(report.rows()[7].value(QStringLiteral("refFiche")).toLongLong(), 9999);
        QCOMPARE(report.rows()[3].value(QStringLiteral("probleme")).toString(),
                 QStringLiteral("Son père LATE est né après lui"));
        // Caption 1 counts all 12 problems.
        QCOMPARE(report.headerCaption(1), QStringLiteral("12 problème(s) trouvé(s)"));
    }

    // A parent counts as born after its product only on what both records give: the year, then
    // the month when both give one, then the day; a date part not given (0 or nothing) proves
    // nothing. Each case is put on the father and on the mother.
    void parentBornAfter_data()
    {
        // Each date is one list of year, month and day; none stands for a part that is not given.
        QTest::addColumn<QVariantList>("parent"); // year, month, day
        QTest::addColumn<QVariantList>("product");
        QTest::addColumn<bool>("late");
        const QVariant none;
        // A later year decides, whatever the month and day.
        QTest::newRow("later year") << QVariantList{2021, 1, 1} << QVariantList{2020, 12, 31} << true;
        // An earlier year decides too, even though the month and day are later.
        QTest::newRow("earlier year, later month") << QVariantList{2019, 12, 31} << QVariantList{2020, 1, 1} << false;
        QTest::newRow("same year, later month") << QVariantList{2020, 5, 1} << QVariantList{2020, 3, 20} << true;
        // A parent month of 0 proves nothing, so the later day (25 against 1) is never compared.
        QTest::newRow("same year, month 0") << QVariantList{2020, 0, 25} << QVariantList{2020, 3, 1} << false;
        QTest::newRow("same year, no month") << QVariantList{2020, 5, 1} << QVariantList{2020, none, 1} << false;
        QTest::newRow("same month, later day") << QVariantList{2020, 3, 21} << QVariantList{2020, 3, 20} << true;
        QTest::newRow("same day") << QVariantList{2020, 3, 20} << QVariantList{2020, 3, 20} << false;
        QTest::newRow("same month, day 0") << QVariantList{2020, 3, 0} << QVariantList{2020, 3, 20} << false;
        QTest::newRow("same month, no day") << QVariantList{2020, 3, 25} << QVariantList{2020, 3, none} << false;
        // With both months 0 the days are not compared, so 25 against 20 proves nothing.
        QTest::newRow("both months 0, later day") << QVariantList{2020, 0, 25} << QVariantList{2020, 0, 20} << false;
        // A year of 0 means no year, so nothing is compared.
        QTest::newRow("year 0") << QVariantList{0, 5, 1} << QVariantList{2020, 3, 1} << false;
        QTest::newRow("no year") << QVariantList{2021, 5, 1} << QVariantList{none, 3, 1} << false;
    }
    void parentBornAfter()
    {
        QFETCH(QVariantList, parent);
        QFETCH(QVariantList, product);
        QFETCH(bool, late);
        BreedingFixture f;
        // All three records start in 2000, so only the dates written by born below decide the
        // outcome.
        const qint64 father = f.record(QStringLiteral("PERE"), 2000, QStringLiteral("Male"));
        const qint64 mother = f.record(QStringLiteral("MERE"), 2000, QStringLiteral("Femelle"));
        const qint64 child = f.record(QStringLiteral("PRODUIT"), 2000);
        f.parents(child, father, mother);
        // Writes all three date parts of one record in a single update.
        const auto born = [&f](qint64 record, const QVariantList &date) {
            Sql::run(f.db(),
                     QStringLiteral("UPDATE Identites SET anneeNaissance = ?, moisNaissance = ?, jourNaissance = ? "
                                    "WHERE refFiche = ?"),
                     {date[0], date[1], date[2], record});
        };
        // Both parents get the same date, so a late case yields two problems, father first.
        born(father, parent);
        born(mother, parent);
        born(child, product);
        QStringList lines;
        for (const PedigreeProblem &problem : PedigreeChecks(f.db()).run())
            lines << problem.ring + QLatin1Char('|') + problem.problem;
        const QStringList expected{"PRODUIT|Son père PERE est né après lui", "PRODUIT|Sa mère MERE est née après lui"};
        // When the parent is not late, the checks find nothing at all.
        QCOMPARE(lines, late ? expected : QStringList());
    }

    // Several faulty links of one bird: its count, then each link's fault in the order the links
    // were written, the same on every engine.
    void faultyLinksOfOneBird()
    {
        BreedingFixture f;
        const qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
        const qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        const qint64 q = f.record(QStringLiteral("Q"), 2018, QStringLiteral("Male"));
        const qint64 x = f.record(QStringLiteral("X"), 2020);
        const qint64 aviary = f.aviary(QStringLiteral("A"));
        const qint64 pm = f.couple(p, m);
        const qint64 qm = f.couple(q, m);
        const qint64 matingOfQm = f.mating(qm, 2020, aviary, 1);
        // X gets four product links: to missing mating 7777, to qm's mating under couple pm, to
        // missing couple 5555, and to missing mating 6666.
        f.product(x, pm, 7777);
        f.product(x, pm, matingOfQm);
        f.product(x, 5555, matingOfQm);
        f.product(x, pm, 6666);
        QStringList lines;
        for (const PedigreeProblem &problem : PedigreeChecks(f.db()).run())
            lines << problem.ring + QLatin1Char('|') + problem.problem;
        // The count comes first, then one fault for each link in the order the links were written.
        QCOMPARE(lines,
                 (QStringList{
                     "X|A 4 liens de parents au lieu d'un seul",
                     "X|Lien de produit vers l'accouplement n° 7777, qui n'existe pas",
                     QStringLiteral("X|Lien de produit vers l'accouplement n° %1, qui est celui d'un autre couple")
                         .arg(matingOfQm),
                     "X|Lien de produit vers le couple n° 5555, qui n'existe pas",
                     "X|Lien de produit vers l'accouplement n° 6666, qui n'existe pas",
                 }));
    }

    // A bird given as its own parent, and matings of couples that are gone.
    void selfParentAndOrphanMating()
    {
        BreedingFixture f;
        const qint64 s = f.record(QStringLiteral("SELF"), 2020, QStringLiteral("Male"));
        const qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        const qint64 aviary = f.aviary(QStringLiteral("A"));
        const qint64 couple = f.couple(s, m);
        // SELF is entered as a product of its own couple, which makes it its own parent.
        f.product(s, couple, f.mating(couple, 2020, aviary, 1));
        // Couple 4242 does not exist; the problem belongs to no record, so its key is 0 and its
        // ring is empty.
        const qint64 orphan = f.mating(4242, 2020, aviary, 2);
        QCOMPARE(PedigreeChecks(f.db()).run(),
                 (QList<PedigreeProblem>{
                     {s, QStringLiteral("SELF"), QStringLiteral("Enregistré comme son propre ancêtre")},
                     {0, QString(),
                      QStringLiteral("L'accouplement n° %1 est celui du couple n° 4242, qui n'existe pas").arg(orphan)},
                 }));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_PedigreeChecks)
#include "tst_PedigreeChecks.moc"
