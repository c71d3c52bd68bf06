/*
 * Drives the frmListe name-list editor through its text fields, list and buttons, then reads the
 * tables behind it to check what was stored. Each test function gets a fresh environment with a
 * breeding open, and editor builds and shows a dialog for one NameList. Buttons are reached by
 * object name: monMenu(0) adds, monMenu(4) modifies, monMenu(1) deletes, and monMenu(3) and
 * cmdCroix close. The environment's prompter records the messages shown and answers questions from
 * a queue the test fills. The last tests open lists through OuvreListe, which runs modally, so a
 * zero-delay timer acts inside the dialog.
 */
#include "core/common/Sql.h"
#include "core/preferences/NameListStore.h"
#include "core/records/RecordStore.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/common/frmAide.h"
#include "ui/preferences/OuvreListe.h"
#include "ui/preferences/frmListe.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>

#include <QtTest>

namespace {

// The rows of a list table, as "name|number" (number only for tables that have one).
QStringList rows(TestEnvironment &env, const QString &statement)
{
    // Each row's columns are joined with '|' in SELECT order. "SELECT nomVoliere, nombreMaxCase"
    // gives "Grande|12", and a one-column SELECT gives the bare name. An empty table gives an
    // empty list, which the refused cases compare against.
    QSqlQuery query = Sql::run(env.session.database.db(), statement);
    QStringList result;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i).toString();
        result << row.join(QLatin1Char('|'));
    }
    return result;
}

// Returns the list's lines in display order, as the user reads them.
QStringList items(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Clicks the occurrence-th line of that name, as the user would.
void clickName(QListWidget *list, const QString &name, int occurrence = 0)
{
    // Matching is exact, so "Petite" does not find "Petite volière", and occurrence 1 picks the
    // second of two lines with the same name. Scrolling first keeps the item's rectangle inside
    // the viewport so the click lands on it. The last check proves the click selected the line.
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() > occurrence, qPrintable(name));
    QListWidgetItem *item = found.at(occurrence);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(item->isSelected());
}

} // namespace

// The env member is rebuilt before and dropped after every test function and every data row.
class tst_frmListe : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // The returned pointer owns the dialog, which is shown without a modal loop so tests can click
    // it directly. extra asks for the number field txtCache. The characteristic-values tests show
    // that such a list keeps the field hidden even when extra is true.
    std::unique_ptr<frmListe> editor(const NameList &list, bool extra, const QString &title = QStringLiteral("Liste"))
    {
        auto dialog = std::make_unique<frmListe>(env->session, list);
        dialog->setTitle(title);
        dialog->setExtraShown(extra);
        dialog->show();
        return dialog;
    }

