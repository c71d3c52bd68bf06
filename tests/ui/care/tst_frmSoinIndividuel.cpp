/*
 * Drives frmSoinIndividuel, the screen that starts a care for one bird, then checks its messages
 * and the SoinIndividuel rows it writes. Fixture seeds a bird ringed "FR'24-1" and the catalogue
 * care "Vermifuge d'été" (periodicity J21, no warning). It then asks the TestHub to start a
 * treatment for a ring. Boxes are finished with Return through typeAndLeave, after which the tests
 * expect the screen's per-box checks and the next-recall label. monMenu(0) saves and monMenu(2)
 * empties the entry.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/frmSoinAjout.h"
#include "ui/care/frmSoinIndividuel.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <QtTest>

using namespace ScreenDriver;

namespace {
// kNotSaved follows the specific reason in several refusals; kStarted is the success message.
const QString kNotSaved = QStringLiteral("Le traitement n'a pas été enregistré !");
const QString kStarted = QStringLiteral("Début du traitement enregistré !");

// bird and wormer initialise after f, in declaration order, so both rows exist before any test
// opens the screen. The false argument gives the care the unchecked warning seen after choosing
// it.
struct Fixture
{
    BreedingFixture f;
    TestHub hub{f.session()};
    qint64 bird = f.record(QStringLiteral("FR'24-1"));
    qint64 wormer = f.care(QStringLiteral("Vermifuge d'été"), QStringLiteral("J21"), false);

    // The QPointer becomes null if the screen is destroyed while opening. A screen that closes
    // itself therefore returns null instead of a dangling pointer, and the wait is skipped for it.
    frmSoinIndividuel *open(const QString &ring = QStringLiteral("FR'24-1"))
    {
        hub.mdiArea()->show();
        hub.startTreatment(ring);
        QPointer<frmSoinIndividuel> screen = hub.find<frmSoinIndividuel>();
        if (screen && !QTest::qWaitForWindowExposed(screen))
            qWarning("the screen never showed");
        return screen;
    }
    ScriptedPrompter &prompter() { return f.env.prompter; }
    // Flattens SoinIndividuel into "care|record|date|periodicity|warn|observation" strings. With
    // no ORDER BY, row order is whatever the database returns; the tests read it only when one row
    // exists.
    QStringList rows()
    {
        QStringList out;
        QSqlQuery q = Sql::run(f.db(), QStringLiteral("SELECT refSoin, refFiche, dateAdministration, periodicite, "
                                                      "prevenir, observation FROM SoinIndividuel"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString());
        return out;
    }
};

void typeAndLeave(QWidget *screen, const QString &name, const QString &text)
{
    auto *box = child<QLineEdit>(screen, name);
    type(box, text);
    QTest::keyClick(box, Qt::Key_Return); // finishing the entry, as leaving the box does
}

// Returns false rather than using QVERIFY, so a missing care fails the calling test through its
// own QVERIFY. No year is typed, and the tests expect dates in 2024.
bool fillStart(QWidget *screen, const QString &day, const QString &month)
{
    if (!choose(child<QComboBox>(screen, QStringLiteral("cmbChoixSoin")), QStringLiteral("Vermifuge d'été")))
        return false;
    typeAndLeave(screen, QStringLiteral("txtJouradministration"), day);
    typeAndLeave(screen, QStringLiteral("txtMoisadministration"), month);
    return true;
}
} // namespace

class tst_frmSoinIndividuel : public QObject
{
    Q_OBJECT

private slots:
    // A caller's ring number, the catalogue's defaults, the next recall, the start, and the
    // same start refused as a duplicate.
    void startsOnceWithTheCatalogueDefaults()
    {
        Fixture x;
        // A variety is set so the variety label has a known value; the birth year label shows 2024
        // for the seeded record.
        Sql::run(x.f.db(), QStringLiteral("UPDATE Identites SET variete = 'Bleu' WHERE refFiche = ?"), {x.bird});
        frmSoinIndividuel *screen = x.open();
        QVERIFY(screen);
        QCOMPARE(text(screen, QStringLiteral("lblVarieteInfo")), QStringLiteral("Bleu"));
        QCOMPARE(text(screen, QStringLiteral("lblAnneeNaissance")), QStringLiteral("2024"));

        QVERIFY(fillStart(screen, QStringLiteral("15"), QStringLiteral("3")));
        // Choosing the care copies its J21 into the number 21, the /Jours unit and the unchecked
        // warning. Next recall: 15/03/2024 plus 21 days runs past March's 31 days to 05/04/2024.
        QCOMPARE(text(screen, QStringLiteral("txtPeriodicite")), QStringLiteral("21"));
        QCOMPARE(text(screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Jours"));
        QVERIFY(!child<QCheckBox>(screen, QStringLiteral("chkPrevenirTraitement"))->isChecked());
        QCOMPARE(text(screen, QStringLiteral("lblProchainRappel")), QStringLiteral("05/04/2024"));
        // The apostrophe and double quotes must come back verbatim in the stored row.
        child<QPlainTextEdit>(screen, QStringLiteral("txtObservation"))
            ->setPlainText(QStringLiteral("Dans l'eau \"1\""));

        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().last(), kStarted);
        const QStringList stored = {
            QStringLiteral("%1|%2|2024-03-15|J21|0|Dans l'eau \"1\"").arg(x.wormer).arg(x.bird)};
        QCOMPARE(x.rows(), stored);
        QVERIFY(x.hub.announced.contains(QStringLiteral("careChanged")));

        // Clearing the prompter leaves only the duplicate refusal's two messages to compare. A
        // second save for the same bird, care and date is refused, and the stored row stays
        // single.
        x.prompter().clear();
        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().texts(),
                 (QStringList{QStringLiteral("Ce traitement pour ce sujet et à cette même date à déja été enregistré, "
                                             "Veuillez consulter son carnet de santé "),
                              kNotSaved}));
        QCOMPARE(x.rows(), stored);
    }

    void monthlyAndNoRecall()
    {
        Fixture x;
        frmSoinIndividuel *screen = x.open();
        QVERIFY(fillStart(screen, QStringLiteral("31"), QStringLiteral("1")));
        typeAndLeave(screen, QStringLiteral("txtPeriodicite"), QStringLiteral("1234"));
        QCOMPARE(text(screen, QStringLiteral("txtPeriodicite")), QStringLiteral("123")); // three characters
        typeAndLeave(screen, QStringLiteral("txtPeriodicite"), QStringLiteral("21"));
        QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Mois")));
        // Over the 120-month limit, the entry is refused with one message as soon as the box is
        // finished, with no save click.
        typeAndLeave(screen, QStringLiteral("txtPeriodicite"), QStringLiteral("121"));
        QCOMPARE(x.prompter().texts(), QStringList{"La périodicité des rappels ne peut dépasser 120 mois."});
        QCOMPARE(text(screen, QStringLiteral("txtPeriodicite")), QStringLiteral("21")); // restored
        x.prompter().clear();
        typeAndLeave(screen, QStringLiteral("txtPeriodicite"), QStringLiteral("1"));
        QCOMPARE(text(screen, QStringLiteral("lblProchainRappel")), QStringLiteral("29/03/2024"));
        // An emptied periodicity is rewritten as "0", meaning no recall, and is stored as a bare
        // "0" with no unit letter.
        typeAndLeave(screen, QStringLiteral("txtPeriodicite"), QString());
        QCOMPARE(text(screen, QStringLiteral("txtPeriodicite")), QStringLiteral("0"));
        QCOMPARE(text(screen, QStringLiteral("lblProchainRappel")), QStringLiteral(" Pas de rappel "));
        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().last(), kStarted);
        QVERIFY(x.rows().first().contains(QStringLiteral("|2024-01-31|0|")));
    }

    // Each refusal says why and stores nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<QStringList>("messages");
        // Each row lists all messages expected, in order; an unknown ring adds kNotSaved after its
        // own message.
        QTest::newRow("unknown ring") << "XX"
                                      << "15"
                                      << "3"
                                      << "" << QStringList{" Ce numero de Bague n'existe pas !", kNotSaved};
        // Day 30 and month 2 raise nothing on their own boxes; only the full date 30/2/2024 is
        // refused, at save.
        QTest::newRow("30 February") << "FR'24-1"
                                     << "30"
                                     << "2"
                                     << ""
                                     << QStringList{"La date du 30/2/2024 n'existe pas. Le traitement n'a pas été "
                                                    "enregistré !"};
        // Day 32 and month 13 are refused on leaving their box, and the save click then reports
        // the date as incomplete.
        QTest::newRow("day 32") << "FR'24-1"
                                << "32"
                                << "3"
                                << ""
                                << QStringList{"Le jour ne peut être supérieur a 31 !",
                                               " Vous devez séléctionner une date de traitement complète "};
        QTest::newRow("month 13") << "FR'24-1"
                                  << "1"
                                  << "13"
                                  << ""
                                  << QStringList{"Le Mois ne peut être supérieur a 12 !",
                                                 " Vous devez séléctionner une date de traitement complète "};
        QTest::newRow("periodicity letters")
            << "FR'24-1"
            << "15"
            << "3"
            << "2x" << QStringList{"La périodicité des rappels doit être un nombre entier (par exemple 15)."};
    }

    void refusals()
    {
        QFETCH(QString, ring);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, periodicity);
        QFETCH(QStringList, messages);
        Fixture x;
        // The screen opens with no ring, so the row's ring, including the unknown "XX", is typed
        // into it.
        frmSoinIndividuel *screen = x.open(QString());
        typeAndLeave(screen, QStringLiteral("txtNumeroBague"), ring);
        QVERIFY(fillStart(screen, day, month));
        // Rows with a periodicity test the box check alone and expect the catalogue's 21 back; the
        // other rows click save.
        if (!periodicity.isEmpty()) {
            typeAndLeave(screen, QStringLiteral("txtPeriodicite"), periodicity);
            QCOMPARE(text(screen, QStringLiteral("txtPeriodicite")), QStringLiteral("21")); // restored
        } else {
            click(screen, QStringLiteral("monMenu(0)"));
        }
        QCOMPARE(x.prompter().texts(), messages);
        QVERIFY(x.rows().isEmpty());
    }

    void careDeletedMeanwhile()
    {
        Fixture x;
        frmSoinIndividuel *screen = x.open();
        QVERIFY(fillStart(screen, QStringLiteral("15"), QStringLiteral("3")));
        // The care is removed through the session after being chosen on the screen, so only the
        // save click can find it gone.
        x.f.session().care().removeCare(x.wormer);
        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("Le soin à du être supprimé !, vous devez donc le creer"));
        QVERIFY(x.rows().isEmpty());
    }

    void emptyCatalogueOffersTheEditor()
    {
        Fixture x;
        // With the catalogue emptied, starting a treatment asks a "Bienvenue !" question. The
        // queued true answer closes this screen and opens the catalogue editor through the hub.
        // QTRY_VERIFY waits for the closing to take effect.
        x.f.session().care().removeCare(x.wormer);
        x.prompter().answers.enqueue(true);
        x.hub.mdiArea()->show();
        x.hub.startTreatment(QString());
        QTRY_VERIFY(!x.hub.find<frmSoinIndividuel>());
        QCOMPARE(x.prompter().shown.first().title, QStringLiteral("Bienvenue !"));
        QVERIFY(x.hub.calls.contains(QStringLiteral("openCareCatalogue")));
        QVERIFY(x.hub.find<frmSoinAjout>());
    }

    void nouveauTraitementEmptiesTheEntry()
    {
        Fixture x;
        frmSoinIndividuel *screen = x.open();
        QVERIFY(fillStart(screen, QStringLiteral("15"), QStringLiteral("3")));
        // monMenu(2) empties the ring, day, periodicity and both labels, yet leaves the chosen
        // care selected.
        click(screen, QStringLiteral("monMenu(2)"));
        for (const char *name :
             {"txtNumeroBague", "txtJouradministration", "txtPeriodicite", "lblProchainRappel", "lblAnneeNaissance"})
            QVERIFY2(text(screen, QLatin1String(name)).isEmpty(), name);
        QCOMPARE(text(screen, QStringLiteral("cmbChoixSoin")), QStringLiteral("Vermifuge d'été"));
    }
};

NIDAREL_TEST_MAIN(tst_frmSoinIndividuel)
#include "tst_frmSoinIndividuel.moc"
