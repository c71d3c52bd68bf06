/*
 * Tests the care follow-up screen GestionSoins opened through a test hub. Fixture builds a
 * breeding whose today is 15 March 2024, with one care and one aviary, and starts J7 treatments
 * for A on 2 March and for B'1 on 1 March. open() shows the hub's MDI area, opens the follow-up
 * and returns the screen found there. column() reads one column of a grid, and clickRow() clicks a
 * cell's centre. Weekly from 1 March, B'1 is due on 8, 15 and 22 March, so it is due today; A, due
 * on 9 and 16, is not.
 */
#include "core/care/TreatmentRecall.h"
#include "support/BreedingFixture.h"
#include "support/CsvReader.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/GestionSoins.h"

#include "support/TestMain.h"
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

namespace {
struct Fixture
{
    BreedingFixture f; // today: 15 March 2024
    TestHub hub{f.session()};
    qint64 wormer = f.care(QStringLiteral("Vermifuge"));
    qint64 aviary = f.aviary(QStringLiteral("Volière d'été"));

    Fixture()
    {
        f.treatment(wormer, f.record(QStringLiteral("A")), QDate(2024, 3, 2), QStringLiteral("J7"));
        f.treatment(wormer, f.record(QStringLiteral("B'1")), QDate(2024, 3, 1), QStringLiteral("J7"));
    }

    GestionSoins *open(bool todayOnly = false)
    {
        // The MDI area is shown first so the screen opened inside it can be exposed.
        hub.mdiArea()->show();
        hub.openCareFollowUp(todayOnly);
        GestionSoins *screen = hub.find<GestionSoins>();
        if (!QTest::qWaitForWindowExposed(screen))
            qWarning("the screen never showed");
        return screen;
    }
    ScriptedPrompter &prompter() { return f.env.prompter; }
};

QStringList column(const QWidget *screen, const QString &grid, int c)
{
    QAbstractItemModel *model = child<QTableView>(screen, grid)->model();
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, c).data().toString();
    return values;
}

void clickRow(const QWidget *screen, const QString &grid, int row, int column)
{
    auto *view = child<QTableView>(screen, grid);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}
} // namespace

class tst_GestionSoins : public QObject
{
    Q_OBJECT

private slots:
    void filterShowsTodaysOnly()
    {
        Fixture x;
        GestionSoins *screen = x.open();
        QCOMPARE(column(screen, QStringLiteral("MSFIndividuel"), 0), (QStringList{"A", "B'1"}));
        QCOMPARE(text(screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de tous les soins en cours pour votre elevage"));

        click(screen, QStringLiteral("chkNow"));
        QCOMPARE(text(screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de tout les soins que vous devez administrer aujourd'hui"));
        // With the today filter on, only B'1 remains, and the grid keeps a second row left blank.
        QCOMPARE(column(screen, QStringLiteral("MSFIndividuel"), 0), (QStringList{"B'1", ""}));
        click(screen, QStringLiteral("chkNow"));
        // The label after unchecking differs in wording from the one shown at opening, so both
        // texts are pinned.
        QCOMPARE(text(screen, QStringLiteral("lblinfo")),
                 QStringLiteral("Voici la liste de tout les soins en cour pour votre elevage"));
        QCOMPARE(column(screen, QStringLiteral("MSFIndividuel"), 0), (QStringList{"A", "B'1"}));
    }

    void followUpSavedAsCsv()
    {
        Fixture x;
        GestionSoins *screen = x.open();
        const QString path = x.f.env.home() + "/suivi.csv";
        // The queued path answers the save-file question the export asks.
        x.prompter().files.enqueue(path);
        auto *grid = child<QTableView>(screen, QStringLiteral("MSFIndividuel"));
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        // The export is reached through the grid's context action, named after the grid.
        grid->findChild<QAction *>(QStringLiteral("MSFIndividuel_exporterCsv"))->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(file.readAll());
        // A header line plus one line for each of the two treatments.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{"Numero de bague", "Variété", "Traitement en cour", "Périodicité du rappel",
                                          "Date de la prochaine administration"}));
        QCOMPARE(rows.at(2).mid(0, 3), (QStringList{"B'1", "", "Vermifuge"}));
        // Shown as a long date, written as a date.
        QCOMPARE(column(screen, QStringLiteral("MSFIndividuel"), 4).at(1), TreatmentRecall::longDate(QDate(2024, 3, 22)));
        // B'1's next dose after today, 22 March, is written as dd/MM/yyyy in the file.
        QCOMPARE(rows.at(2).at(4), QStringLiteral("22/03/2024"));
    }

    void openedOnTodayByCallers()
    {
        Fixture x;
        // Opening with todayOnly set checks the filter and shows only B'1.
        GestionSoins *screen = x.open(true);
        QVERIFY(child<QCheckBox>(screen, QStringLiteral("chkNow"))->isChecked());
        QCOMPARE(column(screen, QStringLiteral("MSFIndividuel"), 0), (QStringList{"B'1", ""}));
    }

    // Started elsewhere while the follow-up is open: it shows at once.
    void followsChanges()
    {
        // A J10 collective treatment starting today is added through the session; QTRY waits for
        // the screen to pick it up.
        Fixture x;
        GestionSoins *screen = x.open();
        Treatment t;
        t.refSoin = x.wormer;
        t.target = x.aviary;
        t.dateAdministration = QDate(2024, 3, 15);
        t.periodicite = QStringLiteral("J10");
        x.f.session().care().startCollective(t);
        QTRY_COMPARE(column(screen, QStringLiteral("MSFcollectif"), 1), QStringList{"Volière d'été"});
        QCOMPARE(column(screen, QStringLiteral("MSFcollectif"), 5), QStringList{"Aujourd'hui "});
    }

    // Deleting with no row selected is refused and keeps the collective treatment; after clicking
    // its row, it is deleted and the grid empties.
    void deleteCollective()
    {
        Fixture x;
        x.f.collectiveTreatment(x.wormer, x.aviary, QDate(2024, 3, 1), QStringLiteral("J10"));
        GestionSoins *screen = x.open();
        click(screen, QStringLiteral("cmdSupprCollectif"));
        QCOMPARE(x.prompter().texts(),
                 QStringList{QStringLiteral(" Vous n'avez pas séléctionné le soin à suprimmer !")});
        QCOMPARE(x.f.count(QStringLiteral("SoinCollectif")), 1);

        clickRow(screen, QStringLiteral("MSFcollectif"), 0, 2);
        click(screen, QStringLiteral("cmdSupprCollectif"));
        QCOMPARE(x.prompter().last(), QStringLiteral("le traitement a été suprimmé ! "));
        QCOMPARE(x.f.count(QStringLiteral("SoinCollectif")), 0);
        QTRY_COMPARE(child<QTableView>(screen, QStringLiteral("MSFcollectif"))->model()->rowCount(), 0);
    }

    void healthRecordOfTheClickedAnimal()
    {
        Fixture x;
        GestionSoins *screen = x.open();
        // Row 1 is B'1, so the health record is opened for that animal, as the hub's last call
        // records.
        clickRow(screen, QStringLiteral("MSFIndividuel"), 1, 2);
        click(screen, QStringLiteral("CmdCarnetIndividuel"));
        QCOMPARE(x.hub.calls.last(), QStringLiteral("openHealthRecord B'1"));
    }
};

NIDAREL_TEST_MAIN(tst_GestionSoins)
#include "tst_GestionSoins.moc"
