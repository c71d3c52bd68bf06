/*
 * Drives the Utilitaires menu copy actions on a main window, copying a breeding to a server and
 * back. Every test is skipped unless a test server is configured. A scripted prompter answers the
 * replace and open questions, and a modal handler fills in the server connection dialog. The
 * checks cover the prompt texts, where the session's database lives afterwards, the window title
 * and which file entries remain usable. Record rings read from the Identites table show what each
 * copy carried.
 */
#include "core/breeding/ServerBreedings.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/breeding/frmCopieServeur.h"
#include "ui/shell/frmMain.h"

#include "support/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QProgressBar>
#include <QtTest>

using namespace ScreenDriver;

// "Copier cet élevage sur le serveur…" and "…depuis le serveur…": a breeding copied whole
// either way, asking before it replaces one, then offered to be opened; the entries that work
// on the breeding's file go while the breeding is on a server. Runs on the test server only.
class tst_ServerCopyMenus : public QObject
{
    Q_OBJECT

    static void addRecord(Session &session, const QString &ring)
    {
        Record r;
        r.numeroBague = ring;
        r.anneeNaissance = 2024;
        // Each call adds one Identites row, so the copy reports and ring lists can count them.
        session.records().insert(r);
    }
    static QStringList rings(const QSqlDatabase &db)
    {
        // Rings are sorted so the ring-list comparisons do not depend on insertion order.
        return Sql::rows<QString>(Sql::run(db, QStringLiteral("SELECT numeroBague FROM Identites ORDER BY numeroBague")),
                                  [](const Sql::Row &row) { return row.text(0); });
    }
    // Visible and enabled entries of "Utilitaires", by name.
    static QStringList fileEntries(const frmMain &window)
    {
        QStringList shown;
        for (const char *name :
             {"mnuOptimiser", "mnuRestaurerSauvegarde", "mnuCopierVersServeur", "mnuCopierDepuisServeur"}) {
            const auto *action = window.findChild<QAction *>(QLatin1String(name));
            // An entry counts only when it is both visible and enabled, so a disabled entry is
            // left out too.
            if (action->isVisible() && action->isEnabled())
                shown << QLatin1String(name);
        }
        return shown;
    }

private slots:
    void init()
    {
        // init runs before every test function, so the skip applies to each one.
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
    }

    // What a screen reader says of the copy window: the bar by its name.
    void theCopyWindowIsReadAloud()
    {
        frmCopieServeur window(QStringLiteral("Copie de l'élevage sur le serveur"));
        QAccessibleInterface *bar =
            QAccessible::queryAccessibleInterface(window.findChild<QProgressBar *>(QStringLiteral("barCopie")));
        QVERIFY(bar);
        // The progress bar must expose this accessible name for screen readers.
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Avancement de la copie"));
    }