private slots:
    // Each test starts with a freshly opened breeding; the exact row comparisons below rely on the
    // list tables starting empty.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->openBreeding();
    }
    void cleanup() { env.reset(); }

    // Each row types a name and a number into an aviary or prize editor and adds them. A non-empty
    // stored value is what the table must then hold. An empty one means the add is refused with
    // message, where the typed text fills the %1.
    void extraField_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("message");

        const QString boxes =
            QStringLiteral("Le nombre de cases doit être un nombre entier compris entre 1 et 999 (« %1 » "
                           "ne convient pas) !");
        const QString points = QStringLiteral("L'équivalence en points doit être un nombre positif ou nul, au plus "
                                              "100000, par exemple 3 ou 2.5 (« %1 » ne convient pas) !");
        QTest::newRow("12 boxes") << "aviaries"
                                  << "12"
                                  << "12"
                                  << "";
        // An empty field stores 1 for both lists. Aviary counts must be whole numbers from 1 to
        // 999, so "0", "-3" and "2.5" are refused.
        QTest::newRow("empty count is one box") << "aviaries"
                                                << ""
                                                << "1"
                                                << "";
        QTest::newRow("text count") << "aviaries"
                                    << "douze"
                                    << "" << boxes.arg(QStringLiteral("douze"));
        QTest::newRow("negative count") << "aviaries"
                                        << "-3"
                                        << "" << boxes.arg(QStringLiteral("-3"));
        QTest::newRow("no box") << "aviaries"
                                << "0"
                                << "" << boxes.arg(QStringLiteral("0"));
        QTest::newRow("half a box") << "aviaries"
                                    << "2.5"
                                    << "" << boxes.arg(QStringLiteral("2.5"));
        QTest::newRow("points") << "prizes"
                                << "3"
                                << "3"
                                << "";
        QTest::newRow("decimal point") << "prizes"
                                       << "2.5"
                                       << "2.5"
                                       << "";
        // For prizes a decimal comma is accepted: "2,5" is stored as 2.5.
        QTest::newRow("decimal comma") << "prizes"
                                       << "2,5"
                                       << "2.5"
                                       << "";
        QTest::newRow("empty points is one") << "prizes"
                                             << ""
                                             << "1"
                                             << "";
        QTest::newRow("negative points") << "prizes"
                                         << "-1"
                                         << "" << points.arg(QStringLiteral("-1"));
        QTest::newRow("text points") << "prizes"
                                     << "beaucoup"
                                     << "" << points.arg(QStringLiteral("beaucoup"));
    }
    void extraField()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Only these two list names appear in the data, so anything other than aviaries means
        // prizes.
        const bool aviaries = list == QLatin1String("aviaries");
        auto dialog = editor(aviaries ? NameList::aviaries() : NameList::prizes(), true);
        // The extra field shows, and its caption names the number that this list carries.
        QVERIFY(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->isVisible());
        QCOMPARE(ScreenDriver::child<QLabel>(&*dialog, "lblCache")->text(),
                 aviaries ? QStringLiteral("Nombre de Cases dans cette Volières")
                          : QStringLiteral("Equivalence en points"));

        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Volière d'été"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), typed);
        // monMenu(0) is the add button.
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();

        const QString statement = aviaries ? QStringLiteral("SELECT nomVoliere, nombreMaxCase FROM Volieres")
                                           : QStringLiteral("SELECT nomPrix, equivPoints FROM Prix");
        // If refused, the prompter's last text is the expected message and nothing reaches the
        // table.
        if (stored.isEmpty()) {
            QCOMPARE(env->prompter.last(), message);
            QCOMPARE(rows(*env, statement), QStringList());
            QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna")->text(),
                     QStringLiteral("Volière d'été")); // kept for correction
        } else {
            // If accepted, no message is shown at all and the table holds exactly one row with the
            // name and the stored number. The name is listed, and the name field is emptied for
            // the next entry.
            QVERIFY(env->prompter.shown.isEmpty());
            QCOMPARE(rows(*env, statement), QStringList{QStringLiteral("Volière d'été|") + stored});
            QCOMPARE(items(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")),
                     QStringList{QStringLiteral("Volière d'été")});
            QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna")->text(), QString());
        }
    }

    // Two aviaries are added, then the first is selected and modified through monMenu(4) three
    // ways: with a bad count, with a good one, and with the count emptied.
    void selectAndModifyAviary()
    {
        auto dialog = editor(NameList::aviaries(), true);
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Grande"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("12"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Petite"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("4"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();

        // Selecting a line fills both fields from its row, including the count 12.
        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Grande"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna")->text(), QStringLiteral("Grande"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->text(), QStringLiteral("12"));

        // A bad count leaves the row as it was.
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Volière du fond"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("-2"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        // The refusal is matched by its opening words only. Both rows keep their values, read in
        // refVoliere order.
        QVERIFY(env->prompter.last().startsWith(QStringLiteral("Le nombre de cases doit être")));
        const QString select = QStringLiteral("SELECT nomVoliere, nombreMaxCase FROM Volieres ORDER BY refVoliere");
        QCOMPARE(rows(*env, select), (QStringList{"Grande|12", "Petite|4"}));

        // "Volière du fond" is still in txtDyna from before the refusal, so only the count is
        // retyped. The modify replaces Grande in place, ahead of Petite.
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("20"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        QCOMPARE(rows(*env, select), (QStringList{"Volière du fond|20", "Petite|4"}));
        QCOMPARE(items(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")),
                 (QStringList{"Volière du fond", "Petite"}));
        // After a successful modify both fields are emptied.
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna")->text(), QString());
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->text(), QString());

        // Emptying the count while renaming keeps the aviary's boxes.
        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Petite"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Petite volière"));
        ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->clear();
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        // An empty count on add stores 1, but here, on modify, an empty count keeps Petite's 4
        // while the name changes.
        QCOMPARE(rows(*env, select), (QStringList{"Volière du fond|20", "Petite volière|4"}));
    }

    // Two entries of the same name: the one clicked is the one changed.
    void duplicateNamesEditTheClickedLine()
    {
        auto dialog = editor(NameList::aviaries(), true);
        // This adds two aviaries both named Nord, with 10 and then 20 boxes.
        for (const char *count : {"10", "20"}) {
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Nord"));
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QLatin1String(count));
            ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();
        }
        // Occurrence 1 is the second Nord line, and its count of 20 shows it maps to the second
        // row. Changing it to 25 leaves the first row's 10 alone.
        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Nord"), 1);
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->text(), QStringLiteral("20"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("25"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomVoliere, nombreMaxCase FROM Volieres ORDER BY refVoliere")),
                 (QStringList{"Nord|10", "Nord|25"}));
    }

    // Values of all characteristics share one table, keyed by indexLabel. The editor for index 4
    // lists Large and Étroit but not index 3's Rouge, and a value added through it is stored with
    // index 4 after the existing rows.
    void characteristicValuesAreFiltered()
    {
        NameListStore store(env->session.database.db());
        store.add(NameList::characteristicValues(3), QStringLiteral("Rouge"));
        store.add(NameList::characteristicValues(4), QStringLiteral("Large"));
        store.add(NameList::characteristicValues(4), QStringLiteral("Étroit"));

        auto dialog = editor(NameList::characteristicValues(4), true, QStringLiteral("Dessous"));
        QVERIFY(!ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")
                     ->isVisible()); // characteristic values carry no number
        QCOMPARE(items(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")), (QStringList{"Large", "Étroit"}));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Moyen"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();
        QCOMPARE(items(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")),
                 (QStringList{"Large", "Étroit", "Moyen"}));
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomCaracteristique, indexLabel FROM Caracteristiques ORDER BY "
                                           "refCaracteristique")),
                 (QStringList{"Rouge|3", "Large|4", "Étroit|4", "Moyen|4"}));
    }

    void apostrophesAddModifyDelete()
    {
        // A strain name holding two apostrophes must survive add, modify and delete exactly as
        // typed. The strain list shows no number field.
        auto dialog = editor(NameList::strains(), false, QStringLiteral("Souche"));
        QVERIFY(!ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->isVisible());
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"),
                               QStringLiteral("L'Hermite d'Anjou"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomSouche FROM Souches")), QStringList{"L'Hermite d'Anjou"});

        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("L'Hermite d'Anjou"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna")->text(), QStringLiteral("L'Hermite d'Anjou"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Lignée d'Or"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomSouche FROM Souches")), QStringList{"Lignée d'Or"});

        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Lignée d'Or"));
        // The queued true answers yes to the delete confirmation. Exactly one question is asked,
        // titled "Attention !" and naming the entry, and afterwards both the row and the list line
        // are gone.
        env->prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(1)")->click();
        QCOMPARE(env->prompter.shown.size(), 1);
        QCOMPARE(env->prompter.shown.last().text, QStringLiteral("Etes vous sûr de vouloir supprimer Lignée d'Or"));
        QCOMPARE(env->prompter.shown.last().title, QStringLiteral("Attention !"));
        QVERIFY(env->prompter.shown.last().question);
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomSouche FROM Souches")), QStringList());
        QCOMPARE(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")->count(), 0);
    }

    // With false queued, the confirmation is answered no, and both the table row and the list line
    // stay.
    void deleteAnsweredNoKeepsTheEntry()
    {
        auto dialog = editor(NameList::varieties(), false);
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Bleu barré"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(0)")->click();
        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Bleu barré"));
        env->prompter.answers.enqueue(false);
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(1)")->click();
        QCOMPARE(env->prompter.last(), QStringLiteral("Etes vous sûr de vouloir supprimer Bleu barré"));
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomVariete FROM Varietes")), QStringList{"Bleu barré"});
        QCOMPARE(items(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna")), QStringList{"Bleu barré"});
    }

    void renameAndDeleteLeaveRecordsAlone()
    {
        // The record's souche holds the strain name as text. ref is kept so the record can be read
        // back after each change.
        NameListStore(env->session.database.db()).add(NameList::strains(), QStringLiteral("D'Aurigny"));
        Record pigeon;
        pigeon.numeroBague = QStringLiteral("FR-2024-001");
        pigeon.anneeNaissance = 2024;
        pigeon.souche = QStringLiteral("D'Aurigny");
        const qint64 ref = RecordStore(env->session.database.db()).insert(pigeon);

        auto dialog = editor(NameList::strains(), false);
        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("D'Aurigny"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("Aurigny"));
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(4)")->click();
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomSouche FROM Souches")), QStringList{"Aurigny"});
        // Renaming the strain to Aurigny leaves the record's souche at D'Aurigny.
        QCOMPARE(RecordStore(env->session.database.db()).record(ref)->souche, QStringLiteral("D'Aurigny"));

        clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Aurigny"));
        env->prompter.answers.enqueue(true);
        ScreenDriver::child<QPushButton>(&*dialog, "monMenu(1)")->click();
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomSouche FROM Souches")), QStringList());
        // Deleting the strain leaves the record's souche unchanged as well.
        QCOMPARE(RecordStore(env->session.database.db()).record(ref)->souche, QStringLiteral("D'Aurigny"));
    }

    // button is the n in monMenu(n), and select says whether Rouge is clicked first. Each message
    // is compared exactly, including its leading or trailing space.
    void refusedSteps_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString blank = QStringLiteral("Vous devez saisir au moins un caractère dans la zone de texte !");
        // A name of spaces only counts as empty, both on add and on modify.
        QTest::newRow("add blanks") << 0 << false << "   " << blank;
        QTest::newRow("modify without selection") << 4 << false << "Gris"
                                                  << " Vous devez séléctionner un élément pour le modifier !";
        QTest::newRow("modify to blanks") << 4 << true << "  " << blank;
        QTest::newRow("delete without selection") << 1 << false << ""
                                                  << "Vous avez oublié de séléctionner l'élément à supprimer ! ";
    }
    void refusedSteps()
    {
        QFETCH(int, button);
        QFETCH(bool, select);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Rouge is added beforehand so that the selection cases have a line to click, and so that
        // the table can be shown to be untouched.
        NameListStore(env->session.database.db()).add(NameList::varieties(), QStringLiteral("Rouge"));
        auto dialog = editor(NameList::varieties(), false);
        if (select)
            clickName(ScreenDriver::child<QListWidget>(&*dialog, "lstDyna"), QStringLiteral("Rouge"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), typed);
        ScreenDriver::child<QPushButton>(&*dialog, QStringLiteral("monMenu(%1)").arg(button))->click();
        // Comparing the whole list of texts shows the expected message was the only one shown, and
        // that no question was asked.
        QCOMPARE(env->prompter.texts(), QStringList{message});
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomVariete FROM Varietes")), QStringList{"Rouge"});
    }

    // Both the QUITTER button and the cross must end OuvreListe's modal run.
    void OuvreListeRunsModally_data()
    {
        QTest::addColumn<QString>("closer");
        QTest::newRow("QUITTER") << "monMenu(3)";
        QTest::newRow("X") << "cmdCroix";
    }
    void OuvreListeRunsModally()
    {
        QFETCH(QString, closer);
        QStringList seen;
        // The timer fires inside OuvreListe's modal loop, so activeModalWidget is the list dialog.
        // It reads the captions and the visibility of two controls, adds a prize with 5 points,
        // then closes with the row's button. If no frmListe is modal, seen stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmListe *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen << dialog->windowTitle() << dialog->findChild<QLabel *>("lblTitre(0)")->text()
                 << dialog->findChild<QLabel *>("lblTitre(1)")->text()
                 << ScreenDriver::child<QLabel>(&*dialog, "lblListe")->text()
                 << ScreenDriver::child<QLabel>(&*dialog, "lblCombo")->text()
                 << ScreenDriver::child<QPushButton>(&*dialog, "monMenu(3)")->text();
            seen << (ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->isVisible() ? "shown" : "hidden")
                 << (ScreenDriver::child<QPushButton>(&*dialog, "monMenu(2)")->isVisible() ? "shown" : "hidden");
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtDyna"), QStringLiteral("1er Prix"));
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(&*dialog, "txtCache"), QStringLiteral("5"));
            dialog->findChild<QPushButton *>("monMenu(0)")->click();
            dialog->findChild<QPushButton *>(closer)->click();
        });
        OuvreListe(env->session, {NameList::prizes()}, QStringLiteral("Prix"), true);
        // The title "Prix" shows three times, and the close button keeps its "&" mnemonic. The
        // prize list shows the number field but hides monMenu(2).
        QCOMPARE(seen, (QStringList{"Prix", "Prix", "Prix", "Liste en cours :", "Ajout de :", "&QUITTER", "shown",
                                    "hidden"}));
        QCOMPARE(rows(*env, QStringLiteral("SELECT nomPrix, equivPoints FROM Prix")), QStringList{"1er Prix|5"});
        // No modal dialog is left once OuvreListe has returned.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Even opened through OuvreListe with the extra flag set, a characteristic-value list hides
    // the number field.
    void characteristicValuesHaveNoNumber()
    {
        bool hidden = false;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<frmListe *>(QApplication::activeModalWidget())) {
                hidden = !ScreenDriver::child<QLineEdit>(&*dialog, "txtCache")->isVisible();
                ScreenDriver::child<QPushButton>(&*dialog, "cmdCroix")->click();
            }
        });
        OuvreListe(env->session, {NameList::characteristicValues(4)}, QStringLiteral("Dessous"), true);
        QVERIFY(hidden);
    }

    void helpPictureOpensAide()
    {
        // The frmListe help topic comes with the title AIDE and HTML that keeps headings, lists,
        // bold and italics.
        const auto [title, html] = frmAide::loadTopic(QStringLiteral("frmListe"));
        QCOMPARE(title, QStringLiteral("AIDE"));
        QVERIFY(html.contains(QLatin1String("<h3>")) && html.contains(QLatin1String("<ol>")) &&
                html.contains(QLatin1String("<b>")) && html.contains(QLatin1String("<i>")));

        auto dialog = editor(NameList::strains(), false);
        QString shownTitle;
        // Clicking the ImgAide picture opens frmAide modally. The timer reads its title label and
        // accepts it, so the click returns.
        QTimer::singleShot(0, [&] {
            if (auto *help = qobject_cast<frmAide *>(QApplication::activeModalWidget())) {
                shownTitle = help->findChild<QLabel *>("lblAide")->text();
                help->accept();
            }
        });
        QTest::mouseClick(ScreenDriver::child<QWidget>(&*dialog, "ImgAide"), Qt::LeftButton);
        QCOMPARE(shownTitle, QStringLiteral("AIDE"));
    }
};

NIDAREL_TEST_MAIN(tst_frmListe)
#include "tst_frmListe.moc"
