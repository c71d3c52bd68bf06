/*
 * Checks frmStatParCouple, which fills an upper and a lower grid from two saved searches so they
 * can be compared characteristic by characteristic. The fixture adds three records and gives the
 * first one a ring number and strain with apostrophes plus two characteristic values. It also
 * saves three searches: males, females and one that matches nothing. Fixture::load queues the
 * dialog's choice with whenModal and then clicks MenuHaut or MenuBas, so the chosen row fills that
 * grid. The tests cover grid contents and record details, paired column widths and scrolling, and
 * a time budget for large grids.
 */
#include "core/common/Sql.h"
#include "core/statistics/SearchGridModel.h"
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/statistics/frmStatParCouple.h"

#include "support/TestMain.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

namespace {

struct Fixture : BreedingFixture
{
    TestHub hub{session()};

    Fixture()
    {
        // The apostrophes, doubled in the SQL literal, check that the screen's queries and labels
        // keep them. Car1 and Car13 become grid columns 3 and 15, with the other characteristics
        // in between.
        const qint64 male = record("M'1", 2023, "Male");
        Sql::run(db(),
                 "UPDATE Identites SET variete = 'Bleu', souche = 'L''Aigle', jourNaissance = 3 WHERE refFiche = ?",
                 {male});
        Sql::run(db(), "UPDATE Liaisons SET Car1 = 'Fort', Car13 = 'Vif' WHERE refFicheLiaison = ?", {male});
        record("M-2", 2022, "Male");
        record("F-1", 2023, "Femelle");
        SearchCriteria c;
        c.sexe = "Male";
        // The tests expect dialog rows 0, 1 and 2 to be the males, the females and the search with
        // sex ?, as the title labels confirm.
        session().savedSearches().add("Les mâles", "", c.text());
        c.sexe = "Femelle";
        session().savedSearches().add("Les femelles", "", c.text());
        c.sexe = "?";
        session().savedSearches().add("Aucun", "", c.text());
    }
    ScriptedPrompter &prompter() { return env.prompter; }

    void load(frmStatParCouple *screen, bool upper, int row)
    {
        whenModal([row](QWidget *dialog) {
            child<QListWidget>(dialog, "lstListeRecherches")->setCurrentRow(row);
            click(dialog, "cmdCharger");
        });
        click(screen, upper ? "MenuHaut" : "MenuBas");
    }
};

// Reads the display text straight from the grid's model. An index outside the model is invalid in
// Qt, so its data converts to an empty string.
QString cell(QWidget *screen, const QString &grid, int row, int column)
{
    const QAbstractItemModel *model = child<QTableView>(screen, grid)->model();
    return model->index(row, column).data().toString();
}

} // namespace

