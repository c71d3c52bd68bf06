/*
 * Drives the new-couple screen through a test hub over a seeded breeding database, and checks both
 * what the screen shows and what it writes. Each test builds a Fixture, which by default seeds an
 * aviary, creates the hub on the first open and opens the screen by name; fill then enters the
 * aviary, box, rings and date as a user would. Answers to yes/no questions are queued on the
 * scripted prompter before the click that asks them. The test then compares the prompter's texts,
 * the hub's calls and announcements, and SQL counts over Couples and DetailAccouplements with the
 * expected values.
 */
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/records/frmNouvelleFiche.h"
#include "ui/reproduction/frmNouveauCouple.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <QtTest>
#include <memory>

using namespace ScreenDriver;

namespace {
// Confirmation the tests expect after a plain save; savesANewCouple and the saved rows of
// ringChecks compare against it.
const QString kSaved = QStringLiteral("Nouveau couple enregistré !");

// Per-test state: a seeded breeding database, the hub built from its session on demand, and the id
// of the default aviary.
struct Fixture
{
    BreedingFixture breeding;
    std::unique_ptr<TestHub> hub;
    // Stays 0 when the fixture is built without an aviary, as in withoutAviaries.
    qint64 aviary = 0;

    explicit Fixture(bool withAviary = true)
    {
        // The default aviary has 10 boxes, so its box list holds 10 entries once chosen and a box
        // of 11 is refused in badInputWritesNothing.
        if (withAviary)
            aviary = breeding.aviary(QStringLiteral("Volière d'été"), 10);
    }
    ScriptedPrompter &prompter() { return breeding.env.prompter; }

    frmNouveauCouple *open()
    {
        // The hub is created lazily so a test can write settings or seed rows before the screen
        // first reads them; a second open reuses the same hub, as in closing.
        if (!hub) {
            hub = std::make_unique<TestHub>(breeding.session());
            hub->mdiArea()->show();
        }
        // qobject_cast yields null if the hub returns anything other than a frmNouveauCouple.
        auto *screen = qobject_cast<frmNouveauCouple *>(hub->openScreen(QStringLiteral("frmNouveauCouple")));
        return screen;
    }

    // Aviary, box, rings and date as a user fills them in.
    void fill(frmNouveauCouple *s, const QString &male, const QString &female, const QString &box = "3",
              const QString &day = "12", const QString &month = "3")
    {
        // The box is set after the aviary because choosing an aviary refills the box list, as
        // loadsCaptionsListsAndRememberedAviary checks.
        QVERIFY(choose(child<QComboBox>(s, "cmbVoliere"), QStringLiteral("Volière d'été")));
        child<QComboBox>(s, "cmbNumeroCase")->setCurrentText(box);
        type(s, "txtNumeroBagueMale", male);
        type(s, "txtNumeroBagueFemelle", female);
        // Callers pass empty day and month to leave the date blank, as savesANewCouple does.
        type(s, "txtJourAccouplement", day);
        type(s, "txtMoisAccouplement", month);
    }

    // Renders all DetailAccouplements rows as "couple:day/month/year aviary-box" joined with ", ";
    // couple 7 in aviary 1, box 3, with no date typed in 2024 gives "7:0/0/2024 1-3". An empty
    // table makes group_concat return NULL, which reads back as an empty string.
    QString matings() const
    {
        return breeding
            .value("SELECT group_concat(refCouple || ':' || jourAccouplement || '/' || moisAccouplement || '/' || "
                   "Annee || ' ' || refVoliere || '-' || numeroCase, ', ') FROM DetailAccouplements")
            .toString();
    }
};
} // namespace

// Each private slot is one test run by QtTest; a slot ending in _data supplies rows for the slot
// of the same name without it, which then runs once per row.
class tst_frmNouveauCouple : public QObject
{
    Q_OBJECT
private slots:
    void loadsCaptionsListsAndRememberedAviary();
    void withoutAviaries();
    void savesANewCouple();
    void remating_data();
    void remating();
    void ringChecks_data();
    void ringChecks();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void aYearThatIsNoYear_data();
    void aYearThatIsNoYear();
    void aNewRingClearsItsSide_data();
    void aNewRingClearsItsSide();
    void createRecordPresetsTheSex_data();
    void createRecordPresetsTheSex();
    void calendar_data();
    void calendar();
    void anotherMatingClearsTheAnimalsOnly();
    void closing();
    void proposalsFillTheEmptyBox();
};

