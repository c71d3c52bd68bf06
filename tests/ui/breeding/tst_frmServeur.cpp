/*
 * Tests the server connection window frmServeur, and the breeding selection switching to a server
 * through it. fill() types a whole server address into the window's five fields. init() skips each
 * test when there is no test server and removes the desktop session bus, so no keyring can be
 * reached. The refusal test changes one field of a working address and expects a French message;
 * the password test covers both a user the server lets in without a password and one it asks a
 * password for. The last test drives the selection window, answering its modal connection window
 * through whenModal.
 */
#include "core/breeding/ServerBreedings.h"
#include "core/common/ProgramFolder.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmServeur.h"

#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QtTest>

using namespace ScreenDriver;

// The connection window: what it refuses and says, the password asked only when the server
// wants one (never written anywhere), and the selection listing and opening a server's
// breedings through it. Runs on the test server only (the "_pg" run).
class tst_frmServeur : public QObject
{
    Q_OBJECT

    static void fill(QWidget *window, const ServerAddress &address)
    {
        // Each field is typed in turn; a port of 0 or below is typed as empty text rather than as
        // a number.
        type(window, QStringLiteral("txtService"), address.service);
        type(window, QStringLiteral("txtHote"), address.host);
        type(window, QStringLiteral("txtPort"), address.port > 0 ? QString::number(address.port) : QString());
        type(window, QStringLiteral("txtBase"), address.database);
        type(window, QStringLiteral("txtUtilisateur"), address.user);
    }

