/*
 * Tests the show-result entry screen and the results screen of a ring against a breeding holding
 * one bird and filled name lists. Each test builds its own Fixture, so no state passes between
 * tests. The fixture's fill puts a complete, valid result on the entry screen, and most tests then
 * change one field before clicking save. The tests check saving, refusals, the prize's cup and
 * points, closing behaviour and the list editor. The rest cover listing, editing, exporting and
 * deleting results and the prompter's messages. checkAccessible runs on both screens before they
 * are driven.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/CsvReader.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/records/frmModifFiche.h"
#include "ui/shows/frmOptResultatExpo.h"
#include "ui/shows/frmResultatExpo.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// A breeding with two prizes of the same name, one "1er Prix", and shows to choose.
struct Fixture : BreedingFixture
{
    // Members initialise in declaration order, so the hub exists before the bird is recorded; the
    // bird's birth year 2023 is what lblAnneeNaissance later shows.
    TestHub hub{session()};
    qint64 bird = record("FR'1", 2023, "Male");

    Fixture()
    {
        NameListStore lists = session().lists();
        // The number is the points the prize carries: choosing "1er Prix" puts 10 in the points
        // box and "Mention" puts 1.
        lists.add(NameList::prizes(), "1er Prix", 10);
        // Two prizes share this name with different points, 6 and 4, so choosing it cannot pick
        // one value and the points box is emptied.
        lists.add(NameList::prizes(), "Prix d'honneur", 6);
        lists.add(NameList::prizes(), "Prix d'honneur", 4);
        lists.add(NameList::prizes(), "Mention", 1);
        // The show and the championship that fill chooses; choose fails if an entry is not in its
        // combo.
        lists.add(NameList::exhibitions(), "Rouen d'hiver");
        lists.add(NameList::championships(), "Régional");
    }
    // The prompter records each message shown and serves queued yes/no answers and file paths in
    // order.
    ScriptedPrompter &prompter() { return env.prompter; }

    // A filled entry screen, ready to save.
    void fill(QWidget *screen, const QString &prize = "1er Prix")
    {
        // A failed QVERIFY here ends only fill, not the calling test, which goes on and usually
        // fails on a later check.
        type(screen, "txtNumeroBague", "FR'1");
        QVERIFY(choose(child<QComboBox>(screen, "cmbPrixExpo"), prize));
        QVERIFY(choose(child<QComboBox>(screen, "cmbNomExpo"), "Rouen d'hiver"));
        QVERIFY(choose(child<QComboBox>(screen, "cmbTypeRencontre"), "Régional"));
        // The date is split into day, month and an editable year; with these values it saves as 14
        // May 2023.
        type(screen, "txtJourExpo", "14");
        type(screen, "txtMoisExpo", "5");
        child<QComboBox>(screen, "cmbAnneeExpo")->setEditText("2023");
    }
};

// Walks every descendant widget. Each button, line edit, combo, list widget or plain text edit
// needs an accessible name. A button may instead show non-empty text. The line edit inside an
// editable combo is skipped because its combo is checked instead. On failure the widget's object
// name is reported.
void checkAccessible(QWidget *screen)
{
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const bool interactive = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                                 qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w) ||
                                 qobject_cast<QPlainTextEdit *>(w);
        if (!interactive || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(w);
        QVERIFY2(!w->accessibleName().isEmpty() || (button && !button->text().isEmpty()), qPrintable(w->objectName()));
    }
}

} // namespace

class tst_frmResultatExpo : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the cup property and the points box's text expected after choosing a prize;
    // 116 is also the cup shown before any prize is chosen.
    void prizeGivesCupAndPoints_data()
    {
        QTest::addColumn<QString>("prize");
        QTest::addColumn<int>("cup");
        QTest::addColumn<QString>("points");
        QTest::newRow("first prize") << "1er Prix" << 113 << "10";
        QTest::newRow("same name twice: points emptied") << "Prix d'honneur" << 116 << "";
        QTest::newRow("letter: plain cup") << "Mention" << 116 << "1";
    }

    void prizeGivesCupAndPoints()
    {
        QFETCH(QString, prize);
        QFETCH(int, cup);
        QFETCH(QString, points);
        Fixture f;
        frmResultatExpo screen(f.session());
        checkAccessible(&screen);
        QCOMPARE(child<QLabel>(&screen, "lblBague")->text(), QStringLiteral("N° Bague"));
        QCOMPARE(child<QLabel>(&screen, "ImgTrophe")->property("cup").toInt(), 116);
        // Points are typed first so the test sees whether choosing the prize replaces them, as
        // with 10 or 1, or empties them, as with the duplicated name.
        type(&screen, "txtPointsExpo", "99");
        QVERIFY(choose(child<QComboBox>(&screen, "cmbPrixExpo"), prize));
        QCOMPARE(child<QLabel>(&screen, "ImgTrophe")->property("cup").toInt(), cup);
        QCOMPARE(text(&screen, "txtPointsExpo"), points);
    }

    void saveAddsOneResult()
    {
        Fixture f;
        frmResultatExpo screen(f.session());
        f.fill(&screen);
        // Reads the bird's information: no variety and a birth year of 2023.
        click(&screen, "lblAfficheInfo");
        QCOMPARE(text(&screen, "lblVarieteInfo"), QString());
        QCOMPARE(text(&screen, "lblAnneeNaissance"), QStringLiteral("2023"));
        // A comma decimal is accepted: "12,5" is stored as 12.5.
        type(&screen, "txtPointsExpo", "12,5");
        // Cleared so that only what the save announces is compared below.
        f.hub.announced.clear();
        click(&screen, "monMenu(1)");
        QCOMPARE(f.prompter().texts(), QStringList{"Resultat enregistré !"});
        QCOMPARE(f.count("ResultatExpositions"), 1);
        const ShowResult saved = f.session().shows().resultsOf(f.bird).first();
        QCOMPARE(saved.prix, QStringLiteral("1er Prix"));
        QCOMPARE(saved.exposition, QStringLiteral("Rouen d'hiver"));
        QCOMPARE(saved.championat, QStringLiteral("Régional"));
        QCOMPARE(saved.points, std::optional<double>(12.5));
        QCOMPARE(saved.date, QDate(2023, 5, 14));
        // No comment was typed, so the column stays NULL, not an empty string.
        QVERIFY(f.value("SELECT commentaires FROM ResultatExpositions").isNull());
        QCOMPARE(f.hub.announced, QStringList{"showsChanged"});

        // The screen keeps its content: a second result of the same bird in a row.
        click(&screen, "monMenu(1)");
        QCOMPARE(f.count("ResultatExpositions"), 2);

        // "NOUVEAU RESULTAT" keeps the show, the meeting type and the year.
        click(&screen, "monMenu(0)");
        // The ring, prize and day are cleared while the show and year remain.
        QCOMPARE(text(&screen, "txtNumeroBague"), QString());
        QCOMPARE(text(&screen, "cmbPrixExpo"), QString());
        QCOMPARE(text(&screen, "txtJourExpo"), QString());
        QCOMPARE(text(&screen, "cmbNomExpo"), QStringLiteral("Rouen d'hiver"));
        QCOMPARE(text(&screen, "cmbAnneeExpo"), QStringLiteral("2023"));
    }

    void refusedSaves_data()
    {
        // Each row changes one field of a filled form and lists every message expected in order.
        // Some refusals give a second "not saved" message. The leading and trailing spaces are
        // part of the texts.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no day") << "txtJourExpo"
                                << "" << QStringList{" Vous devez séléctionner une date d'exposition complète "};
        QTest::newRow("date 31/4") << "txtJourExpo"
                                   << "31"
                                   << QStringList{" La date d'exposition n'est pas valide, pour eviter ceci cliquez "
                                                  "sur 'calendrier' !"};
        QTest::newRow("empty ring") << "txtNumeroBague"
                                    << ""
                                    << QStringList{"Veuillez saisir un numero de Bague !",
                                                   "Le traitement n'a pas été enregistré !"};
        QTest::newRow("unknown ring") << "txtNumeroBague"
                                      << "FR-9"
                                      << QStringList{" Ce numero de Bague n'existe pas !",
                                                     "Le traitement n'a pas été enregistré !"};
        QTest::newRow("letters in points")
            << "txtPointsExpo"
            << "dix"
            << QStringList{"Les points réalisés doivent être un nombre compris entre 0 et 100000, par exemple 3 ou "
                           "2.5 !"};
    }

    void refusedSaves()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        Fixture f;
        frmResultatExpo screen(f.session());
        f.fill(&screen);
        // April has 30 days, so the month is set to 4 before day 31 is typed, giving the invalid
        // 31/4.
        if (box == "txtJourExpo" && typed == "31")
            type(&screen, "txtMoisExpo", "4");
        type(&screen, box, typed);
        click(&screen, "monMenu(1)");
        QCOMPARE(f.prompter().texts(), messages);
        // In every refused case nothing reaches the table.
        QCOMPARE(f.count("ResultatExpositions"), 0);
    }

    void resultWithoutPoints()
    {
        Fixture f;
        frmResultatExpo entry(f.session());
        f.fill(&entry);
        // An empty points box saves NULL, not 0.
        type(&entry, "txtPointsExpo", "");
        click(&entry, "monMenu(1)");
        QCOMPARE(f.prompter().texts(), QStringList{"Resultat enregistré !"});
        QCOMPARE(f.value("SELECT pointObtenu IS NULL FROM ResultatExpositions").toInt(), 1);

        // Shown without points, exported without points, saved back without points.
        frmOptResultatExpo results(f.session());
        // Loads the ring's results into the list; selecting row 0 shows the only one.
        results.setRing("FR'1");
        child<QListWidget>(&results, "LstResultatExpo")->setCurrentRow(0);
        QCOMPARE(text(&results, "txtPointsExpo"), QString());
        const QString csv = f.env.home() + "/resultats.csv";
        // The queued path answers the export's file request.
        f.prompter().files.enqueue(csv);
        results.findChild<QAction *>("LstResultatExpo_exporterCsv")->trigger();
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(file.readAll());
        // A header row and one result row; column 4 is the points, empty for this result.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][4], QStringLiteral("Points réalisés"));
        QCOMPARE(rows[1][4], QString());
        child<QPlainTextEdit>(&results, "txtCommentaire")->setPlainText("Beau sujet");
        click(&results, "monMenu(2)");
        // Saving a comment from the results screen leaves the points NULL.
        QCOMPARE(f.value("SELECT pointObtenu IS NULL FROM ResultatExpositions").toInt(), 1);
        QCOMPARE(f.value("SELECT commentaires FROM ResultatExpositions").toString(), QStringLiteral("Beau sujet"));

        // 0 points are points.
        child<QListWidget>(&results, "LstResultatExpo")->setCurrentRow(0);
        // Zero must be stored and shown as 0, not treated as empty.
        type(&results, "txtPointsExpo", "0");
        click(&results, "monMenu(2)");
        child<QListWidget>(&results, "LstResultatExpo")->setCurrentRow(0);
        QCOMPARE(text(&results, "txtPointsExpo"), QStringLiteral("0"));
        QCOMPARE(f.value("SELECT pointObtenu FROM ResultatExpositions").toString(), QStringLiteral("0"));
        // Only the first save's message appears: saves from the results screen show none.
        QCOMPARE(f.prompter().texts(), QStringList{"Resultat enregistré !"});
    }

    void missingChoices_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("message");
        QTest::newRow("prize") << "cmbPrixExpo"
                               << "vous avez oublié de séléctionner le prix obtenu !";
        QTest::newRow("show") << "cmbNomExpo"
                              << "Vous devez choisir un lieu d'exposition !";
        QTest::newRow("meeting") << "cmbTypeRencontre"
                                 << "Vous devez choisir un type de rencontre !";
    }

    void missingChoices()
    {
        QFETCH(QString, combo);
        QFETCH(QString, message);
        Fixture f;
        frmResultatExpo screen(f.session());
        f.fill(&screen);
        // Index 0 is the blank entry, so each row leaves exactly one choice missing.
        child<QComboBox>(&screen, combo)->setCurrentIndex(0); // the blank entry
        click(&screen, "monMenu(1)");
        QCOMPARE(f.prompter().texts(), QStringList{message});
        QCOMPARE(f.count("ResultatExpositions"), 0);
    }

    void crossBringsThePanelBackUnlessTheRecordScreenShows()
    {
        Fixture f;
        f.hub.mdiArea()->show();
        QPointer<QWidget> entry = f.hub.openScreen("frmResultatExpo");
        click(entry, "cmdCroix");
        // The QPointer becomes null once the screen is destroyed, which may happen after the click
        // returns, hence the polling check.
        QTRY_VERIFY(entry.isNull());
        // With no record screen open, closing by the cross restarts the panel once.
        QCOMPARE(f.hub.panelRestarts, 1);

        // Declines the record screen's offer to create a record.
        f.prompter().answers.enqueue(false); // no record of the year: none created
        QVERIFY(f.hub.open<frmModifFiche>()->isVisible());
        entry = f.hub.openScreen("frmResultatExpo");
        click(entry, "cmdCroix");
        QTRY_VERIFY(entry.isNull());
        // The record screen is visible this time, so the cross does not restart the panel and the
        // count stays 1.
        QCOMPARE(f.hub.panelRestarts, 1);
        // "QUITTER" only closes.
        entry = f.hub.openScreen("frmResultatExpo");
        click(entry, "monMenu(3)");
        QCOMPARE(f.hub.panelRestarts, 1);
    }

    void plusButtonRefillsItsList()
    {
        Fixture f;
        frmResultatExpo screen(f.session());
        // Stands in for the list editor: it adds "Caen" to the list the screen asked to edit, as a
        // user would.
        f.hub.onListEditor = [&](const QString &) { f.session().lists().add(f.hub.listEditorContexts.last().list, "Caen"); };
        click(&screen, "NewExpo");
        QCOMPARE(f.hub.listEditorTitles, QStringList{"Exposition"});
        // findText is above 0 because index 0 is the blank entry.
        QVERIFY(child<QComboBox>(&screen, "cmbNomExpo")->findText("Caen") > 0);
    }

    void resultsOfARecord()
    {
        Fixture f;
        const qint64 first = f.showResult(f.bird, "Rouen d'hiver", "1er Prix", 10, QDate(2023, 5, 14));
        // The update has no WHERE clause and runs while only the first result exists, so only that
        // result gets the championship and comment.
        Sql::run(f.db(), "UPDATE ResultatExpositions SET refChampionatDe = 'Régional', commentaires = 'Très beau'");
        // This prize is not in the fixture's prize list.
        f.showResult(f.bird, "Caen", "Prix supprimé", 2, QDate(2023, 6, 1));
        frmOptResultatExpo screen(f.session());
        checkAccessible(&screen);
        screen.setRing("FR'1");
        auto *list = child<QListWidget>(&screen, "LstResultatExpo");
        QCOMPARE(list->count(), 2);
        // Each item reads as the prize, padding spaces, then the date as dd/MM/yyyy.
        QCOMPARE(list->item(0)->text(), QStringLiteral("1er Prix     14/05/2023"));

        list->setCurrentRow(0);
        QCOMPARE(text(&screen, "cmbTypeRencontre"), QStringLiteral("Régional"));
        QCOMPARE(text(&screen, "lblDateExposition"), QStringLiteral("dimanche 14 mai 2023"));
        QCOMPARE(text(&screen, "txtPointsExpo"), QStringLiteral("10"));
        // 113 is the same cup the data rows give for "1er Prix".
        QCOMPARE(child<QLabel>(&screen, "ImgTrophe")->property("cup").toInt(), 113);
        // An emptied comment keeps the stored one.
        child<QPlainTextEdit>(&screen, "txtCommentaire")->clear();
        type(&screen, "txtPointsExpo", "8");
        click(&screen, "monMenu(2)");
        QVERIFY(f.prompter().texts().isEmpty());
        const ShowResult changed = *f.session().shows().result(first);
        QCOMPARE(changed.points, std::optional<double>(8.0));
        QCOMPARE(changed.commentaires, QStringLiteral("Très beau"));
        // After a save the points box is emptied.
        QCOMPARE(text(&screen, "txtPointsExpo"), QString());

        // A prize no longer in the list still shows.
        list->setCurrentRow(1);
        QCOMPARE(text(&screen, "cmbPrixExpo"), QStringLiteral("Prix supprimé"));

        // Delete: No keeps it, Yes removes it; the list is rebuilt either way.
        f.prompter().answers << false << true;
        click(&screen, "monMenu(1)");
        QCOMPARE(list->count(), 2);
        // Row 1 is selected again before the second delete, since the list was rebuilt after the
        // first.
        list->setCurrentRow(1);
        click(&screen, "monMenu(1)");
        QCOMPARE(list->count(), 1);
        // The confirmation is shown under the title "Attention !".
        QCOMPARE(f.prompter().shown.last().title, QStringLiteral("Attention !"));
        QCOMPARE(f.count("ResultatExpositions"), 1);
    }

    void resultsMessages()
    {
        Fixture f;
        frmOptResultatExpo screen(f.session());
        // The ring has no results, so setRing shows the first message. Modify and delete, with
        // nothing selected, each add one more message.
        screen.setRing("FR-9");
        click(&screen, "monMenu(2)");
        click(&screen, "monMenu(1)");
        QCOMPARE(f.prompter().texts(), (QStringList{"Cette fiche n'a participé à aucune éxposition ",
                                                    "Vous devez séléctionner une exposition pour la mofifier ",
                                                    "Vous devez séléctionner un résultat ! "}));
    }

    void newResultOpensTheEntryScreenOnTheRing()
    {
        Fixture f;
        f.showResult(f.bird, "Caen", "1er Prix", 2, QDate(2023, 6, 1));
        frmOptResultatExpo screen(f.session());
        screen.setRing("FR'1");
        QString ringShown;
        QString yearShown;
        // The entry screen opens modally. The callback reads the ring and birth year it opened
        // with, then closes it so the click can return.
        whenModal([&](QWidget *entry) {
            ringShown = text(entry, "txtNumeroBague");
            yearShown = text(entry, "lblAnneeNaissance");
            entry->close();
        });
        click(&screen, "monMenu(0)");
        QCOMPARE(ringShown, QStringLiteral("FR'1"));
        QCOMPARE(yearShown, QStringLiteral("2023"));
        // The results screen hides itself once the entry screen has been opened.
        QVERIFY(!screen.isVisible());
    }
};

NIDAREL_TEST_MAIN(tst_frmResultatExpo)
#include "tst_frmResultatExpo.moc"