// Checks the fixed captions, the year list and the aviary restored from settings, then that
// picking another aviary refills the boxes.
void tst_frmNouveauCouple::loadsCaptionsListsAndRememberedAviary()
{
    Fixture fx;
    // A second aviary with 4 boxes, so the remembered one can be told apart from the default by
    // its box count.
    fx.breeding.aviary(QStringLiteral("Nord"), 4);
    // Written with spaces around the name before the screen opens; the screen must trim it to
    // match "Nord".
    fx.breeding.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", " Nord ");
    frmNouveauCouple *s = fx.open();
    QCOMPARE(text(s, "lblTitre"), QStringLiteral("ACCOUPLEMENTS"));
    QCOMPARE(child<QGroupBox>(s, "cdrFiche(1)")->title(), QStringLiteral("Choix Volières"));
    QCOMPARE(text(s, "lblVoliere"), QStringLiteral("Volières"));
    QCOMPARE(text(s, "lblNumeroCase"), QStringLiteral("Case"));
    QCOMPARE(text(s, "lblDateAccouplement"), QStringLiteral("date d'accouplement"));
    QCOMPARE(text(s, "lblCalendrier"), QStringLiteral("Calendrier"));
    QCOMPARE(child<QGroupBox>(s, "cdrFiche1(3)")->title(), QStringLiteral("Male"));
    QCOMPARE(child<QGroupBox>(s, "cdrFiche1(0)")->title(), QStringLiteral("Femelle"));
    QCOMPARE(text(s, "lblRaceDynaMale"), QStringLiteral("Cauchois"));
    QCOMPARE(text(s, "lblBagueFemelle"), QStringLiteral("N° Bague"));
    QCOMPARE(text(s, "lblSoucheCaptionMale"), QStringLiteral("Souche"));
    QCOMPARE(text(s, "AfficheInfo(0)"), QStringLiteral("Afficher les infos"));
    QCOMPARE(text(s, "creerFicheFemelle"), QStringLiteral("Creer cette fiche si besoin"));
    QCOMPARE(text(s, "monMenu(4)"), QStringLiteral("Enregistrer ce nouveau couple"));
    QCOMPARE(text(s, "monMenu(0)"), QStringLiteral("Réaliser un autre accouplement"));
    QCOMPARE(text(s, "monMenu(3)"), QStringLiteral("Quitter"));
    QCOMPARE(text(s, "cmdCroix"), QStringLiteral("X"));
    QCOMPARE(text(s, "monMenu(1)"), QStringLiteral("Propositions d'accouplements"));
    QVERIFY(!child(s, "monMenu(1)")->isHidden());
    QVERIFY(child(s, "monMenu(1)")->isEnabled());
    QVERIFY(child(s, "monMenu(2)")->isHidden());

    // 31 years from 2025 down to 1995, with index 1, 2024, preselected; that 2024 is the year
    // written by saves in the other tests.
    auto *years = child<QComboBox>(s, "cmbAnneeNaissance");
    QCOMPARE(years->count(), 31);
    QCOMPARE(years->itemText(0), QStringLiteral("2025"));
    QCOMPARE(years->itemText(30), QStringLiteral("1995"));
    QCOMPARE(years->currentIndex(), 1);

    // The remembered aviary (trimmed) is chosen, with its boxes.
    auto *aviaries = child<QComboBox>(s, "cmbVoliere");
    QCOMPARE(aviaries->count(), 2);
    QCOMPARE(aviaries->currentText(), QStringLiteral("Nord"));
    auto *boxes = child<QComboBox>(s, "cmbNumeroCase");
    QCOMPARE(boxes->count(), 4);
    QCOMPARE(boxes->itemText(3), QStringLiteral("4"));
    QVERIFY(choose(aviaries, QStringLiteral("Volière d'été")));
    QCOMPARE(boxes->count(), 10);
    // Loading with aviaries present must raise no message.
    QVERIFY(fx.prompter().texts().isEmpty());

    // Every control a user can reach has a name for screen readers.
    const QStringList unnamed = unnamedControls(s);
    // The names of the unlabelled controls, joined, become the failure message.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

// With no aviary in the database the screen warns on opening, leaves both lists empty and refuses
// to save.
void tst_frmNouveauCouple::withoutAviaries()
{
    Fixture fx(false);
    // The remembered aviary names one that does not exist, so restoring it must not fill the
    // lists.
    fx.breeding.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", "Nord");
    frmNouveauCouple *s = fx.open();
    QCOMPARE(fx.prompter().texts(),
             QStringList{"Vous n'avez pas encore enregistré de Volières, Veuillez aller dans l'onglet Table des "
                         "préférences/Volières"});
    QCOMPARE(child<QComboBox>(s, "cmbVoliere")->count(), 0);
    QCOMPARE(child<QComboBox>(s, "cmbNumeroCase")->count(), 0);
    // Cleared so the next comparison sees only the message raised by the save.
    fx.prompter().clear();
    click(s, "monMenu(4)");
    QCOMPARE(fx.prompter().texts(), QStringList{"Vous devez choisir une volière !"});
}

// A first save writes one couple and one mating in the default year; a second male in the same box
// then gives a second couple.
void tst_frmNouveauCouple::savesANewCouple()
{
    Fixture fx;
    // The apostrophe in the male ring must survive the lookup that finds his record.
    const qint64 male = fx.breeding.record("M'1", 2022, "Male");
    const qint64 female = fx.breeding.record("F1", 2022, "Femelle");
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M'1", "F1", "3", "", "");
    click(s, "monMenu(4)");
    QCOMPARE(fx.prompter().texts(), QStringList{kSaved});
    QCOMPARE(fx.breeding.value("SELECT refMale || '-' || refFemelle FROM Couples").toString(),
             QString::number(male) + "-" + QString::number(female));
    // The couple id is read back rather than predicted, since the database assigns it.
    const QString couple = fx.breeding.value("SELECT refCouple FROM Couples").toString();
    // Empty day and month are written as 0.
    QCOMPARE(fx.matings(), couple + ":0/0/2024 " + QString::number(fx.aviary) + "-3");
    // The save must announce couplesChanged to the hub.
    QVERIFY(fx.hub->announced.contains("couplesChanged"));
    // The screen keeps its values: another box for another pair is one change away.
    QCOMPARE(text(s, "txtNumeroBagueMale"), QStringLiteral("M'1"));
    QCOMPARE(text(s, "cmbNumeroCase"), QStringLiteral("3"));
    // Female birth year filled in by the screen from record F1, created for 2022.
    QCOMPARE(text(s, "lblAnneeNaissanceFemelle"), QStringLiteral("2022"));

    // Another couple in the same box and year is accepted.
    fx.breeding.record("M2", 2022, "Male");
    type(s, "txtNumeroBagueMale", "M2");
    type(s, "txtJourAccouplement", "29");
    type(s, "txtMoisAccouplement", "2");
    click(s, "monMenu(4)");
    QCOMPARE(fx.prompter().last(), kSaved);
    QCOMPARE(fx.breeding.count("Couples"), 2);
    QCOMPARE(fx.breeding.count("DetailAccouplements"), 2);
    // The newest row, by the largest refLiaisonCouple, must carry 29/2; 29 February exists in
    // 2024, unlike the 31/2 refused in badInputWritesNothing.
    QCOMPARE(fx.breeding
                 .value("SELECT jourAccouplement || '/' || moisAccouplement FROM DetailAccouplements "
                        "ORDER BY refLiaisonCouple DESC")
                 .toString(),
             QStringLiteral("29/2"));
}

// Rows for both answers to the re-mating question.
void tst_frmNouveauCouple::remating_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// An existing couple already mated in 2023 and 2021 is saved again; the screen asks whether to
// re-mate and writes a third mating only on Yes.
void tst_frmNouveauCouple::remating()
{
    QFETCH(bool, yes);
    Fixture fx;
    const qint64 male = fx.breeding.record("M1", 2020, "Male");
    const qint64 female = fx.breeding.record("F1", 2020, "Femelle");
    const qint64 couple = fx.breeding.couple(male, female);
    fx.breeding.mating(couple, 2023, fx.aviary, 1);
    // Inserted after the 2023 mating, so the message naming 2023 shows the screen reports the
    // latest year, not the last row inserted.
    fx.breeding.mating(couple, 2021, fx.aviary, 1);
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M1", "F1", "5", "2", "4");
    // Queued before the click so the question raised inside the save receives it.
    fx.prompter().answers.enqueue(yes);
    click(s, "monMenu(4)");
    QStringList expected{" Ce couple existe déjà , leur dernier accouplement été en 2023 Souhaitez vous reacoupler "
                         "ce couple ? "};
    if (yes)
        expected << "Nouveau couple enregistré";
    QCOMPARE(fx.prompter().texts(), expected);
    // Couples stays at 1 either way: re-mating reuses the existing couple row.
    QCOMPARE(fx.breeding.count("Couples"), 1);
    QCOMPARE(fx.breeding.count("DetailAccouplements"), yes ? 3 : 2);
    // On Yes the newest mating carries the existing couple id with day 2, month 4, the default
    // year 2024 and box 5.
    if (yes)
        QCOMPARE(fx.breeding
                     .value("SELECT refCouple || ':' || jourAccouplement || '/' || moisAccouplement || '/' "
                            "|| Annee || '-' || numeroCase FROM DetailAccouplements ORDER BY refLiaisonCouple "
                            "DESC LIMIT 1")
                     .toString(),
                 QString::number(couple) + ":2/4/2024-5");
}

// Each row sets the sexes stored for M1 and F1, the male ring typed (F1 is typed as the female in
// all rows), the answers queued, the messages expected, whether a couple is written and the sexes
// read back afterwards.
void tst_frmNouveauCouple::ringChecks_data()
{
    QTest::addColumn<QString>("maleSex");
    QTest::addColumn<QString>("femaleSex");
    QTest::addColumn<QString>("maleRing"); // typed
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("storedSexes"); // male/female after the save attempt

    // Question asked when the male record has no declared sex; askFemale is its counterpart for
    // F1.
    const QString askMale = "le sexe de la fiche M1 n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en "
                            "tant que 'Male' ?";
    const QString askFemale = "le sexe de la fiche F1 n'a pas encore été déclaré Voulez vous la Déclarer Maintenant "
                              "en tant que 'Femelle' ?";
    // An empty male ring is refused with a single message and no question.
    QTest::newRow("male forgotten") << "Male"
                                    << "Femelle"
                                    << "" << QList<bool>{}
                                    << QStringList{"Vous avez oublié de saisir un numero de Bague Male!"} << false
                                    << "Male/Femelle";
    // M9 matches no record.
    QTest::newRow("male unknown") << "Male"
                                  << "Femelle"
                                  << "M9" << QList<bool>{} << QStringList{"le Numero de Bague M9 :Male, n'existe pas"}
                                  << false << "Male/Femelle";
    QTest::newRow("male ring of a female")
        << "Femelle"
        << "Femelle"
        << "M1" << QList<bool>{} << QStringList{"Le numéro de Bague M1 appartient à une fiche 'Femelle'"} << false
        << "Femelle/Femelle";
    // Both records are Male, so the male ring passes and the female ring F1 is refused.
    QTest::newRow("female ring of a male")
        << "Male"
        << "Male"
        << "M1" << QList<bool>{} << QStringList{"Le numéro de Bague F1 appartient a une fiche 'Male'"} << false
        << "Male/Male";
    // "?" counts as undeclared; Yes stores Male and the save proceeds.
    QTest::newRow("male undeclared, Yes")
        << "?"
        << "Femelle"
        << "M1" << QList<bool>{true} << QStringList{askMale, kSaved} << true << "Male/Femelle";
    // An empty sex also counts as undeclared; answering No still saves, leaving the male's sex
    // empty.
    QTest::newRow("male undeclared, No: still saved")
        << ""
        << "Femelle"
        << "M1" << QList<bool>{false} << QStringList{askMale, kSaved} << true << "/Femelle";
    QTest::newRow("female undeclared, Yes")
        << "Male"
        << "?"
        << "M1" << QList<bool>{true} << QStringList{askFemale, kSaved} << true << "Male/Femelle";
    // For the female, No ends the save with no further message and nothing written.
    QTest::newRow("female undeclared, No: silently stops")
        << "Male"
        << "?"
        << "M1" << QList<bool>{false} << QStringList{askFemale} << false << "Male/?";
}

// Seeds M1 and F1 with the row's sexes, queues the row's answers, saves, and compares the
// messages, rows written and stored sexes.
void tst_frmNouveauCouple::ringChecks()
{
    QFETCH(QString, maleSex);
    QFETCH(QString, femaleSex);
    QFETCH(QString, maleRing);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    QFETCH(QString, storedSexes);

    Fixture fx;
    fx.breeding.record("M1", 2020, maleSex);
    fx.breeding.record("F1", 2020, femaleSex);
    frmNouveauCouple *s = fx.open();
    fx.fill(s, maleRing, "F1");
    for (bool a : answers)
        fx.prompter().answers.enqueue(a);
    click(s, "monMenu(4)");
    QCOMPARE(fx.prompter().texts(), messages);
    QCOMPARE(fx.prompter().unexpectedQuestions, 0);
    QCOMPARE(fx.breeding.count("Couples"), saved ? 1 : 0);
    QCOMPARE(fx.breeding.count("DetailAccouplements"), saved ? 1 : 0);
    // coalesce turns a NULL sex into an empty string, so "/Femelle" matches a male sex that is
    // either NULL or empty.
    QCOMPARE(fx.breeding
                 .value("SELECT coalesce(m.sexe, '') || '/' || coalesce(f.sexe, '') FROM Identites m, "
                        "Identites f WHERE m.numeroBague = 'M1' AND f.numeroBague = 'F1'")
                 .toString(),
             storedSexes);
}

// Rows of bad aviary, box or date input, each with the one message expected; an empty aviary keeps
// the one chosen by fill.
void tst_frmNouveauCouple::badInputWritesNothing_data()
{
    QTest::addColumn<QString>("aviary"); // typed over the list
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");
    // The year 2024 comes from the preselected entry; 31/2/2024 does not exist.
    QTest::newRow("31 February") << ""
                                 << "3"
                                 << "31"
                                 << "2"
                                 << "La date d'accouplement 31/2/2024 n'est pas une date valide.";
    QTest::newRow("letters in the month") << ""
                                          << "3"
                                          << "3"
                                          << "ma"
                                          << "La date d'accouplement 3/ma/2024 n'est pas une date valide.";
    // 11 lies beyond the 10 boxes of the default aviary, and the message quotes the range 1 to 10.
    QTest::newRow("box beyond the aviary")
        << ""
        << "11"
        << ""
        << ""
        << "La case 11 n'existe pas dans la volière Volière d'été (cases de 1 à 10).";
    QTest::newRow("letters as box") << ""
                                    << "b"
                                    << ""
                                    << ""
                                    << "La case b n'existe pas dans la volière Volière d'été (cases de 1 à 10).";
    // An empty box gets its own message, distinct from the out-of-range one.
    QTest::newRow("box emptied") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Vous devez saisir un numero de case !";
    // Typed text naming no aviary in the list.
    QTest::newRow("aviary typed, not in the list")
        << "L'autre"
        << "3"
        << ""
        << ""
        << "La volière L'autre n'existe pas, veuillez la choisir dans la liste.";
}

// Each bad input must be refused with its single message, before the sex question that the
// undeclared male M1 would otherwise raise.
void tst_frmNouveauCouple::badInputWritesNothing()
{
    QFETCH(QString, aviary);
    QFETCH(QString, box);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, message);
    Fixture fx;
    // "?" makes M1 undeclared, so reaching the ring checks would ask a question for which no
    // answer is queued.
    fx.breeding.record("M1", 2020, "?");
    fx.breeding.record("F1", 2020, "Femelle");
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M1", "F1", box, day, month);
    // Set after fill so it replaces the text of the aviary fill chose.
    if (!aviary.isEmpty())
        child<QComboBox>(s, "cmbVoliere")->setCurrentText(aviary);
    click(s, "monMenu(4)");
    // Refused before any ring check: no sex question, nothing written.
    QCOMPARE(fx.prompter().texts(), QStringList{message});
    QCOMPARE(fx.prompter().unexpectedQuestions, 0);
    QCOMPARE(fx.breeding.count("Couples"), 0);
    QCOMPARE(fx.breeding.count("DetailAccouplements"), 0);
    // No announcement either, since nothing was saved.
    QVERIFY(!fx.hub->announced.contains("couplesChanged"));
}

