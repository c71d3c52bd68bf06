/*
 * Checks the dialog that lists one couple's matings of one year so that a parent mating can be
 * chosen. Fixture inserts two couples, one aviary and four matings: the fixture couple has two in
 * 2024 (matingA in box 4, matingB in box 7) and one in 2023, and the other couple has one in 2024,
 * so only two rows belong on screen. choosing plays a space-separated script of clicks and keys
 * against the open dialog, then checks the result code, ReferenceDeDetailCouple and the recorded
 * messages.
 */
#include "core/common/Sql.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/reproduction/frmConfirmCouple.h"

#include "support/TestMain.h"
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <QtTest>

namespace {
struct Fixture
{
    TestEnvironment env;
    qint64 couple = 0;
    qint64 matingA = 0;
    qint64 matingB = 0;

    Fixture()
    {
        env.openBreeding();
        const QSqlDatabase db = env.session.database.db();
        couple = Sql::run(db, "INSERT INTO Couples (refMale, refFemelle) VALUES (1, 2)").lastInsertId().toLongLong();
        const qint64 other =
            Sql::run(db, "INSERT INTO Couples (refMale, refFemelle) VALUES (3, 2)").lastInsertId().toLongLong();
        const qint64 aviary =
            Sql::run(db, "INSERT INTO Volieres (nomVoliere) VALUES ('Volière d''été')").lastInsertId().toLongLong();
        const QString insert = "INSERT INTO DetailAccouplements (refCouple, jourAccouplement, moisAccouplement, Annee, "
                               "refVoliere, numeroCase) VALUES (?, ?, ?, ?, ?, ?)";
        // Annee is stored as text, matching the string set in NumeroAnnee.
        matingA = Sql::run(db, insert, {couple, 12, 2, "2024", aviary, 4}).lastInsertId().toLongLong();
        // These two matings must stay out of the list: one is in another year, the other belongs
        // to another couple.
        Sql::run(db, insert, {couple, 1, 3, "2023", aviary, 5});
        Sql::run(db, insert, {other, 1, 3, "2024", aviary, 6});
        matingB = Sql::run(db, insert, {couple, 20, 5, "2024", aviary, 7}).lastInsertId().toLongLong();
    }
};

// Clicks the centre of a cell; the default column 4 is the visible year, because the hidden
// columns 0 and 1 have no usable rectangle.
void clickRow(QTableView *grid, int row, int column = 4)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

QString cell(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}
} // namespace

class tst_frmConfirmCouple : public QObject
{
    Q_OBJECT
private slots:
    void listsTheCoupleMatingsOfTheYear();
    void choosing_data();
    void choosing();
};

void tst_frmConfirmCouple::listsTheCoupleMatingsOfTheYear()
{
    Fixture fx;
    frmConfirmCouple d(fx.env.session);
    d.NumeroCouple = fx.couple;
    d.NumeroAnnee = QStringLiteral("2024");
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Enregistrement du couple parent"));
    QCOMPARE(ScreenDriver::text(&d, "lblTitre"), QStringLiteral("Precision sur le couple parent"));
    QCOMPARE(ScreenDriver::text(&d, "cmdValider"), QStringLiteral("Valider ce choix"));
    QCOMPARE(ScreenDriver::text(&d, "cmdAnnuler"), QStringLiteral("Je le choisirai plus tard"));
    auto *grid = ScreenDriver::child<QTableView>(&d, "MSHFlexGrid1");
    QCOMPARE(grid->model()->rowCount(), 2);
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"refLiaisonCouple", "refCouple", "jourAccouplement", "moisAccouplement", "Annee",
                                   "nomVoliere", "numeroCase"}));
    QVERIFY(grid->isColumnHidden(0));
    QVERIFY(grid->isColumnHidden(1));
    // Every visible column from 3 to 6 shares the width of column 2.
    for (int c = 3; c < 7; ++c)
        QCOMPARE(grid->columnWidth(c), grid->columnWidth(2));
    const QStringList first = {cell(grid, 0, 2), cell(grid, 0, 3), cell(grid, 0, 4), cell(grid, 0, 5),
                               cell(grid, 0, 6)};
    QCOMPARE(first, (QStringList{"12", "2", "2024", "Volière d'été", "4"}));
    QCOMPARE(cell(grid, 1, 6), QStringLiteral("7"));
    // The first row is current, but nothing is chosen, nor shown as chosen.
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(d.ReferenceDeDetailCouple, 0);
    QVERIFY(grid->selectionModel()->selectedIndexes().isEmpty());
}

void tst_frmConfirmCouple::choosing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("chosen"); // 0 none, 1 matingA, 2 matingB
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("second row") << "row1 valider" << true << 2 << QStringList{};
    // Valider with no row chosen shows a message and leaves the dialog open, so the script can go
    // on to choose row 0 and validate.
    QTest::newRow("nothing chosen, then first row")
        << "valider row0 valider" << true << 1 << QStringList{"Vous avez oublié de selectionner une ligne"};
    // A row was clicked, yet cancelling leaves the reference at 0.
    QTest::newRow("chosen, then later") << "row1 annuler" << false << 0 << QStringList{};
    QTest::newRow("chosen, then Escape") << "row1 escape" << false << 0 << QStringList{};
}

void tst_frmConfirmCouple::choosing()
{
    QFETCH(QString, steps);
    QFETCH(bool, accepted);
    QFETCH(int, chosen);
    QFETCH(QStringList, messages);
    Fixture fx;
    frmConfirmCouple d(fx.env.session);
    d.NumeroCouple = fx.couple;
    d.NumeroAnnee = QStringLiteral("2024");
    // open() shows the dialog without blocking, unlike exec(), so the script below can drive it.
    d.open();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *grid = ScreenDriver::child<QTableView>(&d, "MSHFlexGrid1");
    // Unknown step words are skipped.
    for (const QString &step : steps.split(' ')) {
        if (step == "row0")
            clickRow(grid, 0);
        else if (step == "row1")
            clickRow(grid, 1, 6);
        else if (step == "valider")
            ScreenDriver::click(&d, "cmdValider");
        else if (step == "annuler")
            ScreenDriver::click(&d, "cmdAnnuler");
        else if (step == "escape")
            QTest::keyClick(&d, Qt::Key_Escape);
    }
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Maps the data column's code 0, 1 or 2 to 0, matingA or matingB.
    QCOMPARE(d.ReferenceDeDetailCouple, chosen == 0 ? 0 : chosen == 1 ? fx.matingA : fx.matingB);
    QCOMPARE(fx.env.prompter.texts(), messages);
}

NIDAREL_TEST_MAIN(tst_frmConfirmCouple)
#include "tst_frmConfirmCouple.moc"
