/*
 * Tests the hit parade search screen, where criteria widgets build a query text exposed by
 * sqlRequette and matching rings fill lstBagueresultat. The Fixture adds list entries and six
 * records that differ one criterion at a time. The tests check several behaviours: text ordering
 * of results and apostrophe quoting in the query; refusal to run when a date box holds non-digits;
 * and loading a clicked result's criteria, whose action buttons pass the ring to the hub. They
 * also save a search into Requetes and load it back through a hidden menu button. Messages are
 * read from the scripted prompter.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/records/frmModifFiche.h"
#include "ui/statistics/frmHitParade.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QtTest>

using namespace ScreenDriver;

namespace {

QString head()
{
    // A search with no criterion yields exactly this text, and filtered searches append a WHERE
    // clause to it.
    return SearchCriteria().text();
}

// Birds that differ by one criterion at a time; "9" and "10" to show the text order.
struct Fixture : BreedingFixture
{
    TestHub hub{session()};

    Fixture()
    {
        // These entries let choose() pick the values in cmbVariete and cmbCaracteristique(2); both
        // values contain an apostrophe.
        NameListStore lists = session().lists();
        lists.add(NameList::varieties(), "Bleu d'Anvers");
        lists.add(NameList::varieties(), "Argenté");
        lists.add(NameList::characteristicValues(2), "Œil d'or");
        lists.add(NameList::characteristicValues(2), "Terne");
        // As text, "10" sorts before "9", which the result lists rely on.
        const qint64 nine = record("9", 2023, "Male");
        set(nine, "variete", "Bleu d'Anvers");
        set(nine, "jourNaissance", 7);
        set(nine, "moisNaissance", 5);
        setValue(nine, 2, "Œil d'or");
        const qint64 ten = record("10", 2023, "Male");
        set(ten, "variete", "Bleu d'Anvers");
        setValue(ten, 2, "Œil d'or");
        // This record carries the same characteristic value but is not alive, so the alive filter
        // drops it.
        const qint64 dead = record("M-MORT", 2023, "Male");
        set(dead, "vivant", 0);
        setValue(dead, 2, "Œil d'or");
        record("F-1", 2024, "Femelle");
        // Q-1 has the literal sex "?", while SANS has no sex, so the two must not be confused.
        record("Q-1", 2024, "?");
        record("SANS", 2024);
    }
    void set(qint64 ref, const QString &column, const QVariant &v)
    {
        // The column name is formatted into the SQL; the callers pass only fixed column names.
        Sql::run(db(), QStringLiteral("UPDATE Identites SET %1 = ? WHERE refFiche = ?").arg(column), {v, ref});
    }
    void setValue(qint64 ref, int n, const QString &v)
    {
        Sql::run(db(), QStringLiteral("UPDATE Liaisons SET Car%1 = ? WHERE refFicheLiaison = ?").arg(n), {v, ref});
    }
    ScriptedPrompter &prompter() { return env.prompter; }

    frmHitParade *open()
    {
        // The area is shown first so that isVisible checks on the screen's buttons reflect their
        // own state. The prompter is then cleared so only messages from test actions are counted.
        hub.mdiArea()->show();
        auto *screen = hub.open<frmHitParade>();
        prompter().clear();
        return screen;
    }
};

QStringList listed(QWidget *screen)
{
    QStringList rings;
    const QAbstractItemModel *model = child<QListView>(screen, "lstBagueresultat")->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rings << model->index(i, 0).data().toString();
    return rings;
}

// Selects the row with exactly this ring and clicks its centre. QVERIFY returns from this helper
// on failure, so the caller continues unless it checks.
void clickResult(QWidget *screen, const QString &ring)
{
    auto *list = child<QListView>(screen, "lstBagueresultat");
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, ring, 1, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentIndex(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
}

} // namespace

class tst_frmHitParade : public QObject
{
    Q_OBJECT

private slots:
    void searchesAsTheCriteriaSay()
    {
        Fixture f;
        frmHitParade *screen = f.open();
        QCOMPARE(text(screen, "lblTitre"), QStringLiteral("HIT PARADE"));
        QVERIFY(child<QRadioButton>(screen, "optSexe(3)")->isChecked());
        QVERIFY(child<QRadioButton>(screen, "optVivant(2)")->isChecked());
        // monMenu(1) is hidden; saveThenLoadTheSearch uses it to run a loaded search.
        QVERIFY(!child<QPushButton>(screen, "monMenu(1)")->isVisible());
        // The characteristics carry the chart's colour marks; one outside the chart stays grey.
        QCOMPARE(child<QWidget>(screen, "couleur(1)")->palette().color(QPalette::Window), chartSlotColour(1));
        QCOMPARE(child<QWidget>(screen, "couleur(13)")->palette().color(QPalette::Window), QColor(128, 128, 128));

        // No criterion: every record, sorted as text.
        click(screen, "monMenu(0)");
        QCOMPARE(listed(screen), (QStringList{"10", "9", "F-1", "M-MORT", "Q-1", "SANS"}));
        QCOMPARE(text(screen, "lblNbTrouveResult"), QStringLiteral("6"));
        // With nothing filled, the query equals head() with no WHERE.
        QCOMPARE(screen->sqlRequette(), head());

        // The best males alive with a value: variety with an apostrophe, sex, alive, value.
        QVERIFY(choose(child<QComboBox>(screen, "cmbVariete"), "Bleu d'Anvers"));
        child<QRadioButton>(screen, "optSexe(0)")->click();
        child<QRadioButton>(screen, "optVivant(0)")->click();
        QVERIFY(choose(child<QComboBox>(screen, "cmbCaracteristique(2)"), "Œil d'or"));
        click(screen, "monMenu(0)");
        QCOMPARE(listed(screen), (QStringList{"10", "9"}));
        // Each apostrophe is doubled ('Bleu d''Anvers'), and the clauses are joined with AND. The
        // alive filter compares vivant with true.
        QCOMPARE(screen->sqlRequette(), head() + " WHERE ((Identites.variete)= 'Bleu d''Anvers')  AND   "
                                                 "((Identites.sexe)= 'Male' )  AND   ((Identites.vivant)=  true  )  "
                                                 "AND   ((Liaisons.Car2)= 'Œil d''or') ");

        // Sex "?" is the text "?", not a record without sex.
        click(screen, "monMenu(4)");
        child<QRadioButton>(screen, "optSexe(2)")->click();
        click(screen, "monMenu(0)");
        QCOMPARE(listed(screen), QStringList{"Q-1"});

        // Nothing found.
        click(screen, "monMenu(4)");
        // The reset also empties the result list.
        QVERIFY(listed(screen).isEmpty());
        // No record has birth day 31, so the search shows the "no record" message and a count of
        // 0.
        type(screen, "txtJourNaissance", "31");
        click(screen, "monMenu(0)");
        QCOMPARE(f.prompter().texts(), QStringList{"Aucune fiche ne possède ces caractéristiques"});
        QCOMPARE(text(screen, "lblNbTrouveResult"), QStringLiteral("0"));
    }

    void lettersInTheDateRunNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        // Each row names a date box and the message its non-numeric input must produce.
        QTest::newRow("day") << "txtJourNaissance"
                             << "Le jour de naissance doit être un nombre entier !";
        QTest::newRow("month") << "txtMoisNaissance"
                               << "Le mois de naissance doit être un nombre entier !";
        QTest::newRow("year") << "cmbAnneeNaissance"
                              << "L'année de naissance doit être un nombre entier !";
    }

    void lettersInTheDateRunNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        Fixture f;
        frmHitParade *screen = f.open();
        click(screen, "monMenu(0)");
        const QString before = screen->sqlRequette();
        if (box == "cmbAnneeNaissance")
            child<QComboBox>(screen, box)->setEditText("2O23");
        else
            type(screen, box, "1' OR '1");
        click(screen, "monMenu(0)");
        QCOMPARE(f.prompter().texts(), QStringList{message});
        // The six earlier results remain and the query text is unchanged, which shows the rejected
        // search did not run.
        QCOMPARE(listed(screen).size(), 6);
        QCOMPARE(screen->sqlRequette(), before);
    }

    void clickedResultShowsItsRecord()
    {
        Fixture f;
        frmHitParade *screen = f.open();
        QVERIFY(choose(child<QComboBox>(screen, "cmbCaracteristique(2)"), "Œil d'or"));
        click(screen, "monMenu(0)");
        QCOMPARE(listed(screen), (QStringList{"10", "9", "M-MORT"}));
        // The result actions stay disabled until a result is clicked.
        QVERIFY(!child<QPushButton>(screen, "lblChoixResultat(0)")->isEnabled());

        clickResult(screen, "9");
        QVERIFY(child<QPushButton>(screen, "lblChoixResultat(2)")->isEnabled());
        // Clicking a result copies that record's values into every criterion widget and clears the
        // count label.
        QCOMPARE(text(screen, "cmbVariete"), QStringLiteral("Bleu d'Anvers"));
        QCOMPARE(text(screen, "txtJourNaissance"), QStringLiteral("7"));
        QCOMPARE(text(screen, "txtMoisNaissance"), QStringLiteral("5"));
        QCOMPARE(text(screen, "cmbAnneeNaissance"), QStringLiteral("2023"));
        QCOMPARE(text(screen, "cmbCaracteristique(2)"), QStringLiteral("Œil d'or"));
        QVERIFY(child<QRadioButton>(screen, "optSexe(0)")->isChecked());
        QVERIFY(child<QRadioButton>(screen, "optVivant(0)")->isChecked());
        QVERIFY(child<QRadioButton>(screen, "optVendu(1)")->isChecked());
        QCOMPARE(text(screen, "lblNbTrouveResult"), QString());

        // The result actions hand the ring number on.
        for (int i = 0; i < 4; ++i)
            click(screen, QStringLiteral("lblChoixResultat(%1)").arg(i));
        // The four actions are clicked in index order, and each forwards ring 9 to its hub call.
        QCOMPARE(f.hub.calls,
                 (QStringList{"openAncestry 9", "openDescendants 9", "openShowResults 9", "openHealthRecord 9"}));

        // Searching again finds the records equal to the clicked one on every filled criterion.
        click(screen, "monMenu(0)");
        // Ring 10 has no birth day or month, so searching with 9's criteria finds only 9. The
        // actions are disabled again afterwards.
        QCOMPARE(listed(screen), QStringList{"9"});
        QVERIFY(!child<QPushButton>(screen, "lblChoixResultat(0)")->isEnabled());

        // "NOUVELLE RECHERCHE" resets the criteria, keeps the last search.
        const QString last = screen->sqlRequette();
        click(screen, "monMenu(4)");
        QCOMPARE(text(screen, "cmbVariete"), QString());
        QVERIFY(child<QRadioButton>(screen, "optSexe(3)")->isChecked());
        QVERIFY(child<QRadioButton>(screen, "optVivant(2)")->isChecked());
        // The reset clears the widgets but keeps the last query text.
        QCOMPARE(screen->sqlRequette(), last);
    }

    void saveThenLoadTheSearch()
    {
        Fixture f;
        frmHitParade *screen = f.open();
        // Nothing to save before a search.
        click(screen, "monMenu(2)");
        // Saving before any search shows a warning and writes no row to Requetes.
        QCOMPARE(f.prompter().texts(), QStringList{" Vous devez lancer une recherche avant de l'enregistrer ! "});
        QCOMPARE(f.count("Requetes"), 0);

        f.prompter().clear();
        child<QRadioButton>(screen, "optSexe(0)")->click();
        child<QRadioButton>(screen, "optVivant(0)")->click();
        click(screen, "monMenu(0)");
        const QString searched = screen->sqlRequette();
        // The callback handles the dialog that the save click below opens.
        whenModal([&](QWidget *dialog) {
            // Validating with an empty name shows the first message and keeps the dialog open.
            click(dialog, "cmdValider"); // no name yet
            auto *name = child<QLineEdit>(dialog, "txtNomRequete");
            type(name, QString(40, 'x'));
            // The name box accepts at most 30 characters.
            QCOMPARE(name->text().size(), 30);
            name->setText("Mâles vivants d'élite");
            child<QPlainTextEdit>(dialog, "txtCommentaire")->setPlainText("Pour l'expo");
            click(dialog, "cmdValider");
        });
        click(screen, "monMenu(2)");
        QCOMPARE(f.prompter().texts(), (QStringList{"Vous devez donner un nom à cette recherche !", "Enregistrée !"}));
        QCOMPARE(f.value("SELECT nomRequete FROM Requetes").toString(), QStringLiteral("Mâles vivants d'élite"));
        QCOMPARE(f.value("SELECT commentaire FROM Requetes").toString(), QStringLiteral("Pour l'expo"));
        // The stored source is exactly the query text of the last search.
        QCOMPARE(f.value("SELECT sourceRequete FROM Requetes").toString(), searched);

        // Loaded back through the hidden button: the list is emptied and the search run.
        click(screen, "monMenu(4)");
        child<QRadioButton>(screen, "optSexe(1)")->click();
        click(screen, "monMenu(0)");
        // A different search fills the list first, to show that loading replaces it.
        QCOMPARE(listed(screen), QStringList{"F-1"});
        whenModal([&](QWidget *dialog) {
            child<QListWidget>(dialog, "lstListeRecherches")->setCurrentRow(0);
            QCOMPARE(child<QPlainTextEdit>(dialog, "txtCommentaire")->toPlainText(), QStringLiteral("Pour l'expo"));
            click(dialog, "cmdCharger");
        });
        // Loading through the hidden button runs the saved search: alive males only, so M-MORT is
        // left out.
        child<QPushButton>(screen, "monMenu(1)")->click();
        QCOMPARE(listed(screen), (QStringList{"10", "9"}));
        QCOMPARE(screen->sqlRequette(), searched);
    }
};

NIDAREL_TEST_MAIN(tst_frmHitParade)
#include "tst_frmHitParade.moc"