// Year texts typed over the list that are not four digits.
void tst_frmNouveauCouple::aYearThatIsNoYear_data()
{
    QTest::addColumn<QString>("year"); // typed over the list
    QTest::newRow("in words") << "deux";
    QTest::newRow("two digits") << "24";
}

// A year that is not four digits between 1995 and 2025 is refused with a message quoting it, and
// nothing is written.
void tst_frmNouveauCouple::aYearThatIsNoYear()
{
    QFETCH(QString, year);
    Fixture fx;
    fx.breeding.record("M1", 2020, "Male");
    fx.breeding.record("F1", 2020, "Femelle");
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M1", "F1");
    // setEditText changes only the edit field's text, not the chosen list item.
    child<QComboBox>(s, "cmbAnneeNaissance")->setEditText(year);
    click(s, "monMenu(4)");
    QCOMPARE(fx.prompter().texts(), QStringList{"L'année d'accouplement « " + year +
                                                " » n'est pas valable : choisissez-la dans la liste ou tapez-la "
                                                "avec quatre chiffres, de 1995 à 2025."});
    QCOMPARE(fx.breeding.count("Couples"), 0);
    QCOMPARE(fx.breeding.count("DetailAccouplements"), 0);
}

// One row per side.
void tst_frmNouveauCouple::aNewRingClearsItsSide_data()
{
    QTest::addColumn<bool>("male");
    QTest::newRow("male") << true;
    QTest::newRow("female") << false;
}

