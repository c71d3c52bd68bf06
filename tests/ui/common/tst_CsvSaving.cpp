/*
 * Drives CSV export three ways: through the install hook on a table view, on a list widget, and
 * through the report preview's CSV callback. Each written file is read back with readCsv and its
 * rows are compared. The scripted prompter stands in for the file dialog: each queued path answers
 * one save prompt, and its shown list records any message. Each case builds its own
 * TestEnvironment, so queued answers and messages start empty.
 */
#include "core/common/TextTableModel.h"
#include "core/printing/ReportLayouts.h"
#include "support/CsvReader.h"
#include "support/TestEnvironment.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ReportPreview.h"

#include "support/TestMain.h"
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>

#include <QtTest>

// "Exporter (CSV)" from a grid's context menu and from the print preview.
class tst_CsvSaving : public QObject
{
    Q_OBJECT

    static QList<QStringList> readBack(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads back as an empty list, so a missing export fails the
        // QCOMPARE instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? readCsv(file.readAll()) : QList<QStringList>();
    }

private slots:
    void gridSavesTheColumnsShownInTheirOrder()
    {
        TestEnvironment env;
        TextTableModel model({"Clé", "N° Bague", "Variété", "Points"});
        // The cells hold a semicolon, embedded double quotes, accents and a decimal, to check
        // quoting and the decimal separator in the file.
        model.setRows({{7, "FR-1", "Écaillé; bleu", 12.5}, {8, "FR-\"2\"", "Rouge", 3}});
        QTableView view;
        view.setObjectName("grdEssai");
        view.setModel(&model);
        // With column 0 hidden and logical column 3 moved to visual position 1, the visual order
        // is 0, 3, 1, 2. The export must follow it and skip the hidden column, giving Points, N°
        // Bague, Variété.
        view.setColumnHidden(0, true);
        view.horizontalHeader()->moveSection(3, 1); // Points shown first
        CsvSaving::install(env.prompter, &view, "Essai");
        QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);
        // The action is found under the view's object name with the suffix appended.
        QAction *action = view.findChild<QAction *>("grdEssai_exporterCsv");
        QVERIFY(action);
        QCOMPARE(action->text(), "Exporter (CSV)");

        const QString path = env.home() + "/essai"; // the extension is added
        // One queued path answers one save prompt, so a later trigger with nothing queued behaves
        // as a cancel.
        env.prompter.files.enqueue(path);
        action->trigger();
        QCOMPARE(env.prompter.fileDialogTitles, QStringList{"Exporter (CSV)"});
        QCOMPARE(env.prompter.fileDialogFilters, QStringList{"Fichier CSV (*.csv)"});
        // The value 12.5 reads back as 12,5, so numbers are written with a comma decimal. Cells
        // holding a semicolon or quotes survive the round trip through readCsv unchanged.
        QCOMPARE(readBack(path + ".csv"), (QList<QStringList>{{"Points", "N° Bague", "Variété"},
                                                              {"12,5", "FR-1", "Écaillé; bleu"},
                                                              {"3", "FR-\"2\"", "Rouge"}}));
        // A successful save shows no message.
        QVERIFY(env.prompter.shown.isEmpty());

        // Cancelled: nothing written, nothing said.
        QFile::remove(path + ".csv");
        action->trigger();
        QVERIFY(!QFile::exists(path + ".csv"));
        QVERIFY(env.prompter.shown.isEmpty());

        // A folder that cannot be written: said in French.
        env.prompter.files.enqueue(env.home() + "/absent/essai.csv");
        // A path inside a folder that does not exist makes the write fail, which must produce
        // exactly one message.
        action->trigger();
        QCOMPARE(env.prompter.shown.size(), 1);
        QVERIFY(env.prompter.last().startsWith("Impossible d'enregistrer le fichier"));
    }

    void plainListSavesUnderItsName()
    {
        TestEnvironment env;
        QListWidget list;
        list.setObjectName("lstEssai");
        list.setAccessibleName("Résultats");
        list.addItems({"FR-1", "FR;2"});
        CsvSaving::install(env.prompter, &list, "Hit parade");
        env.prompter.files.enqueue(env.home() + "/hit.csv");
        list.findChild<QAction *>("lstEssai_exporterCsv")->trigger();
        // A list widget has no header, so its accessible name becomes the single column's heading;
        // the title given to install does not appear in the file.
        QCOMPARE(readBack(env.home() + "/hit.csv"), (QList<QStringList>{{"Résultats"}, {"FR-1"}, {"FR;2"}}));
    }

    void previewOffersTheReportAsCsv()
    {
        TestEnvironment env;
        Report report = ReportLayouts::PrtEclosions();
        // One bound row gives one data line. The layout's field captions become the header row,
        // and the date is written day/month/year.
        report.bind({{{"eclosion", QDate(2024, 3, 19)}, {"nomVoliere", "Volière d'été"}, {"numeroCase", 4}}});
        ReportPreview::show(env.session, report, "Eclosions à venir");
        // show is expected to register the CSV callback on the prompter; calling it runs the same
        // queued file prompt as the grid action.
        QVERIFY(env.prompter.previewCsv);
        env.prompter.files.enqueue(env.home() + "/eclosions.csv");
        env.prompter.previewCsv();
        QCOMPARE(readBack(env.home() + "/eclosions.csv"),
                 (QList<QStringList>{{"Date des Eclosions", "Volières", "Numéro de Cases"},
                                     {"19/03/2024", "Volière d'été", "4"}}));
    }
};

NIDAREL_TEST_MAIN(tst_CsvSaving)
#include "tst_CsvSaving.moc"
