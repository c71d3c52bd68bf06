/*
 * Opens each child screen inside the main window at two screen sizes and checks the size it opens
 * at. The data rows pair every catalog screen except one dialog, plus the two genealogy screens,
 * with each size. Each row then checks three things in order. First, the screen's frame lies
 * within the MDI work area. Second, the screen is at least its minimum size hint. Third, only at
 * 1280 wide, every visible grid's columns fit its viewport.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/shell/ScreenCatalog.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shell/frmMain.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmStatParCouple.h"

#include "support/TestMain.h"
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// Every child screen opens in the main window at a size that serves it: inside the work
// area, no smaller than its contents need, and on a 1280x1024 screen wide enough that its
// grids show all their columns (on a 1024x768 screen the grids scroll instead).
class tst_openingSizes : public QObject
{
    Q_OBJECT

private slots:
    // Sizes form the outer loop, so every screen is listed at 1280x1024 before any at 1024x768;
    // sorting puts the two added genealogy names among the catalog's.
    void opensAtAServingSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("screenSize");
        QStringList names = screenCatalog().keys();
        names.removeAll(QStringLiteral("frmGestionEclosions")); // a dialog, not a child window
        // These two are not opened by catalog name: the test opens them through their own
        // navigator calls, on a ring and on a pedigree check.
        names << QStringLiteral("frmAscendance") << QStringLiteral("frmVerifGenealogie");
        names.sort();
        for (const QSize &size : {QSize(1280, 1024), QSize(1024, 768)})
            for (const QString &name : std::as_const(names))
                QTest::addRow("%s %dx%d", qPrintable(name), size.width(), size.height()) << name << size;
    }

    void opensAtAServingSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, screenSize);
        BreedingFixture f;
        f.season();
        // The main window fills the screen, as the program shows it (maximised).
        frmMain window(f.env.prompter, f.env.clock, f.env.settings);
        window.enterAtStart(QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        // The window is resized before it is shown, so its first layout already uses the screen
        // size being tested.
        window.resize(screenSize);
        window.show();
        QTRY_VERIFY(window.session().database.isOpen());
        ShellNavigator &navigator = window.navigator();

        // Queued before any screen opens because the prompter answers in order; for screens that
        // ask nothing the answer simply stays queued.
        f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
        QWidget *screen = nullptr;
        if (name == QLatin1String("frmAscendance")) {
            navigator.openAncestry(QStringLiteral("FR-3"));
            screen = navigator.find<frmAscendance>();
        } else if (name == QLatin1String("frmVerifGenealogie")) {
            navigator.checkPedigrees();
            screen = navigator.find<frmVerifGenealogie>();
        } else {
            screen = navigator.openScreen(name);
        }
        QVERIFY(screen);
        // The statistics grids as a breeder fills them.
        if (auto *production = qobject_cast<frmComplementaire *>(screen)) {
            // The statistics screens are filled before measuring, so the column widths checked
            // later are those of filled grids, not empty ones.
            production->RemplitCouple(QStringLiteral("FR-1"), QStringLiteral("FR-2"));
            production->RemplirGrilleEclosions();
        } else if (auto *complementarity = qobject_cast<frmStatParCouple *>(screen)) {
            SearchCriteria males;
            males.sexe = QStringLiteral("Male");
            complementarity->ChargeRecherche(males, true);
            complementarity->ChargeRecherche(SearchCriteria{}, false);
        }
        // Child screens sit in a QMdiSubWindow; its geometry is in viewport coordinates, which is
        // why it is compared with the viewport's own rect, whose origin is 0,0.
        auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // A zero wait lets pending events, such as queued layout, run before any size is read.
        QTest::qWait(0);

        const QRect area = window.mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(frame->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 passes the work area %6x%7")
                                .arg(name)
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(area.width())
                                .arg(area.height())));
        // The hint is compared with the screen widget itself, not its frame, whose title bar and
        // borders add to the size.
        const QSize needed = screen->minimumSizeHint();
        QVERIFY2(screen->width() >= needed.width() && screen->height() >= needed.height(),
                 qPrintable(QStringLiteral("%1 opens at %2x%3, its contents need %4x%5")
                                .arg(name)
                                .arg(screen->width())
                                .arg(screen->height())
                                .arg(needed.width())
                                .arg(needed.height())));
        // At 1024x768 the grids may scroll, so only the two size checks apply there.
        if (screenSize.width() < 1280)
            return;
        for (QTableView *grid : screen->findChildren<QTableView *>()) {
            // Grids hidden within the screen have no meaningful viewport width and are skipped.
            if (!grid->isVisibleTo(screen))
                continue;
            // The header's length is the sum of all section widths. For example, 1100 px of
            // columns in a 1000 px viewport fails and reports both numbers.
            const int columns = grid->horizontalHeader()->length();
            QVERIFY2(columns <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1: %2 shows %3 px of its %4 px of columns")
                                    .arg(name, grid->objectName())
                                    .arg(grid->viewport()->width())
                                    .arg(columns)));
        }
    }
};

NIDAREL_TEST_MAIN(tst_openingSizes)
#include "tst_openingSizes.moc"