// The details shown beside a ring are those of that ring: typing another one empties them at
// once, on that side only.
void tst_frmNouveauCouple::aNewRingClearsItsSide()
{
    QFETCH(bool, male);
    Fixture fx;
    fx.breeding.record("M1", 2020, "Male");
    fx.breeding.record("F1", 2021, "Femelle");
    // One UPDATE without WHERE gives both records the same variety, strain and birth day and
    // month, so both sides show values after the info buttons.
    fx.breeding.value("UPDATE Identites SET variete = 'Bleu', souche = 'Lignée A', jourNaissance = 4, "
                      "moisNaissance = 5");
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M1", "F1");
    // The two info buttons fill the details of both sides.
    click(s, "AfficheInfo(0)");
    click(s, "AfficheInfo(1)");
    const QString typed = male ? "Male" : "Femelle";
    const QString other = male ? "Femelle" : "Male";
    QCOMPARE(text(s, "lblAnneeNaissance" + typed), male ? "2020" : "2021");
    QCOMPARE(text(s, "txtVariete" + typed), QStringLiteral("Bleu"));
    // End then "7" appends to the ring, turning M1 into M17 or F1 into F17, a ring that matches no
    // record.
    QTest::keyClick(child<QLineEdit>(s, "txtNumeroBague" + typed), Qt::Key_End);
    QTest::keyClicks(child<QLineEdit>(s, "txtNumeroBague" + typed), "7");
    // Each detail of the edited side must be empty, and the same detail on the other side must
    // still hold its value.
    for (const QString &value : {"txtVariete", "lblJourNaissance", "lblMoisNaissance", "lblAnneeNaissance", "lblSouche"}) {
        QVERIFY2(text(s, value + typed).isEmpty(), qPrintable(value + typed));
        QVERIFY2(!text(s, value + other).isEmpty(), qPrintable(value + other));
    }
    // Editing the ring raises no message.
    QVERIFY(fx.prompter().texts().isEmpty());
}

