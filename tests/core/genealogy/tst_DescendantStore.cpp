/*
 * Builds a small breeding season in a fixture database and checks DescendantStore's one-generation
 * queries and the printed descendants report. season() creates the birds, couples, matings and
 * products and returns their keys. The query test reads rows by DescendantStore's column indexes,
 * and the print test renders the report through a recording printer and checks the order of the
 * drawn texts.
 */
#include "core/common/Sql.h"
#include "core/genealogy/DescendantStore.h"
#include "core/genealogy/DescendantsReport.h"

#include "support/BreedingFixture.h"
#include "support/RecordingPrinter.h"

#include "support/TestMain.h"
#include <QPainter>

#include <QtTest>

#include "core/printing/ReportRenderer.h"

// The descendants one generation down: the matings of a male or of a female, each mating's own
// products, and the printed list of both.
class tst_DescendantStore : public QObject
{
    Q_OBJECT

    static QStringList column(const QList<QVariantList> &rows, int c)
    {
        // Collects column c of every row as text, so the rows' order can be compared as one string
        // list.
        QStringList result;
        for (const QVariantList &row : rows)
            result << row[c].toString();
        return result;
    }

    // Holds the keys of the records and matings that season() creates, so tests can compare them
    // with the ids returned in rows.
    struct Season
    {
        qint64 m1, m2, f1, f2;
        qint64 mating2023, mating2024, matingOther, matingEmpty;
    };

    // A male "M'1" mated with F1 in 2023 (two products) and with F2 in 2024 (one product);
    // F2 also mated with M2 (no product).
    static Season season(BreedingFixture &f)
    {
        Season s;
        s.m1 = f.record(QStringLiteral("M'1"), 2020, QStringLiteral("Male"));
        s.m2 = f.record(QStringLiteral("M2"), 2020, QStringLiteral("Male"));
        s.f1 = f.record(QStringLiteral("F1"), 2020, QStringLiteral("Femelle"));
        s.f2 = f.record(QStringLiteral("F2"), 2021, QStringLiteral("Femelle"));
        const qint64 a = f.aviary(QStringLiteral("Volière du fond"));
        const qint64 c1 = f.couple(s.m1, s.f1);
        const qint64 c2 = f.couple(s.m1, s.f2);
        const qint64 c3 = f.couple(s.m2, s.f2);
        // The arguments after the aviary are the case, day and month, as the printed line
        // "12/3/2023 ... case 4" shows.
        s.mating2023 = f.mating(c1, 2023, a, 4, 12, 3);
        s.mating2024 = f.mating(c2, 2024, a, 2, 1, 2);
        s.matingEmpty = f.mating(c3, 2024, a, 5, 3, 2);
        f.product(f.record(QStringLiteral("P-23-1"), 2023, QStringLiteral("Male")), c1, s.mating2023);
        f.product(f.record(QStringLiteral("P-23-2"), 2023, QStringLiteral("Femelle")), c1, s.mating2023);
        f.product(f.record(QStringLiteral("P-24-1"), 2024), c2, s.mating2024);
        // A mating in an aviary since deleted is not listed.
        s.matingOther = f.mating(c1, 2022, 999, 1);
        return s;
    }

private slots:
    void matingsOfMaleAndFemale()
    {
        BreedingFixture f;
        const Season s = season(f);
        const DescendantStore store(f.db());
        // The lowercase "m'1" still finds M'1, so the lookup ignores case, and the apostrophe in
        // the ring does not break it.
        const QList<QVariantList> male = store.matings(QStringLiteral("m'1"));
        // F1 appears only once because the 2022 mating with her is dropped.
        QCOMPARE(column(male, DescendantStore::FemaleRing), (QStringList{"F1", "F2"}));
        QCOMPARE(male[0], (QVariantList{QVariant(qint64(1)), s.mating2023, "M'1", "F1", 12, 3, "2023",
                                        QStringLiteral("Volière du fond"), 4}));
        const QList<QVariantList> female = store.matings(QStringLiteral("F2"));
        QCOMPARE(column(female, DescendantStore::MaleRing), (QStringList{"M'1", "M2"}));
        QVERIFY(store.matings(QStringLiteral("P-23-1")).isEmpty());
        // A ring made of quotes and SQL text matches nothing, like any unknown ring.
        QVERIFY(store.matings(QStringLiteral("' OR ''='")).isEmpty());

        QCOMPARE(column(store.products(s.mating2023), DescendantStore::Ring), (QStringList{"P-23-1", "P-23-2"}));
        QCOMPARE(column(store.products(s.mating2024), DescendantStore::Ring), QStringList{"P-24-1"});
        // A mating with no products gives an empty list.
        QVERIFY(store.products(s.matingEmpty).isEmpty());
        QCOMPARE(store.partner(QStringLiteral("F2"))->year, QStringLiteral("2021"));
        // An unknown ring gives an empty result, so the -> on the line above depends on F2
        // existing.
        QVERIFY(!store.partner(QStringLiteral("NOBODY")));
    }

    void printedDescendants()
    {
        BreedingFixture f;
        season(f);
        const Report report =
            DescendantsReport::build(DescendantStore(f.db()), QStringLiteral("M'1"), QStringLiteral("Cauchois"));
        RecordingPrinter printer;
        QPainter painter(&printer);
        ReportRenderer(printer).paint(painter, report, QDate(2024, 3, 15));
        painter.end();
        const QStringList texts = printer.texts();
        QVERIFY(texts.contains(QStringLiteral("DESCENDANCE DE M'1")));
        // Each mating, then its own products.
        const qsizetype first = texts.indexOf(QStringLiteral("12/3/2023  Volière du fond  case 4  :  M'1  x  F1"));
        const qsizetype second = texts.indexOf(QStringLiteral("1/2/2024  Volière du fond  case 2  :  M'1  x  F2"));
        // Each product must fall between its own mating line and the next one, which is how the
        // report groups them.
        QVERIFY(first >= 0 && second > first);
        QVERIFY(texts.indexOf(QStringLiteral("P-23-2")) > first && texts.indexOf(QStringLiteral("P-23-2")) < second);
        QVERIFY(texts.indexOf(QStringLiteral("P-24-1")) > second);
        // The whole report fits on one page.
        QVERIFY(texts.contains(QStringLiteral("Page : 1 / 1")));
    }
};

NIDAREL_TEST_MAIN(tst_DescendantStore)
#include "tst_DescendantStore.moc"