    // The exact message expected once when a password is needed and no keyring is available.
    static const QString kKeyringMissing;

private slots:
    // Runs before each test function, so the skip and the unset bus address apply to every test.
    void init()
    {
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        // No desktop keyring here, whatever the machine running the tests has.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Each row names one field to change after the working address is filled, the value put there,
    // an optional password and a part of the message expected.
    void wrongInputsAreRefusedInFrench_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        QTest::newRow("port") << "txtPort" << "54x2" << QString() << "Le port doit être un nombre de 1 à 65535";
        QTest::newRow("hôte inconnu") << "txtHote" << "nulle-part.invalid" << QString()
                                      << "Ce nom d'ordinateur est inconnu";
        // The host is given as a folder path where no server listens.
        QTest::newRow("aucun serveur") << "txtHote" << "/tmp/nidarel-sans-serveur" << QString()
                                       << "Aucun serveur ne répond";
        QTest::newRow("base absente") << "txtBase" << "absente" << QString() << "Cette base de données n'existe pas";
        QTest::newRow("utilisateur inconnu") << "txtUtilisateur" << "inconnu" << QString()
                                             << "Ce nom d'utilisateur est inconnu";
        // This user needs a password, so the wrong one is typed in the second step.
        QTest::newRow("mot de passe") << "txtUtilisateur" << "nidarel_motdepasse" << "faux"
                                      << "Le mot de passe a été refusé";
    }
    // The address comes from the test server, so only the row's field is wrong. With a password,
    // the first OK brings up the password field and the second submits it.
    void wrongInputsAreRefusedInFrench()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, password);
        QFETCH(QString, said);
        TestEnvironment env;
        frmServeur window(env.session);
        window.show();
        fill(&window, env.serverDatabase());
        type(&window, field, value);
        click(&window, QStringLiteral("cmdOK"));
        if (!password.isEmpty()) {
            type(&window, QStringLiteral("txtMotDePasse"), password);
            click(&window, QStringLiteral("cmdOK"));
        }
        // A refused connection leaves the window open and sets no server on the session.
        QVERIFY2(env.prompter.last().contains(said), qPrintable(env.prompter.last()));
        QVERIFY(window.isVisible());
        QVERIFY(!env.session.server);
    }

    // Asked only when the server wants it; with no keyring that is said once, nothing offers to
    // remember the password, and the password is written nowhere.
    void thePasswordIsAskedOnlyWhenWantedAndKeptNowhere()
    {
        // The first window uses the server address's own user, which is let in without a password:
        // the window closes at once, with no password field and no message.
        TestEnvironment env;
        ServerAddress address = env.serverDatabase();
        frmServeur trusted(env.session);
        trusted.show();
        fill(&trusted, address);
        click(&trusted, QStringLiteral("cmdOK"));
        QVERIFY(!trusted.isVisible());
        // isVisibleTo checks the field within the window, which is itself hidden by now.
        QVERIFY(!child(&trusted, QStringLiteral("txtMotDePasse"))->isVisibleTo(&trusted));
        QCOMPARE(trusted.address(), address);
        QCOMPARE(trusted.password(), QString());
        QVERIFY(env.prompter.shown.isEmpty());

        // This user needs a password, so the second window asks for one.
        address.user = QStringLiteral("nidarel_motdepasse");
        frmServeur window(env.session);
        window.show();
        fill(&window, address);
        click(&window, QStringLiteral("cmdOK"));
        auto *password = child<QLineEdit>(&window, QStringLiteral("txtMotDePasse"));
        QVERIFY(password->isVisible());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(!child(&window, QStringLiteral("chkSouvenir"))->isVisible());
        // The keyring message is said as the password is first asked for.
        QCOMPARE(env.prompter.texts(), QStringList{kKeyringMissing});
        // "faux" is refused and keeps the window open; "secret" then closes it.
        for (const QString &typed : {QStringLiteral("faux"), QStringLiteral("secret")}) {
            type(password, typed);
            click(&window, QStringLiteral("cmdOK"));
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(window.password(), QStringLiteral("secret"));
        // Retrying after the wrong password does not repeat the keyring message.
        QCOMPARE(env.prompter.texts().count(kKeyringMissing), 1);
        for (const QString &text : env.prompter.texts())
            QVERIFY(!text.contains(QStringLiteral("secret")));
        // The address is remembered for next time, the password is not.
        QCOMPARE(env.settings.read(QStringLiteral("Nidarel"), QStringLiteral("Serveur"), QStringLiteral("utilisateur")),
                 QStringLiteral("nidarel_motdepasse"));
        // Every file under the test home is read, settings included, to prove the password was
        // written nowhere.
        QDirIterator files(env.home(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("secret"), qPrintable(file.fileName()));
        }
        // A new window, never shown, already holds the remembered user and an empty password
        // field.
        frmServeur again(env.session);
        QCOMPARE(text(&again, QStringLiteral("txtUtilisateur")), QStringLiteral("nidarel_motdepasse"));
        QCOMPARE(text(&again, QStringLiteral("txtMotDePasse")), QString());
    }

    // "Serveur…" lists the server's breedings by type and breed and "ENTRER" opens one there;
    // "Fichiers de cet ordinateur" brings the files back.
    void theSelectionListsAndOpensTheServersBreedings()
    {
        // Two breedings are created on the server, and the local breedings folder is created
        // empty, so the selection starts with no types.
        TestEnvironment env;
        const ServerAddress address = env.serverDatabase();
        ServerBreedings::createAt(address, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
        ServerBreedings::createAt(address, QStringLiteral("Poules"), QStringLiteral("Marans"));
        QDir().mkpath(ProgramFolder::breedingsFolder());
        frmChoixElevage selection(env.session);
        selection.show();
        const auto items = [&](const QString &name) {
            auto *combo = child<QComboBox>(&selection, name);
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            return texts;
        };
        QVERIFY(items(QStringLiteral("cmbChoixElevage")).isEmpty());

        bool missed = false;
        // The handler fills and confirms the next modal window; missed is checked afterwards to
        // prove that window came up.
        whenModal(
            [&](QWidget *window) {
                fill(window, address);
                click(window, QStringLiteral("cmdOK"));
            },
            &missed);
        // The click opens the connection window modally; the handler above answers it before the
        // click returns.
        click(&selection, QStringLiteral("cmdServeur"));
        QVERIFY(!missed);
        QCOMPARE(items(QStringLiteral("cmbChoixElevage")), (QStringList{QStringLiteral("Pigeons"), QStringLiteral("Poules")}));
        QCOMPARE(items(QStringLiteral("cmbChoixRace")), (QStringList{QStringLiteral("Cauchois"), QStringLiteral("Marans")}));
        QCOMPARE(text(&selection, QStringLiteral("lblOrigine")),
                 QStringLiteral("Élevages du serveur ") + address.described());
        // Connecting sets the session's server to the same address.
        QCOMPARE(env.session.server, std::optional(address));

        QVERIFY(choose(child<QComboBox>(&selection, QStringLiteral("cmbChoixElevage")), QStringLiteral("Poules")));
        QVERIFY(choose(child<QComboBox>(&selection, QStringLiteral("cmbChoixRace")), QStringLiteral("Marans")));
        click(&selection, QStringLiteral("cmdEntrer"));
        // Entering opens the breeding on the server under the chosen breed, with no message shown.
        QVERIFY(env.session.database.isOnServer());
        QCOMPARE(env.session.database.server(), std::optional(address));
        QCOMPARE(env.session.breed, QStringLiteral("Marans"));
        QVERIFY2(env.prompter.shown.isEmpty(), qPrintable(env.prompter.last()));

        // A second selection window goes back to local files through cmdFichiers, which clears the
        // server; the local folder is empty, so no types are listed.
        frmChoixElevage back(env.session);
        back.show();
        whenModal([&](QWidget *window) { click(window, QStringLiteral("cmdFichiers")); }, &missed);
        click(&back, QStringLiteral("cmdServeur"));
        QVERIFY(!missed);
        QVERIFY(!env.session.server);
        QCOMPARE(child<QComboBox>(&back, QStringLiteral("cmbChoixElevage"))->count(), 0);
        QCOMPARE(text(&back, QStringLiteral("lblOrigine")), QStringLiteral("Élevages de cet ordinateur"));
    }
};

const QString tst_frmServeur::kKeyringMissing =
    QStringLiteral("Le trousseau de clés du bureau n'est pas disponible : le mot de passe du serveur ne peut pas y "
                   "être gardé, tapez-le.");

NIDAREL_TEST_MAIN(tst_frmServeur)
#include "tst_frmServeur.moc"