// Each button with the sex and radio option expected on the new record form.
void tst_frmNouveauCouple::createRecordPresetsTheSex_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("option");
    QTest::newRow("male") << "creerFicheMale"
                          << "Male"
                          << "optSexe(0)";
    QTest::newRow("female") << "creerFicheFemelle"
                            << "Femelle"
                            << "optSexe(1)";
}

// Either create-record button asks the hub for a new record form preset to that side's sex.
void tst_frmNouveauCouple::createRecordPresetsTheSex()
{
    QFETCH(QString, button);
    QFETCH(QString, sex);
    QFETCH(QString, option);
    Fixture fx;
    frmNouveauCouple *s = fx.open();
    type(s, "txtNumeroBagueMale", "M7");
    click(s, button);
    QCOMPARE(fx.hub->calls, QStringList{"newRecord"});
    QCOMPARE(fx.hub->newRecords.size(), 1);
    QCOMPARE(fx.hub->newRecords[0].sex, sex);
    // The typed ring number is not carried over.
    QVERIFY(fx.hub->newRecords[0].maleRing.isEmpty());
    // The form must be found among the hub's screens, showing the preset sex and an empty ring
    // field.
    auto *record = fx.hub->find<frmNouvelleFiche>();
    QVERIFY(record);
    QVERIFY(child<QRadioButton>(record, option)->isChecked());
    QVERIFY(child<QLineEdit>(record, "txtNumeroBague")->text().isEmpty());
}

