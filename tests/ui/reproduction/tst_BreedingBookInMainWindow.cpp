#include "support/BreedingFixture.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/frmCahierElevage.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shell/frmMain.h"

#include "support/TestMain.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include <QtTest>

// The breeding book inside the main window: its hatchings menu in the menu bar while it is
// the active child window, and the end of the program closing it although it is kept open.
class tst_BreedingBookInMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void menuBarAndQuitting()
    {
        BreedingFixture breeding;
        breeding.aviary(QStringLiteral("Nord"), 10);
        TestEnvironment &env = breeding.env;
        frmMain main(env.prompter, env.clock, env.settings);
        main.numeroEntrer = 1; // no breeding selection
        main.session().type = QStringLiteral("Pigeons");
        main.session().breed = QStringLiteral("Cauchois");
        QVERIFY(BreedingOpener::OuvreBase(main.session()));
        main.show();
        const auto titles = [&] {
            QStringList out;
            for (QAction *a : main.menuBar()->actions())
                if (a->isVisible())
                    out << a->text();
            return out;
        };
        const QStringList bare = titles();

        main.toolbarClicked(QStringLiteral("Cases"));
        QPointer<frmCahierElevage> book = main.navigator().find<frmCahierElevage>();
        QVERIFY(book);
        QVERIFY(main.session().breedingBookKeptOpen);
        QStringList withBook = bare;
        withBook.insert(bare.indexOf(QStringLiteral("Aide")), QStringLiteral("Eclosions"));
        QTRY_COMPARE(titles(), withBook);

        // Another child window in front: the entry goes.
        main.toolbarClicked(QStringLiteral("Modif"));
        QTRY_COMPARE(titles(), bare);
        main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(book->parentWidget()));
        QTRY_COMPARE(titles(), withBook);

        // Quitting closes it although it is kept open.
        env.prompter.answers.enqueue(true);
        QVERIFY(main.close());
        QVERIFY(!main.session().breedingBookKeptOpen);
        main.mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(!book);
    }
};

NIDAREL_TEST_MAIN(tst_BreedingBookInMainWindow)
#include "tst_BreedingBookInMainWindow.moc"
