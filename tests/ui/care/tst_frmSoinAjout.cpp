/*
 * Drives the care catalogue screen frmSoinAjout through its named widgets, then checks both what
 * it says and what the Soins table holds after each button. Each test builds a Fixture: its
 * BreedingFixture supplies the database, session and scripted prompter, and its TestHub opens the
 * screen inside an MDI area. Messages are read back from the prompter. An answer must be queued in
 * the prompter's answers before any click that asks a question, such as a deletion. In these tests
 * monMenu(1) saves and monMenu(3) deletes.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/frmSoinAjout.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <QtTest>

using namespace ScreenDriver;

namespace {
// Members initialise in declaration order, so f and its session exist before hub is built from
// them; moving hub above f would hand it a session not yet constructed.
struct Fixture
{
    BreedingFixture f;
    TestHub hub{f.session()};

    // Shows the MDI area first so the opened screen can become exposed. A screen that never shows
    // only logs a warning, leaving the test's own checks to fail. The final event pass lets work
    // queued during opening run before the test reads the screen or the prompter.
    frmSoinAjout *open()
    {
        hub.mdiArea()->show();
        hub.openCareCatalogue();
        frmSoinAjout *screen = hub.find<frmSoinAjout>();
        if (!QTest::qWaitForWindowExposed(screen))
            qWarning("the screen never showed");
        QCoreApplication::processEvents();
        return screen;
    }
    ScriptedPrompter &prompter() { return f.env.prompter; }
    // Flattens Soins into "name|periodicity|warn|details" strings in refSoin order, so a whole
    // table compares in one QCOMPARE. toString turns a NULL column into an empty field, as in
    // "Bain|0|1|".
    QStringList rows()
    {
        QStringList out;
        QSqlQuery q = Sql::run(f.db(), QStringLiteral("SELECT nomSoin, nbjourRappel, prevenirTraitement, "
                                                      "detailAdministration FROM Soins ORDER BY refSoin"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out;
    }
};

QStringList listed(const QWidget *screen)
{
    auto *list = child<QListWidget>(screen, QStringLiteral("lstListeSoins"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Clicks the centre of the item's rectangle in the viewport, so the screen reacts as to a real
// click. If no item matches exactly, QVERIFY records the failure but returns only from this
// helper, not from the test.
void pick(const QWidget *screen, const QString &name)
{
    auto *list = child<QListWidget>(screen, QStringLiteral("lstListeSoins"));
    QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(item);
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}
} // namespace

class tst_frmSoinAjout : public QObject
{
    Q_OBJECT

private slots:
    // Add, find by a click, change under the same name, delete: a name with an apostrophe all along.
    void catalogueRoundTrip()
    {
        Fixture x;
        frmSoinAjout *screen = x.open();
        // With an empty catalogue, opening shows exactly this one instruction.
        QCOMPARE(
            x.prompter().texts(),
            QStringList{QStringLiteral("Saissez les informations du soin, puis cliquez sur le boutton enregistrer ")});
        const QString name = QStringLiteral("Vaccin d'hiver");
        type(screen, QStringLiteral("txtNomSoin"), name);
        // "2134" keeps its first three digits, "213", before "21" replaces it.
        type(screen, QStringLiteral("txtJourRappel"), QStringLiteral("2134"));
        QCOMPARE(text(screen, QStringLiteral("txtJourRappel")), QStringLiteral("213")); // three characters
        type(screen, QStringLiteral("txtJourRappel"), QStringLiteral("21"));
        child<QPlainTextEdit>(screen, QStringLiteral("txtObservations"))->setPlainText(QStringLiteral("Une goutte"));
        click(screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("Nouveau soin enregistré ! "));
        // Saved as "J21": the default /Jours unit becomes a J before the number. Warn is 1 without
        // the checkbox being touched, and the observation lands in detailAdministration.
        QCOMPARE(x.rows(), QStringList{name + QStringLiteral("|J21|1|Une goutte")});
        QCOMPARE(listed(screen), QStringList{name});
        QVERIFY(text(screen, QStringLiteral("txtNomSoin")).isEmpty());

        // Picking reads "J21" back as the number 21 and the /Jours unit.
        pick(screen, name);
        QCOMPARE(text(screen, QStringLiteral("txtNomSoin")), name);
        QCOMPARE(text(screen, QStringLiteral("txtJourRappel")), QStringLiteral("21"));
        QCOMPARE(text(screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Jours"));
        // Same name, new values: /Mois with 2 gives "M2", and the checkbox click turns warn to 0.
        // The save updates the one row instead of adding a second.
        QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Mois")));
        type(screen, QStringLiteral("txtJourRappel"), QStringLiteral("2"));
        click(screen, QStringLiteral("chkPrevenirTraitement"));
        click(screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(x.prompter().last(), QStringLiteral(" Modifications enregistrées !"));
        QCOMPARE(x.rows(), QStringList{name + QStringLiteral("|M2|0|Une goutte")});

        // The delete click asks for confirmation, so a true answer is queued first; the question
        // quotes the name, apostrophe included.
        x.prompter().answers.enqueue(true);
        click(screen, QStringLiteral("monMenu(3)"));
        QCOMPARE(x.prompter().shown.last().text,
                 QStringLiteral("Êtes vous certain de vouloir supprimer le soin ") + name + QStringLiteral(" ?"));
        QCOMPARE(x.prompter().shown.last().title, QStringLiteral(" Attention !"));
        QVERIFY(x.rows().isEmpty());
        QVERIFY(listed(screen).isEmpty());
    }

    void withdrawalPeriodKeptShownAndChecked()
    {
        Fixture x;
        frmSoinAjout *screen = x.open();
        auto *delay = child<QLineEdit>(screen, QStringLiteral("txtDelaiAttente"));
        QCOMPARE(delay->accessibleName(), QStringLiteral("Délai d'attente (jours) :"));
        type(screen, QStringLiteral("txtNomSoin"), QStringLiteral("Antibiotique"));
        // "2.5" is not a whole number of days, so the save is refused and nothing is stored.
        type(delay, QStringLiteral("2.5"));
        click(screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la "
                                                     "case vide s'il n'y en a pas). Rien n'a été enregistré."));
        QVERIFY(x.rows().isEmpty());

        type(delay, QStringLiteral("28"));
        click(screen, QStringLiteral("monMenu(1)"));
        // The period is stored as a number, and the box empties after saving until the care is
        // picked again.
        QCOMPARE(x.f.value("SELECT delaiAttente FROM Soins WHERE nomSoin = 'Antibiotique'").toInt(), 28);
        QVERIFY(delay->text().isEmpty());
        pick(screen, QStringLiteral("Antibiotique"));
        QCOMPARE(delay->text(), QStringLiteral("28"));

        // Emptied: the care has no period any more.
        type(delay, QString());
        click(screen, QStringLiteral("monMenu(1)"));
        QVERIFY(x.f.value("SELECT delaiAttente FROM Soins WHERE nomSoin = 'Antibiotique'").isNull());
    }

    void emptyPeriodicityMeansNoRecall()
    {
        Fixture x;
        // Cure is seeded with "M1" so that picking it sets the unit to /Mois before Bain is
        // picked.
        x.f.care(QStringLiteral("Cure"), QStringLiteral("M1"));
        frmSoinAjout *screen = x.open();
        type(screen, QStringLiteral("txtNomSoin"), QStringLiteral("Bain"));
        click(screen, QStringLiteral("monMenu(1)"));
        // Bain, saved with an empty periodicity, stores a bare "0" with no unit letter, warn 1 and
        // no details.
        QCOMPARE(x.rows().last(), QStringLiteral("Bain|0|1|"));
        pick(screen, QStringLiteral("Cure"));
        pick(screen, QStringLiteral("Bain"));
        // "0" has no number to show; the unit stays as the previous entry left it.
        QVERIFY(text(screen, QStringLiteral("txtJourRappel")).isEmpty());
        QCOMPARE(text(screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Mois"));
    }

    // Each row names the button clicked (1 to save, 3 to delete) and the single message expected.
    // A name made only of blanks is refused like an empty one, and 121 is one over the 120-month
    // limit.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("save without name") << ""
                                           << "3"
                                           << "/Jours" << 1 << "Vous devez saisir au moins le nom du soin ";
        QTest::newRow("blanks only") << "   "
                                     << "3"
                                     << "/Jours" << 1 << "Vous devez saisir au moins le nom du soin ";
        QTest::newRow("letters") << "Bain"
                                 << "3j"
                                 << "/Jours" << 1
                                 << "La périodicité des rappels doit être un nombre entier (par exemple 15). Rien "
                                    "n'a été enregistré.";
        QTest::newRow("too many months") << "Bain"
                                         << "121"
                                         << "/Mois" << 1
                                         << "La périodicité des rappels ne peut dépasser 120 mois. Rien n'a été "
                                            "enregistré.";
        QTest::newRow("delete without name") << ""
                                             << ""
                                             << "/Jours" << 3
                                             << " Vous avez oublié de séléctionner le soin a Supprimer !";
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, periodicity);
        QFETCH(QString, unit);
        QFETCH(int, button);
        QFETCH(QString, message);
        Fixture x;
        // Cure keeps the catalogue non-empty, so no opening instruction is expected. Before then
        // holds one row that each refusal must leave unchanged.
        x.f.care(QStringLiteral("Cure"));
        frmSoinAjout *screen = x.open();
        const QStringList before = x.rows();
        type(screen, QStringLiteral("txtNomSoin"), name);
        QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("cmbTypeRappel")), unit));
        type(screen, QStringLiteral("txtJourRappel"), periodicity);
        click(screen, QStringLiteral("monMenu(%1)").arg(button));
        QCOMPARE(x.prompter().texts(), QStringList{message});
        QCOMPARE(x.rows(), before);
    }

    void deletingAnUnknownNameSaysSo()
    {
        Fixture x;
        x.f.care(QStringLiteral("Cure"));
        frmSoinAjout *screen = x.open();
        // "cure" differs from the stored "Cure" only by case, and the test expects it to be
        // treated as unknown, leaving the one row in place.
        type(screen, QStringLiteral("txtNomSoin"), QStringLiteral("cure"));
        x.prompter().answers.enqueue(true);
        click(screen, QStringLiteral("monMenu(3)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("Ce soin n'existe pas dans la liste"));
        QCOMPARE(x.f.count(QStringLiteral("Soins")), 1);
    }

    // A deleted care's treatments stay stored; only the catalogue entry goes.
    void deletingACareKeepsItsTreatments()
    {
        Fixture x;
        const qint64 care = x.f.care(QStringLiteral("Cure"));
        x.f.treatment(care, x.f.record(QStringLiteral("A")), QDate(2024, 3, 1));
        frmSoinAjout *screen = x.open();
        pick(screen, QStringLiteral("Cure"));
        x.prompter().answers.enqueue(true);
        click(screen, QStringLiteral("monMenu(3)"));
        QCOMPARE(x.f.count(QStringLiteral("Soins")), 0);
        QCOMPARE(x.f.count(QStringLiteral("SoinIndividuel")), 1);
        // Though the treatment row remains, runningIndividual lists nothing once its care is gone.
        QVERIFY(x.f.session().care().runningIndividual().isEmpty());
    }
};

NIDAREL_TEST_MAIN(tst_frmSoinAjout)
#include "tst_frmSoinAjout.moc"
