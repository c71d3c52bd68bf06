/*
 * Checks that MatingTableModel starts empty and resets once when given a list of matings. It must
 * then label its seven columns with the stored field names and show each field as text, in the
 * order the mating was built. refLiaisonCouple gives 0 for any row outside the list.
 */
#include "core/reproduction/MatingTableModel.h"

#include "support/TestMain.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <QtTest>

class tst_MatingTableModel : public QObject
{
    Q_OBJECT
private slots:
    void showsEachFieldUnderItsName();
};

void tst_MatingTableModel::showsEachFieldUnderItsName()
{
    MatingTableModel model;
    // The tester checks the model's consistency after every change, and it fails this test through
    // QtTest when a rule is broken.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    // An empty model answers 0 for row 0 instead of failing.
    QCOMPARE(model.refLiaisonCouple(0), 0);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setMatings({{70000, 40000, 12, 2, "2024", "Volière d'été", 4}, {70001, 40000, 0, 0, "2023", "Nord", 7}});
    QCOMPARE(reset.count(), 1);
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"refLiaisonCouple", "refCouple", "jourAccouplement", "moisAccouplement", "Annee",
                                   "nomVoliere", "numeroCase"}));
    QStringList first;
    for (int c = 0; c < model.columnCount(); ++c)
        first << model.index(0, c).data().toString();
    QCOMPARE(first, (QStringList{"70000", "40000", "12", "2", "2024", "Volière d'été", "4"}));
    // A zero day still shows as "0", not as an empty cell.
    QCOMPARE(model.index(1, MatingTableModel::Jour).data().toString(), QStringLiteral("0"));
    QCOMPARE(model.refLiaisonCouple(1), 70001);
    QCOMPARE(model.refLiaisonCouple(2), 0);
    // A row past the end (row 2 of 2 rows) and a negative row both give 0.
    QCOMPARE(model.refLiaisonCouple(-1), 0);
}

NIDAREL_TEST_GUILESS_MAIN(tst_MatingTableModel)
#include "tst_MatingTableModel.moc"