// A picked date replaces day, month and year; an invalid QDate stands for cancelling, which must
// keep 7/8/2023.
void tst_frmNouveauCouple::calendar_data()
{
    QTest::addColumn<QDate>("picked"); // invalid: cancelled
    QTest::addColumn<QString>("shown");
    QTest::newRow("picked") << QDate(2019, 11, 5) << "5/11/2019";
    QTest::newRow("cancelled") << QDate() << "7/8/2023";
}

void tst_frmNouveauCouple::calendar()
{
    QFETCH(QDate, picked);
    QFETCH(QString, shown);
    Fixture fx;
    frmNouveauCouple *s = fx.open();
    // 7, 8 and 2023 are set first so a cancel can be seen to leave them untouched.
    type(s, "txtJourAccouplement", "7");
    type(s, "txtMoisAccouplement", "8");
    child<QComboBox>(s, "cmbAnneeNaissance")->setCurrentText("2023");
    bool missed = false;
    // Registered before the click that opens the modal picker; the test then requires missed to
    // stay false.
    whenModal(
        [picked](QWidget *picker) {
            if (picked.isValid()) {
                child<QCalendarWidget>(picker, "Calendar1")->setSelectedDate(picked);
                click(picker, "cmdValider");
            } else {
                click(picker, "cmdAnnuler");
            }
        },
        &missed);
    click(s, "lblCalendrier");
    QVERIFY(!missed);
    // Day and month come back without leading zeros, e.g. 5/11/2019.
    QCOMPARE(text(s, "txtJourAccouplement") + "/" + text(s, "txtMoisAccouplement") + "/" + text(s, "cmbAnneeNaissance"),
             shown);
}

