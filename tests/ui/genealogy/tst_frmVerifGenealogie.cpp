/*
 * Tests the family checks screen as the hub's checkPedigrees opens it in the MDI area. A product
 * born before both of its parents gives two problem lines. The test exports the grid to CSV,
 * double-clicks a line so the hub is asked to show that record, and prints through the preview
 * hook. It then changes the product's birth year, and the screen checks again and empties.
 */
#include "core/common/Sql.h"
#include "ui/genealogy/frmVerifGenealogie.h"

#include "support/BreedingFixture.h"
#include "support/CsvReader.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include "support/TestMain.h"
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// The family checks on screen: opened through the navigator, one line per problem, a
// double-click opens the record, the list prints, and a change of the records checks again.
class tst_frmVerifGenealogie : public QObject
{
    Q_OBJECT

    static QStringList gridRows(frmVerifGenealogie *screen)
    {
        // Reads columns 1 and 2, the ring and the problem, and skips column 0, which holds the
        // record id, as the CSV shows.
        const QAbstractItemModel *model = child<QTableView>(screen, QStringLiteral("grdProblemes"))->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 1).data().toString() + QLatin1Char('|') + model->index(r, 2).data().toString();
        return rows;
    }

private slots:
    void listOpenAndPrint()
    {
        BreedingFixture f;
        const qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
        const qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        // Born in 2016, two years before P and M, so each parent is reported once.
        const qint64 product = f.record(QStringLiteral("C"), 2016);
        f.parents(product, p, m);
        TestHub hub(f.session());
        hub.mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowExposed(hub.mdiArea()));
        // checkPedigrees opens the screen in the MDI area; find returns it, or null if none was
        // opened.
        hub.checkPedigrees();
        auto *screen = hub.find<frmVerifGenealogie>();
        QVERIFY(screen);
        QCOMPARE(gridRows(screen), (QStringList{"C|Son père P est né après lui", "C|Sa mère M est née après lui"}));
        QCOMPARE(text(screen, QStringLiteral("lblResultat")), QStringLiteral("2 problème(s) trouvé(s)."));
        auto *grid = child<QTableView>(screen, QStringLiteral("grdProblemes"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("N° Bague"));

        // The list goes to a spreadsheet from the grid's menu.
        const QString csv = f.env.home() + QStringLiteral("/verification.csv");
        // The queued file name answers the save dialog.
        f.env.prompter.files.enqueue(csv);
        grid->findChild<QAction *>(QStringLiteral("grdProblemes_exporterCsv"))->trigger();
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The export keeps the id column that gridRows leaves out.
        QCOMPARE(readCsv(written.readAll()),
                 (QList<QStringList>{{"Fiche", "N° Bague", "Problème"},
                                     {QString::number(product), "C", "Son père P est né après lui"},
                                     {QString::number(product), "C", "Sa mère M est née après lui"}}));

        // A double-click opens the record of the line.
        doubleClickRow(grid, 1, 2);
        // The hub records the calls it receives; row 1 is C's second problem.
        QVERIFY(hub.calls.contains(QStringLiteral("showRecord C")));

        // Printed through the report engine.
        RecordingPrinter printer;
        // paint runs at once on the recording printer, inside the click on the print button.
        f.env.prompter.onPreview = [&](const QString &title, const std::function<void(QPrinter *)> &paint) {
            QCOMPARE(title, QStringLiteral("Vérification de la généalogie"));
            paint(&printer);
        };
        click(screen, QStringLiteral("cmdImprimmer"));
        const QStringList texts = printer.texts();
        for (const QString &expected :
             QStringList{"VÉRIFICATION DE LA GÉNÉALOGIE", "2 problème(s) trouvé(s)", "Son père P est né après lui",
                         "Sa mère M est née après lui", QString::number(product)})
            QVERIFY2(texts.contains(expected), qPrintable(expected));

        // Mended elsewhere: the list follows.
        f.session().records().updateIdentity(product, 0, 0, 2020, QString(), QString(), QString());
        // Moving C's birth year to 2020 puts it after both parents; QTRY_COMPARE keeps processing
        // events until the label follows.
        QTRY_COMPARE(text(screen, QStringLiteral("lblResultat")),
                     QStringLiteral("Aucun problème trouvé dans la généalogie."));
        // The grid is emptied along with the label.
        QCOMPARE(grid->model()->rowCount(), 0);
    }
};

NIDAREL_TEST_MAIN(tst_frmVerifGenealogie)
#include "tst_frmVerifGenealogie.moc"