class tst_frmStatParCouple : public QObject
{
    Q_OBJECT

private slots:
    // The upper grid has 16 columns: ring number, sex, one more column, then the 13
    // characteristics. It starts with one row and shows the two males once the males search is
    // loaded.
    void twoSearchesSideBySide()
    {
        Fixture f;
        f.hub.mdiArea()->show();
        auto *screen = f.hub.open<frmStatParCouple>();
        auto *upper = child<QTableView>(screen, "GrilleListeHaut");
        QCOMPARE(upper->model()->columnCount(), 16);
        QCOMPARE(upper->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Numéro de Bague"));
        // The characteristic names without the blanks that pad them in the preference file.
        QCOMPARE(upper->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Type-Forme"));
        // With nothing loaded, the grid still has a single row.
        QCOMPARE(upper->model()->rowCount(), 1);

        f.load(screen, true, 0);
        f.load(screen, false, 1);
        QCOMPARE(text(screen, "lblTitreHaut"), QStringLiteral("Les mâles"));
        QCOMPARE(text(screen, "lblTitreDetailHaut"), QStringLiteral("Sélection dans (Les mâles)"));
        QCOMPARE(text(screen, "lblTitreDetailBas"), QStringLiteral("Sélection dans (Les femelles)"));
        QCOMPARE(upper->model()->rowCount(), 2);
        QCOMPARE(cell(screen, "GrilleListeHaut", 0, 0), QStringLiteral("M'1"));
        QCOMPARE(cell(screen, "GrilleListeHaut", 0, 1), QStringLiteral("Male"));
        QCOMPARE(cell(screen, "GrilleListeHaut", 0, 3), QStringLiteral("Fort"));
        QCOMPARE(cell(screen, "GrilleListeHaut", 0, 15), QStringLiteral("Vif"));
        // M-2 got no Car1 value, so its cell is empty.
        QCOMPARE(cell(screen, "GrilleListeHaut", 1, 3), QString());
        QCOMPARE(cell(screen, "GrilleListeBas", 0, 0), QStringLiteral("F-1"));

        // A click on a ring number (with an apostrophe) shows the record; on a value, nothing.
        QTest::mouseClick(upper->viewport(), Qt::LeftButton, {},
                          upper->visualRect(upper->model()->index(0, 0)).center());
        QCOMPARE(text(screen, "lblBagueHaut"), QStringLiteral("M'1"));
        QCOMPARE(text(screen, "lblSoucheHaut"), QStringLiteral("L'Aigle"));
        QCOMPARE(text(screen, "lblJourHaut"), QStringLiteral("3"));
        QTest::mouseClick(upper->viewport(), Qt::LeftButton, {},
                          upper->visualRect(upper->model()->index(0, 3)).center());
        // A click on a value cell clears the upper details, and the lower details stay empty as
        // well.
        QCOMPARE(text(screen, "lblBagueHaut"), QString());
        QCOMPARE(text(screen, "lblBagueBas"), QString());

        // A search finding nothing after a larger one: one empty row, nothing of the first.
        f.load(screen, true, 2);
        QCOMPARE(f.prompter().last(),
                 QStringLiteral("Ce critère de recherche ne correspond à aucune fiche de votre elevage "));
        // The grid drops the two males and falls back to one row with an empty ring number.
        QCOMPARE(upper->model()->rowCount(), 1);
        QCOMPARE(cell(screen, "GrilleListeHaut", 0, 0), QString());
    }

    // The lists are compared characteristic by characteristic: their columns keep the same
    // widths, and scrolling one sideways scrolls the other.
    void listsScrollTogether()
    {
        Fixture f;
        // A 600-pixel wide area makes the 16 columns overflow, which the scroll checks below need;
        // hence the check that the maximum is above zero.
        f.hub.mdiArea()->resize(600, 700);
        f.hub.mdiArea()->show();
        auto *screen = f.hub.open<frmStatParCouple>();
        f.load(screen, true, 0);
        f.load(screen, false, 1);
        auto *upper = child<QTableView>(screen, "GrilleListeHaut");
        auto *lower = child<QTableView>(screen, "GrilleListeBas");
        for (int column = 0; column < SearchGridModel::Columns; ++column)
            QCOMPARE(upper->columnWidth(column), lower->columnWidth(column));
        QScrollBar *above = upper->horizontalScrollBar();
        QScrollBar *below = lower->horizontalScrollBar();
        QVERIFY(above->maximum() > 0);
        // Setting the upper bar moves the lower one to the same value. A slider action on the
        // lower bar brings the upper one back to 0, and a width set on a lower column is copied to
        // the upper grid.
        above->setValue(above->maximum());
        QCOMPARE(below->value(), above->maximum());
        below->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(above->value(), 0);
        lower->setColumnWidth(2, 200);
        QCOMPARE(upper->columnWidth(2), 200);
    }

    // Two grids of 5,000 rows each. Prints the time; fails only far over budget (200 ms).
    void speed()
    {
#ifdef NIDAREL_SANITIZED
        QSKIP("timings are judged in unsanitized builds");
#endif
        Fixture f;
        // One transaction around the 10,000 inserts keeps setup short. Odd n gives a male and even
        // n a female, so 5,000 of each are added to the fixture's two males and one female.
        Sql::begin(f.db());
        for (int n = 0; n < 10000; ++n)
            f.record(QStringLiteral("S-%1").arg(n), 2020, n % 2 ? "Male" : "Femelle");
        Sql::commit(f.db());
        // The screen is built on its own and ChargeRecherche is called directly, so the timer
        // covers only the two grid loads, without the dialog or the MDI area.
        frmStatParCouple screen(f.session());
        SearchCriteria males, females;
        males.sexe = "Male";
        females.sexe = "Femelle";
        QElapsedTimer timer;
        timer.start();
        screen.ChargeRecherche(males, true);
        screen.ChargeRecherche(females, false);
        const qint64 ms = timer.elapsed();
        qInfo("two grids of 5,000 rows in %lld ms", ms);
        // 5,000 generated females plus F-1 from the fixture.
        QCOMPARE(child<QTableView>(&screen, "GrilleListeBas")->model()->rowCount(), 5001);
        QVERIFY2(ms <= 200, qPrintable(QString::number(ms)));
    }
};

NIDAREL_TEST_MAIN(tst_frmStatParCouple)
#include "tst_frmStatParCouple.moc"