// Another mating empties the rings, the shown details and the date, but keeps aviary, box, year
// and the fixed captions.
void tst_frmNouveauCouple::anotherMatingClearsTheAnimalsOnly()
{
    Fixture fx;
    // F1 has no record; only the male's details are shown before the reset.
    fx.breeding.record("M1", 2020, "Male");
    frmNouveauCouple *s = fx.open();
    fx.fill(s, "M1", "F1", "4", "5", "6");
    click(s, "AfficheInfo(0)");
    QCOMPARE(text(s, "lblAnneeNaissanceMale"), QStringLiteral("2020"));
    // A non-default year, so keeping it shows it is not reset to 2024.
    child<QComboBox>(s, "cmbAnneeNaissance")->setCurrentText("2023");
    click(s, "monMenu(0)");
    for (const char *name : {"txtNumeroBagueMale", "txtNumeroBagueFemelle", "lblAnneeNaissanceMale",
                             "txtJourAccouplement", "txtMoisAccouplement"})
        QVERIFY2(text(s, name).isEmpty(), name);
    QCOMPARE(text(s, "cmbVoliere"), QStringLiteral("Volière d'été"));
    QCOMPARE(text(s, "cmbNumeroCase"), QStringLiteral("4"));
    QCOMPARE(text(s, "cmbAnneeNaissance"), QStringLiteral("2023"));
    QCOMPARE(text(s, "lblRaceDynaMale"), QStringLiteral("Cauchois"));
    QCOMPARE(text(s, "lblBagueMale"), QStringLiteral("N° Bague"));
}