    void aBreedingIsCopiedBothWaysAskingBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("remplacer") << true;
        QTest::newRow("garder") << false;
    }
    void aBreedingIsCopiedBothWaysAskingBeforeReplacing()
    {
        QFETCH(bool, replace);
        TestEnvironment env;
        const ServerAddress server = env.serverDatabase();
        frmMain window(env.prompter, env.clock, env.settings);
        Session &session = window.session();
        // Answers the question about creating a breeding file that does not exist yet.
        env.prompter.answers << true; // a new breeding file
        QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
        window.updateCaption();
        addRecord(session, QStringLiteral("FR-1"));
        const QString file = session.database.path();
        // While the breeding is local, every entry but mnuCopierDepuisServeur is usable.
        QCOMPARE(fileEntries(window), (QStringList{QStringLiteral("mnuOptimiser"),
                                                   QStringLiteral("mnuRestaurerSauvegarde"),
                                                   QStringLiteral("mnuCopierVersServeur")}));
        // The server already holds a breeding of that name.
        ServerBreedings::createAt(server, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));

        env.prompter.clear();
        // The first answer decides the replace question and the second opens the copy; when
        // keeping, only the first is asked, so the second stays unused.
        env.prompter.answers << replace << true; // replace it; open the copy
        bool missed = false;
        // The handler fills the connection dialog when it comes up; missed is checked after the
        // trigger so the test fails if the dialog never showed.
        whenModal(
            [&](QWidget *connection) {
                // The cmdFichiers button is hidden in this connection dialog.
                QVERIFY(!child(connection, QStringLiteral("cmdFichiers"))->isVisible());
                type(connection, QStringLiteral("txtHote"), server.host);
                type(connection, QStringLiteral("txtPort"), QString::number(server.port));
                type(connection, QStringLiteral("txtBase"), server.database);
                type(connection, QStringLiteral("txtUtilisateur"), server.user);
                click(connection, QStringLiteral("cmdOK"));
            },
            &missed);
        window.findChild<QAction *>(QStringLiteral("mnuCopierVersServeur"))->trigger();
        QVERIFY(!missed);
        // The beginnings of what is said and asked, in order.
        QStringList said{QStringLiteral("L'élevage de Pigeons pour la race Cauchois existe déjà sur le serveur %1. "
                                        "Voulez-vous le remplacer par celui de cet ordinateur ?")
                             .arg(server.described())};
        if (replace)
            said << QStringLiteral("L'élevage a été copié sur le serveur %1 : ").arg(server.described())
                 << QStringLiteral("Voulez-vous ouvrir maintenant l'élevage copié sur le serveur ?");
        // Only the opening of each message is compared, since the full texts carry more detail;
        // the count check makes sure nothing extra was said.
        QCOMPARE(env.prompter.texts().size(), said.size());
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(env.prompter.texts()[i].startsWith(said[i]), qPrintable(env.prompter.texts()[i]));
        if (replace) {
            // The copy report counts one Identites row, the FR-1 record added earlier.
            QVERIFY2(env.prompter.texts()[1].contains(QStringLiteral("Identites : 1")), qPrintable(env.prompter.texts()[1]));
            QVERIFY(session.database.isOnServer());
            QVERIFY(window.windowTitle().endsWith(QStringLiteral(" — sur le serveur ") + server.described()));
        } else {
            // Refusing leaves the session on its local file, so the test closes it and opens the
            // server breeding by hand; the later checks then run on the server in both cases.
            QVERIFY(!session.database.isOnServer());
            env.prompter.answers.clear();
            BreedingOpener::FermeBase(session);
            session.server = server;
            QVERIFY(BreedingOpener::enter(session, QStringLiteral("Pigeons"), QStringLiteral("Cauchois")));
            window.updateCaption();
        }
        // On the server: the copy replaced the breeding there, or it was left as it was.
        QCOMPARE(rings(session.database.db()), replace ? QStringList{QStringLiteral("FR-1")} : QStringList{});
        // On the server only mnuCopierDepuisServeur is usable.
        QCOMPARE(fileEntries(window), QStringList{QStringLiteral("mnuCopierDepuisServeur")});
        // mnuOptimiser is hidden, not only disabled.
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("mnuOptimiser"))->isVisible());

        // Back to this computer, over the breeding file of the same name.
        addRecord(session, QStringLiteral("FR-2"));
        env.prompter.clear();
        env.prompter.answers << replace << true;
        window.findChild<QAction *>(QStringLiteral("mnuCopierDepuisServeur"))->trigger();
        QVERIFY2(env.prompter.texts().value(0).startsWith(
                     QStringLiteral("L'élevage de Pigeons pour la race Cauchois existe déjà sur cet ordinateur")),
                 qPrintable(env.prompter.texts().value(0)));
        // Replacing adds the copy report and the open question after the first prompt; keeping
        // stops at the first.
        QCOMPARE(env.prompter.texts().size(), replace ? 3 : 1);
        if (!replace) {
            QVERIFY(session.database.isOnServer());
            // Refusing leaves the session on the server, so the local file is opened separately to
            // show it still holds only FR-1.
            ScopedConnection kept(file, true);
            QCOMPARE(rings(kept.db()), QStringList{QStringLiteral("FR-1")});
            return;
        }
        QVERIFY2(env.prompter.texts()[1].contains(QStringLiteral("Identites : 2")),
                 qPrintable(env.prompter.texts()[1]));
        QVERIFY(!session.database.isOnServer());
        // After coming back, the session has no server and points at the original local file
        // again.
        QVERIFY(!session.server);
        QCOMPARE(session.database.path(), file);
        QCOMPARE(rings(session.database.db()), (QStringList{QStringLiteral("FR-1"), QStringLiteral("FR-2")}));
        // The title has no server suffix once the breeding is local again.
        QCOMPARE(window.windowTitle(), QStringLiteral("Elevage de Pigeons pour la race  Cauchois"));
        // All three local entries are usable again.
        QCOMPARE(fileEntries(window).size(), 3);
    }
};

NIDAREL_TEST_MAIN(tst_ServerCopyMenus)
#include "tst_ServerCopyMenus.moc"
