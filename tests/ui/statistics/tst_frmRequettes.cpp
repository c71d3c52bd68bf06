/*
 * Drives the saved-search dialog frmRequettes against a three-record breeding database and checks
 * what it loads, refuses and deletes, and how a loaded search steers the record screen and the hit
 * parade. Each test builds a Fixture and queues a callback with whenModal that acts on the dialog
 * once it is shown. Only then does it run exec() or the menu action that opens the dialog, so the
 * callback is in place before the dialog appears. Messages are gathered by the ScriptedPrompter
 * and compared afterwards. Results are read from the dialog's criteresCharges and nomCharge
 * members or from table row counts.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/records/frmModifFiche.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmRequettes.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// Three records: males M-1 of 2023 and M-2 of 2022, and female F-1 of 2023. The browsing test
// expects M-1 to be the first male found and M-2 the only record of 2022.
struct Fixture : BreedingFixture
{
    TestHub hub{session()};

    Fixture()
    {
        hub.openRealSavedSearches = true;
        record("M-1", 2023, "Male");
        record("M-2", 2022, "Male");
        record("F-1", 2023, "Femelle");
    }
    ScriptedPrompter &prompter() { return env.prompter; }
    // Stores a search straight through the session's store, without the dialog, and returns the
    // store's id. This is how tests plant texts that the dialog must later refuse.
    qint64 save(const QString &name, const QString &text, const QString &comment = {})
    {
        return session().savedSearches().add(name, comment, text);
    }
    // Text of a criteria whose only field is sex Male. The altered texts of alteredTextsAreRefused
    // are built by changing it.
    static QString males()
    {
        SearchCriteria c;
        c.sexe = "Male";
        return c.text();
    }
};

// Makes a row current from code. The tests expect this to choose the search and show its comment,
// unlike the focus change in theListTakingTheFocusChoosesNothing.
void select(QWidget *dialog, int row)
{
    child<QListWidget>(dialog, "lstListeRecherches")->setCurrentRow(row);
}

} // namespace

class tst_frmRequettes : public QObject
{
    Q_OBJECT

private slots:
    // Expects exactly two messages, in this order: the notice that no search was ever saved, then
    // the warning from Charger with nothing chosen. Quitter closes without loading anything.
    void noSavedSearch()
    {
        Fixture f;
        frmRequettes dialog(f.session());
        whenModal([&](QWidget *shown) {
            QCOMPARE(child<QListWidget>(shown, "lstListeRecherches")->count(), 0);
            click(shown, "cmdCharger");
            click(shown, "cmdQuitter");
        });
        dialog.exec();
        QCOMPARE(f.prompter().texts(), (QStringList{" Vous n'avez pas encore enregistré de recherche !",
                                                    "Vous devez séléctionner une recherche !"}));
        QVERIFY(!dialog.criteresCharges);
    }

    // Two saves under one name: the test expects row 1 to hold the first one (comment premier) and
    // row 0 the second. The announcement list is cleared after the saves so the last check only
    // sees what the dialog announces.
    void sameNameLoadsTheFirstAndDeletionForgetsTheSelection()
    {
        Fixture f;
        f.save("Mâles d'or", Fixture::males(), "premier");
        f.save("Mâles d'or", SearchCriteria().text(), "second");
        f.hub.announced.clear();
        frmRequettes dialog(f.session());
        whenModal([&](QWidget *shown) {
            select(shown, 1);
            QCOMPARE(child<QPlainTextEdit>(shown, "txtCommentaire")->toPlainText(), QStringLiteral("premier"));
            // Deleting row 1 leaves one list entry and one Requetes row. It clears the choice, so
            // the next Charger warns instead of loading the deleted search.
            click(shown, "cmdSuppr");
            QCOMPARE(child<QListWidget>(shown, "lstListeRecherches")->count(), 1);
            // The deleted search cannot be loaded any more.
            click(shown, "cmdCharger");
            select(shown, 0);
            QCOMPARE(child<QPlainTextEdit>(shown, "txtCommentaire")->toPlainText(), QStringLiteral("second"));
            click(shown, "cmdCharger");
        });
        dialog.exec();
        QCOMPARE(f.prompter().texts(), QStringList{"Vous devez séléctionner une recherche !"});
        // A default SearchCriteria, not the Male one of the deleted first save, proves the
        // surviving second search was loaded.
        QCOMPARE(dialog.criteresCharges, std::optional<SearchCriteria>(SearchCriteria()));
        QCOMPARE(f.count("Requetes"), 1);
        // One deletion gives exactly one searchesChanged announcement.
        QCOMPARE(f.hub.announced, QStringList{"searchesChanged"});
    }

    // Tabbing in makes row 0 current without choosing it. Charger then warns, Suppr deletes
    // nothing and gives no message, and the comment stays empty. QTRY_COMPARE polls because the
    // focus change can take effect through the event loop. Key_Down then chooses row 1, whose
    // comment is second and name Toutes.
    void theListTakingTheFocusChoosesNothing()
    {
        Fixture f;
        f.save("Les mâles", Fixture::males(), "premier");
        f.save("Toutes", SearchCriteria().text(), "second");
        frmRequettes dialog(f.session());
        whenModal([&](QWidget *shown) {
            // Tabbing into the list gives it a current row, not a chosen search.
            auto *list = child<QListWidget>(shown, "lstListeRecherches");
            list->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(list->currentRow(), 0);
            click(shown, "cmdCharger");
            click(shown, "cmdSuppr");
            QCOMPARE(list->count(), 2);
            QCOMPARE(child<QPlainTextEdit>(shown, "txtCommentaire")->toPlainText(), QString());
            // The arrow keys choose.
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(child<QPlainTextEdit>(shown, "txtCommentaire")->toPlainText(), QStringLiteral("second"));
            click(shown, "cmdCharger");
        });
        dialog.exec();
        // Only the Charger click before Key_Down gives a message; the Suppr click gives none.
        QCOMPARE(f.prompter().texts(), QStringList{"Vous devez séléctionner une recherche !"});
        QCOMPARE(dialog.nomCharge, QStringLiteral("Toutes"));
        QCOMPARE(f.count("Requetes"), 2);
    }

    // Four stored texts that differ from males(): an added condition, an added statement, the text
    // cut to its first 200 characters, and nothing at all.
    void alteredTextsAreRefused_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = Fixture::males();
        QTest::newRow("OR 1=1") << good + " OR 1=1";
        QTest::newRow("extra statement") << good + "; DELETE FROM Identites";
        QTest::newRow("truncated") << good.left(200);
        QTest::newRow("empty") << QString();
    }

    // Each altered text must bring the incompatibility message with the search name quoted as
    // stored, apostrophes included. The dialog must stay visible after Charger, and
    // criteresCharges stays empty. Identites must still hold the three fixture rows, so the DELETE
    // variant removed nothing.
    void alteredTextsAreRefused()
    {
        QFETCH(QString, stored);
        Fixture f;
        f.save("Mes 'meilleurs'", stored);
        frmRequettes dialog(f.session());
        whenModal([&](QWidget *shown) {
            select(shown, 0);
            click(shown, "cmdCharger");
            QVERIFY(shown->isVisible());
            click(shown, "cmdQuitter");
        });
        dialog.exec();
        QCOMPARE(f.prompter().texts(),
                 QStringList{"Cette recherche n'est pas compatible : la recherche \"Mes 'meilleurs'\" a été modifiée "
                             "ou endommagée, elle ne peut pas être lancée."});
        QVERIFY(!dialog.criteresCharges);
        QCOMPARE(f.count("Identites"), 3);
    }

    // Menu entry 7 of the record screen opens the dialog and browses what the chosen search finds.
    // The year combo then shows En consultation de recherche. The prompter is cleared after the
    // screen opens so that the later checks only count messages caused by the searches.
    void recordScreenBrowsesTheSearch()
    {
        Fixture f;
        f.save("Les mâles", Fixture::males());
        f.save("Aucun", [] {
            SearchCriteria c;
            c.sexe = "?";
            return c.text();
        }());
        // The area is shown before the screen opens, because the test switches active sub-windows
        // and waits for activation.
        f.hub.mdiArea()->show();
        auto *screen = f.hub.open<frmModifFiche>();
        f.prompter().clear();
        whenModal([&](QWidget *shown) {
            select(shown, 0);
            click(shown, "cmdCharger");
        });
        // Runs the dialog callback queued just above; the males search lands on M-1, and entry 11
        // then moves to the last of the two males.
        click(screen, "monMenu(7)");
        QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("En consultation de recherche"));
        QCOMPARE(text(screen, "txtNumeroBague"), QStringLiteral("M-1"));
        QTRY_COMPARE(f.hub.mdiArea()->activeSubWindow()->widget(), screen);
        QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("En consultation de recherche"));
        click(screen, "monMenu(11)"); // the last record found

        // The search stays whatever window the breeder visits meanwhile.
        auto *mine = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        // A second sub-window to switch to and back from. Each return must keep search mode and
        // position 2 of 2, and must not prompt.
        QMdiSubWindow *other = f.hub.addChild(new QWidget);
        const auto visitAndComeBack = [&] {
            f.hub.mdiArea()->setActiveSubWindow(other);
            f.hub.mdiArea()->setActiveSubWindow(mine);
            QTRY_COMPARE(f.hub.mdiArea()->activeSubWindow(), mine);
        };
        for (int visit = 0; visit < 2; ++visit) {
            visitAndComeBack();
            QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("En consultation de recherche"));
            QCOMPARE(text(screen, "lblPosition"), QStringLiteral("Enregistrement N°2 Sur 2"));
        }
        QVERIFY(f.prompter().shown.isEmpty());

        // A search that finds nothing: no question about a year when coming back.
        whenModal([&](QWidget *shown) {
            select(shown, 1);
            click(shown, "cmdCharger");
        });
        // Sex ? matches no fixture record, so one warning is expected. Returns to the screen keep
        // search mode and add no message, leaving the prompter at exactly one.
        click(screen, "monMenu(7)");
        QCOMPARE(f.prompter().texts(),
                 QStringList{"Aucune fiche de votre élevage ne correspond à ce critère de recherche !"});
        for (int visit = 0; visit < 2; ++visit) {
            visitAndComeBack();
            QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("En consultation de recherche"));
        }
        QCOMPARE(f.prompter().shown.size(), 1);

        // "QUITTER LA RECHERCHE" goes back to the year, whose emptiness is asked about again.
        click(screen, "monMenu(8)");
        // The screen goes back to 2024, a year with no fixture record, since the records are of
        // 2022 and 2023. Coming back to it therefore asks whether to create one, and the queued
        // false answers no.
        QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("2024"));
        f.prompter().answers.enqueue(false);
        visitAndComeBack();
        QCOMPARE(f.prompter().last(), QStringLiteral("Vous n'avez pas de fiche enregistrée pour l'année 2024 dans "
                                                     "l'élevage de cette race ,Voulez vous en enregistrer une "
                                                     "maintenant ? "));
        // A year chosen leaves a search too.
        whenModal([&](QWidget *shown) {
            select(shown, 0);
            click(shown, "cmdCharger");
        });
        click(screen, "monMenu(7)");
        // Choosing 2022 while browsing the males leaves the search and shows M-2, the only record
        // of that year. The chosen year must then survive a round trip.
        QVERIFY(choose(child<QComboBox>(screen, "CmbAnneeEnCour"), "2022"));
        QCOMPARE(text(screen, "txtNumeroBague"), QStringLiteral("M-2"));
        visitAndComeBack();
        QCOMPARE(text(screen, "CmbAnneeEnCour"), QStringLiteral("2022"));
    }

    // The hit parade button makes loadSavedSearch return a value that tests false, and leaves a
    // frmHitParade open in the hub.
    void newSearchOpensTheHitParade()
    {
        Fixture f;
        f.save("Les mâles", Fixture::males());
        whenModal([&](QWidget *shown) { click(shown, "cmdHitParade"); });
        QVERIFY(!f.hub.loadSavedSearch());
        QVERIFY(f.hub.find<frmHitParade>());
    }
};

NIDAREL_TEST_MAIN(tst_frmRequettes)
#include "tst_frmRequettes.moc"