// Two cases: Quitter restarts the panel once; with the breeding book kept open Quitter does not,
// but the X button still does.
void tst_frmNouveauCouple::closing()
{
    {
        Fixture fx;
        frmNouveauCouple *s = fx.open();
        QPointer<frmNouveauCouple> alive(s);
        click(s, "monMenu(3)");
        // QTRY_VERIFY keeps processing events until the QPointer clears, so a deletion deferred to
        // the event loop also passes.
        QTRY_VERIFY(!alive);
        QCOMPARE(fx.hub->panelRestarts, 1);
    }
    {
        // "Quitter" while the breeding book stays open behind: the panel stays away.
        Fixture fx;
        fx.breeding.session().breedingBookKeptOpen = true;
        QPointer<frmNouveauCouple> s = fx.open();
        click(s, "monMenu(3)");
        QTRY_VERIFY(!s);
        QCOMPARE(fx.hub->panelRestarts, 0);
        // The same hub opens a fresh screen to try the X button.
        frmNouveauCouple *again = fx.open();
        click(again, "cmdCroix");
        QCOMPARE(fx.hub->panelRestarts, 1);
    }
}

NIDAREL_TEST_MAIN(tst_frmNouveauCouple)
#include "tst_frmNouveauCouple.moc"

// "Propositions d'accouplements" with only the male typed: a double-click on the first partner
// proposed puts her in the female box and shows her details; with both typed nothing changes.
void tst_frmNouveauCouple::proposalsFillTheEmptyBox()
{
    Fixture fx;
    // F2 is created before F1, yet row 0 of the proposals is expected to be F1.
    fx.breeding.record("M1", 2022, "Male");
    for (const char *ring : {"F2", "F1"})
        fx.breeding.record(ring, 2022, "Femelle");
    // All three records are set alive and Bleu; the female's variety then shows after the
    // double-click.
    fx.breeding.value("UPDATE Identites SET vivant = 1, variete = 'Bleu'");
    frmNouveauCouple *s = fx.open();
    type(s, "txtNumeroBagueMale", "M1");
    // Set so the hub opens the proposals dialog that whenModal drives; set back to false below,
    // where the hub's proposedPartner is used instead.
    fx.hub->openRealProposals = true;
    bool missed = false;
    whenModal(
        [](QWidget *dialog) {
            doubleClickRow(child<QTableView>(dialog, "grdPartenaires"), 0);
        },
        &missed);
    click(s, "monMenu(1)");
    QVERIFY(!missed);
    // The call text carries the male ring and an empty female ring, hence the trailing space.
    QCOMPARE(fx.hub->calls, QStringList{"proposeMatings M1 "});
    QCOMPARE(text(s, "txtNumeroBagueFemelle"), QStringLiteral("F1"));
    QCOMPARE(text(s, "txtVarieteFemelle"), QStringLiteral("Bleu"));
    QVERIFY(fx.prompter().texts().isEmpty());

    fx.hub->openRealProposals = false;
    // With both rings filled, a proposed F2 must neither replace F1 nor touch the male ring.
    fx.hub->proposedPartner = QStringLiteral("F2");
    click(s, "monMenu(1)");
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("proposeMatings M1 F1"));
    QCOMPARE(text(s, "txtNumeroBagueMale"), QStringLiteral("M1"));
    QCOMPARE(text(s, "txtNumeroBagueFemelle"), QStringLiteral("F1"));
}
