/*
 * Tests the new-record screen by opening it through a test hub on a breeding fixture and driving
 * its widgets by object name. The ScreenDriver helpers type into fields and click buttons;
 * monMenu(1) saves. Results are checked through the prompter's recorded messages and through row
 * counts and values in Identites, Liaisons and EnfantsParents. The fixture remembers the records
 * it created itself, so the Liaisons count isolates the rows the screen wrote. Parent checks go
 * through the parents panel filled by fillParents. When several matings match, whenConfirmShows
 * answers the modal confirmation that the save click opens.
 */
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/records/frmNouvelleFiche.h"
#include "ui/reproduction/frmConfirmCouple.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <QtTest>
#include <memory>

using ScreenDriver::child;
using ScreenDriver::click;
using ScreenDriver::type;

namespace {

// A null QVariant that still has the QString type. addRecord turns it into an empty sex string,
// and sexDeclaration_data can carry it in a QVariant column like any other value.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// One breeding file, a hub and the screen opened through it.
struct Fixture : BreedingFixture
{
    // Created on the first open() and kept afterwards. Later opens in the same test therefore go
    // through the same hub, with its recorded announcements, restarts and editor contexts.
    std::unique_ptr<TestHub> hub;
    // Each entry also owns a Liaisons row; count() subtracts those rows.
    QList<qint64> made; // the test's own records, each with its Liaisons row

    ScriptedPrompter &prompter() { return env.prompter; }

    // Returns null if the hub opens something that is not a frmNouvelleFiche. Tests that care
    // check the pointer with QVERIFY.
    frmNouvelleFiche *open()
    {
        if (!hub) {
            hub = std::make_unique<TestHub>(env.session);
            hub->mdiArea()->show();
        }
        auto *screen = qobject_cast<frmNouvelleFiche *>(hub->openScreen(QStringLiteral("frmNouvelleFiche")));
        return screen;
    }

    qint64 addRecord(const QString &ring, const QVariant &sexe, int year = 2022)
    {
        // A null sex is passed on as an empty string.
        const qint64 ref = record(ring, year, sexe.isNull() ? QString() : sexe.toString());
        made << ref;
        return ref;
    }
    qint64 addCouple(qint64 male, qint64 female) { return couple(male, female); }
    qint64 addAviary(const QString &name) { return aviary(name); }
    qint64 addMating(qint64 couple, const QString &year, qint64 aviary, int box)
    {
        // The year is given as text and converted with toInt; "2024" becomes 2024.
        return mating(couple, year.toInt(), aviary, box, 1, 2);
    }
    // Rows of a table; for Liaisons, the rows the screen wrote (not those of the test's records).
    int count(const QString &table) const
    {
        if (table != QLatin1String("Liaisons"))
            return BreedingFixture::count(table);
        int own = 0;
        for (qint64 ref : made)
            own += value("SELECT COUNT(*) FROM Liaisons WHERE refFicheLiaison = ?", {ref}).toInt();
        return BreedingFixture::count(table) - own;
    }
};

// Male M1 and female F1 with their couple; matings are added by each test.
struct CoupleFixture : Fixture
{
    // Members are initialised in declaration order, so both parents exist before addCouple uses
    // their keys.
    qint64 male = addRecord(QStringLiteral("M1"), QStringLiteral("Male"));
    qint64 female = addRecord(QStringLiteral("F1"), QStringLiteral("Femelle"));
    qint64 couple = addCouple(male, female);
    qint64 aviary = addAviary(QStringLiteral("Volière du fond"));
};

// The click happens only when the box is unchecked, because a click toggles it. Calling this on an
// open panel would otherwise hide it.
void fillParents(frmNouvelleFiche *f, const QString &male, const QString &female)
{
    if (!child<QCheckBox>(f, "chkParents")->isChecked())
        child<QCheckBox>(f, "chkParents")->click();
    type(child<QLineEdit>(f, "txtNumeroBagueMale"), male);
    type(child<QLineEdit>(f, "txtNumeroBagueFemelle"), female);
}

// Runs action on the mating confirmation once it is shown modally.
void whenConfirmShows(std::function<void(frmConfirmCouple *)> action, bool *seen)
{
    // The timer has no parent; each path that stops it also releases it with deleteLater.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // Shared so the count survives between calls of the copied lambda. After 300 ticks of 10 ms,
    // about 3 seconds, it gives up and leaves *seen false, which the caller asserts.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, seen, tries] {
        if (auto *dialog = qobject_cast<frmConfirmCouple *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *seen = true;
            action(dialog);
        } else if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Clicks the centre of column 3 of the row through the viewport, selecting the row as a mouse user
// would.
void clickRow(QTableView *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class tst_frmNouvelleFiche : public QObject
{
    Q_OBJECT
private slots:
    void loadsCaptionsAndLists();
    void newRecord_data();
    void newRecord();
    void emptyRingNumberUsesRenamedLabel();
    void duplicateRefused();
    void ringNumberLimitedTo15();
    void badBirthDate_data();
    void badBirthDate();
    void existingRecordOption();
    void productOneMating();
    void productSeveralMatings_data();
    void productSeveralMatings();
    void productNoMatingThatYear();
    void coupleMissing();
    void parentRefused_data();
    void parentRefused();
    void noRecordAtAll();
    void sexDeclaration_data();
    void sexDeclaration();
    void alreadyDeclaredProduct();
    void afficheInfoFillsPanel();
    void parentsPanelWidensWindow();
    void parentsPanelStaysInsideTheWorkArea_data();
    void parentsPanelStaysInsideTheWorkArea();
    void nouvelleFicheClears();
    void plusButtonsRefillLists_data();
    void plusButtonsRefillLists();
    void rememberedStrainAndVariety();
    void savingAnnouncesTheRecord();
    void soundOnActivation();
    void staysInFrontWhenLeft();
};

// Three varieties are inserted out of order to check that the list is sorted.
void tst_frmNouvelleFiche::loadsCaptionsAndLists()
{
    Fixture fx;
    Sql::run(fx.db(), "INSERT INTO Varietes (nomVariete) VALUES ('Rouge'), ('écaillé'), ('Bleu')");
    frmNouvelleFiche *f = fx.open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Nouvelle Fiche"));
    QCOMPARE(child<QLabel>(f, "lblTitre")->text(), QStringLiteral("Nouvelle Fiche"));
    QCOMPARE(child<QLabel>(f, "lblBague")->text(), QStringLiteral("N° Bague"));
    QCOMPARE(child<QLabel>(f, "lblSouche")->text(), QStringLiteral("Souche"));
    QCOMPARE(child<QLineEdit>(f, "txtRaceDyna")->text(), QStringLiteral("Cauchois"));
    QCOMPARE(f->findChild<QLabel *>("lblRaceFemelle")->text(), QStringLiteral("Cauchois"));
    QVERIFY(child<QRadioButton>(f, "optSexe(2)")->isChecked());
    QCOMPARE(child<QRadioButton>(f, "optSexe(2)")->text(), QStringLiteral("?"));
    // 31 birth years, newest first. The entry just after the newest is preselected.
    QCOMPARE(child<QComboBox>(f, "cmbAnneeNaissance")->count(), 31);
    QCOMPARE(child<QComboBox>(f, "cmbAnneeNaissance")->itemText(0), QStringLiteral("2025"));
    QCOMPARE(child<QComboBox>(f, "cmbAnneeNaissance")->currentText(), QStringLiteral("2024"));
    QCOMPARE(child<QComboBox>(f, "cmbAnneeNaissance")->itemText(30), QStringLiteral("1995"));
    // Sorted varieties after a blank entry; no strain at all leaves the list empty.
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->count(), 4);
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->itemText(0), QString());
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->itemText(1), QStringLiteral("Bleu"));
    // "écaillé" sits between "Bleu" and "Rouge". A plain code-point order would put é after R, so
    // the list is sorted by a locale-aware comparison.
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->itemText(2), QStringLiteral("écaillé"));
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->itemText(3), QStringLiteral("Rouge"));
    // Varieties get a leading blank entry, but the empty strain list gets none.
    QCOMPARE(child<QComboBox>(f, "cmbSouche")->count(), 0);
    QVERIFY(!child<QWidget>(f, "cdrParents")->isVisible());
    QVERIFY(!child<QCheckBox>(f, "chkFicheExistante")->isVisible());
    // The parents panel, the existing-record option and the second menu button all start hidden.
    QVERIFY(child<QPushButton>(f, "monMenu(2)")->isHidden());
    QCOMPARE(child<QPushButton>(f, "monMenu(1)")->text(), QStringLiteral("ENREGISTRER CETTE FICHE"));
    QVERIFY(f->findChild<QLabel *>("ImgAide"));
}

// sex is the index of the optSexe button to click: 0 gives Male, 1 gives Femelle and 2 gives the
// unknown "?", which stores NULL. An empty day or month is stored as NULL, while a typed "0" is
// stored as 0. commentLength 10000 checks that a long memo is stored whole.
void tst_frmNouvelleFiche::newRecord_data()
{
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("commentLength");
    QTest::addColumn<QVariant>("expectedSex");
    QTest::addColumn<QVariant>("expectedDay");
    QTest::addColumn<QVariant>("expectedMonth");

    QTest::newRow("male, full date") << 0 << "FR-2024-17"
                                     << "5"
                                     << "4" << 12 << QVariant("Male") << QVariant(5) << QVariant(4);
    QTest::newRow("female, apostrophe, no day or month") << 1 << "L'Aube 3"
                                                         << ""
                                                         << "" << 0 << QVariant("Femelle") << QVariant() << QVariant();
    QTest::newRow("unknown sex, day and month 0, long comment")
        << 2 << "X 9"
        << "0"
        << "0" << 10000 << QVariant() << QVariant(0) << QVariant(0);
}

void tst_frmNouvelleFiche::newRecord()
{
    QFETCH(int, sex);
    QFETCH(QString, ring);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(int, commentLength);
    QFETCH(QVariant, expectedSex);
    QFETCH(QVariant, expectedDay);
    QFETCH(QVariant, expectedMonth);

    Fixture fx;
    // The doubled quote inside the SQL literal makes the strain name "Lignée d'Or". The screen
    // must then store it with its apostrophe intact.
    Sql::run(fx.db(), "INSERT INTO Souches (nomSouche) VALUES ('Lignée d''Or')");
    Sql::run(fx.db(), "INSERT INTO Varietes (nomVariete) VALUES ('Bleu barré')");
    frmNouvelleFiche *f = fx.open();
    click(child<QRadioButton>(f, QStringLiteral("optSexe(%1)").arg(sex)));
    type(child<QLineEdit>(f, "txtNumeroBague"), ring);
    type(child<QLineEdit>(f, "txtJourNaissance"), day);
    type(child<QLineEdit>(f, "txtMoisNaissance"), month);
    child<QComboBox>(f, "cmbAnneeNaissance")->setCurrentIndex(3);
    // Index 1 picks the single inserted strain.
    child<QComboBox>(f, "cmbSouche")->setCurrentIndex(1);
    child<QComboBox>(f, "cmbVariete")->setCurrentIndex(1);
    QString comment;
    // The comment cycles through the letters a to z, so it has the requested length.
    for (int i = 0; i < commentLength; ++i)
        comment += QChar(u'a' + i % 26);
    child<QPlainTextEdit>(f, "txtCommentaire")->setPlainText(comment);
    click(child<QPushButton>(f, "monMenu(1)"));

    // Exactly one message, the save confirmation, and no other prompt.
    QCOMPARE(fx.prompter().texts(), QStringList{"Enregistrée !"});
    QCOMPARE(fx.count("Identites"), 1);
    QSqlQuery q =
        Sql::run(fx.db(), "SELECT refFiche, numeroBague, sexe, jourNaissance, moisNaissance, anneeNaissance, variete, "
                          "souche, MemoIdentites, vivant FROM Identites");
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), ring);
    QCOMPARE(q.value(2).isNull(), !expectedSex.isValid());
    if (expectedSex.isValid())
        QCOMPARE(q.value(2).toString(), expectedSex.toString());
    QCOMPARE(q.value(3).isNull(), !expectedDay.isValid());
    QCOMPARE(q.value(4).isNull(), !expectedMonth.isValid());
    if (expectedDay.isValid())
        QCOMPARE(q.value(3).toInt(), expectedDay.toInt());
    if (expectedMonth.isValid())
        QCOMPARE(q.value(4).toInt(), expectedMonth.toInt());
    QCOMPARE(q.value(5).toInt(), 2022);
    QCOMPARE(q.value(6).toString(), QStringLiteral("Bleu barré"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("Lignée d'Or"));
    QCOMPARE(q.value(8).toString(), comment);
    QCOMPARE(q.value(9).toInt(), 1);
    // Exactly one Liaisons row, for this record.
    QCOMPARE(fx.count("Liaisons"), 1);
    QCOMPARE(fx.value("SELECT refFicheLiaison FROM Liaisons").toLongLong(), q.value(0).toLongLong());
    QCOMPARE(fx.count("EnfantsParents"), 0);
    // The screen stays filled for a similar record.
    QCOMPARE(child<QLineEdit>(f, "txtNumeroBague")->text(), ring);
}

void tst_frmNouvelleFiche::emptyRingNumberUsesRenamedLabel()
{
    Fixture fx;
    // The renamed label is trimmed before use: "Matricule   " shows as "N° Matricule", both on the
    // main field and in the parents panel.
    fx.env.session.labels.ringNumber = QStringLiteral("Matricule   ");
    frmNouvelleFiche *f = fx.open();
    QCOMPARE(child<QLabel>(f, "lblBague")->text(), QStringLiteral("N° Matricule"));
    QCOMPARE(f->findChild<QLabel *>("lblBagueMale")->text(), QStringLiteral("N° Matricule"));
    // A day is typed so that the ring number is the only missing field.
    type(child<QLineEdit>(f, "txtJourNaissance"), "3");
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), QStringList{"Vous Avez oublié de saisir un numero de Matricule"});
    QCOMPARE(fx.count("Identites"), 0);
    QCOMPARE(fx.count("Liaisons"), 0);
}

// An existing ring containing an apostrophe checks that the duplicate lookup copes with the quote.
void tst_frmNouvelleFiche::duplicateRefused()
{
    Fixture fx;
    fx.addRecord(QStringLiteral("D'Artagnan"), QStringLiteral("Male"));
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("D'Artagnan"));
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), QStringList{" Cette fiche éxiste déja "});
    QCOMPARE(fx.count("Identites"), 1);
    QCOMPARE(fx.count("Liaisons"), 0);

    // Blanks around the number and another case name the same record.
    for (const QString &typed :
         {QStringLiteral(" D'Artagnan"), QStringLiteral("D'Artagnan  "), QStringLiteral(" d'artagnan ")}) {
        // Each attempt starts from a cleared prompter and an empty field, so texts() holds only
        // this attempt's message.
        fx.prompter().clear();
        child<QLineEdit>(f, "txtNumeroBague")->clear();
        type(child<QLineEdit>(f, "txtNumeroBague"), typed);
        click(child<QPushButton>(f, "monMenu(1)"));
        QCOMPARE(fx.prompter().texts(), QStringList{" Cette fiche éxiste déja "});
        QCOMPARE(fx.count("Identites"), 1);
    }
}

void tst_frmNouvelleFiche::ringNumberLimitedTo15()
{
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    // Twenty letters are typed, but only the first 15 remain. The day field likewise keeps two of
    // three digits.
    QTest::keyClicks(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(child<QLineEdit>(f, "txtNumeroBague")->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QTest::keyClicks(child<QLineEdit>(f, "txtJourNaissance"), QStringLiteral("123"));
    QCOMPARE(child<QLineEdit>(f, "txtJourNaissance")->text(), QStringLiteral("12"));
}

void tst_frmNouvelleFiche::badBirthDate_data()
{
    // Path 1 uses the existing-record option and path 2 fills the parents panel. Rows on those
    // paths show that the date is checked there too.
    QTest::addColumn<int>("path"); // 0 new record, 1 existing record, 2 with parents
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");

    const QString dayMsg = "Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, ou laissez la "
                           "case vide si vous ne le connaissez pas.";
    const QString monthMsg = "Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, ou laissez la "
                             "case vide si vous ne le connaissez pas.";
    QTest::newRow("letters in day") << 0 << "ab"
                                    << "3"
                                    << "2024" << dayMsg.arg("ab");
    QTest::newRow("day 32") << 0 << "32"
                            << "3"
                            << "2024" << dayMsg.arg("32");
    QTest::newRow("negative day") << 0 << "-1"
                                  << ""
                                  << "2024" << dayMsg.arg("-1");
    QTest::newRow("month 13") << 0 << ""
                              << "13"
                              << "2024" << monthMsg.arg("13");
    QTest::newRow("letters in month") << 0 << "4"
                                      << "x"
                                      << "2024" << monthMsg.arg("x");
    // Day and month are each in range alone, but the combined date does not exist, so a separate
    // message names it.
    QTest::newRow("31 April") << 0 << "31"
                              << "4"
                              << "2024"
                              << "Le 31/04/2024 n'existe pas : vérifiez le jour et le mois de naissance.";
    QTest::newRow("year not a number")
        << 0 << ""
        << ""
        << "20x4"
        << "L'année de naissance « 20x4 » n'est pas valable : choisissez-la dans la liste ou tapez-la avec quatre "
           "chiffres, par exemple 2024.";
    QTest::newRow("no year") << 0 << ""
                             << ""
                             << ""
                             << "Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste.";
    // The upper bound is the year after the newest one in the list, so "2026" is refused while the
    // list's newest year would pass.
    const QString implausible = "L'année de naissance « %1 » n'est pas plausible : tapez une année de 1900 à 2025.";
    QTest::newRow("year 0000") << 0 << ""
                               << ""
                               << "0000" << implausible.arg("0000");
    QTest::newRow("year 1899") << 0 << ""
                               << ""
                               << "1899" << implausible.arg("1899");
    QTest::newRow("year after next year") << 0 << "1"
                                          << "1"
                                          << "2026" << implausible.arg("2026");
    // Two digits are refused as not valid, not as implausible.
    QTest::newRow("year of two digits") << 0 << ""
                                        << ""
                                        << "24"
                                        << "L'année de naissance « 24 » n'est pas valable : choisissez-la dans la "
                                           "liste ou tapez-la avec quatre chiffres, par exemple 2024.";
    QTest::newRow("existing record, year 0000") << 1 << ""
                                                << ""
                                                << "0000" << implausible.arg("0000");
    QTest::newRow("existing record, month 13") << 1 << "1"
                                               << "13"
                                               << "2024" << monthMsg.arg("13");
    QTest::newRow("with parents, letters in day") << 2 << "z"
                                                  << "1"
                                                  << "2024" << dayMsg.arg("z");
}

void tst_frmNouvelleFiche::badBirthDate()
{
    QFETCH(int, path);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, message);

    // U1 has no sex and is coupled with F1, and there is a mating for the year. On path 2 the sex
    // question about U1 would appear if the date were not checked first, so the single expected
    // message shows the order of the checks.
    CoupleFixture fx;
    const qint64 undeclared = fx.addRecord(QStringLiteral("U1"), kNull);
    fx.addCouple(undeclared, fx.female);
    fx.addMating(fx.couple, "2024", fx.aviary, 1);
    frmNouvelleFiche *f = fx.open();
    if (path == 1) {
        // The panel is opened so that the existing-record option can be checked, then closed
        // again. The option stays checked, as existingRecordOption shows, and the notice it raises
        // is cleared.
        child<QCheckBox>(f, "chkParents")->click();
        child<QCheckBox>(f, "chkFicheExistante")->click();
        child<QCheckBox>(f, "chkParents")->click();
        fx.prompter().clear();
        type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("M1"));
    } else {
        type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("NEW1"));
    }
    if (path == 2)
        fillParents(f, QStringLiteral("U1"), QStringLiteral("F1"));
    type(child<QLineEdit>(f, "txtJourNaissance"), day);
    type(child<QLineEdit>(f, "txtMoisNaissance"), month);
    // Editable text lets the year field hold values the list does not offer, such as "20x4" or an
    // empty string.
    child<QComboBox>(f, "cmbAnneeNaissance")->setEditText(year);
    click(child<QPushButton>(f, "monMenu(1)"));

    // The message alone: no question about the undeclared parent, nothing written.
    QCOMPARE(fx.prompter().texts(), QStringList{message});
    // Three identities are M1, F1 and U1: no record was created.
    QCOMPARE(fx.count("Identites"), 3);
    QCOMPARE(fx.count("Liaisons"), 0);
    QCOMPARE(fx.count("EnfantsParents"), 0);
    // U1's sex stays NULL, so no declaration happened.
    QVERIFY(fx.value("SELECT sexe FROM Identites WHERE numeroBague = 'U1'").isNull());
    QSqlQuery q = Sql::run(fx.db(), "SELECT jourNaissance, moisNaissance, anneeNaissance FROM Identites "
                                    "WHERE numeroBague = 'M1'");
    QVERIFY(q.next());
    // M1's birth date is still NULL and its year unchanged, so the existing-record path wrote
    // nothing either.
    QVERIFY(q.value(0).isNull());
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toInt(), 2022);
}

void tst_frmNouvelleFiche::existingRecordOption()
{
    Fixture fx;
    // An apostrophe in the ring checks that the existing-record lookup quotes correctly.
    const qint64 ref = fx.addRecord(QStringLiteral("E'1"), QStringLiteral("Femelle"), 2019);
    Sql::run(fx.db(),
             "UPDATE Identites SET jourNaissance = 3, moisNaissance = 7, variete = 'Vieille' WHERE refFiche = ?",
             {ref});
    frmNouvelleFiche *f = fx.open();
    child<QCheckBox>(f, "chkParents")->click();
    QVERIFY(child<QCheckBox>(f, "chkFicheExistante")->isVisible());
    child<QCheckBox>(f, "chkFicheExistante")->click();
    // Checking the option shows one notice: the identity will be replaced by what is entered now.
    QCOMPARE(fx.prompter().texts(),
             QStringList{"les paramètres d'identités de cette fiche seront ceux que vous définirez maintenant "});
    // Hidden again, the option still chooses the existing-record path.
    child<QCheckBox>(f, "chkParents")->click();
    QVERIFY(!child<QCheckBox>(f, "chkFicheExistante")->isVisible());
    QVERIFY(child<QCheckBox>(f, "chkFicheExistante")->isChecked());
    fx.prompter().clear();

    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("Inconnue"));
    click(child<QPushButton>(f, "monMenu(1)"));
    // The existing-record path refuses a ring that is not on file.
    QCOMPARE(fx.prompter().texts(), QStringList{" Cette fiche n'éxiste pas "});
    fx.prompter().clear();

    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("E'1"));
    click(child<QRadioButton>(f, "optSexe(0)"));
    child<QPlainTextEdit>(f, "txtCommentaire")->setPlainText(QStringLiteral("Bague changée d'aile"));
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), QStringList{});
    QSqlQuery q = Sql::run(fx.db(),
                           "SELECT jourNaissance, moisNaissance, anneeNaissance, variete, MemoIdentites, sexe, "
                           "numeroBague FROM Identites WHERE refFiche = ?",
                           {ref});
    QVERIFY(q.next());
    // On this path an empty day and month are written as 0, not NULL, unlike newRecord. The year
    // becomes the preselected one, and the old variety is replaced by the empty selection.
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(!q.value(0).isNull());
    QCOMPARE(q.value(1).toInt(), 0);
    QVERIFY(!q.value(1).isNull());
    QCOMPARE(q.value(2).toInt(), 2024);
    QCOMPARE(q.value(3).toString(), QString());
    QCOMPARE(q.value(4).toString(), QStringLiteral("Bague changée d'aile"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("Femelle")); // the sex is not touched
    // The record was updated in place: still one identity and no new Liaisons row.
    QCOMPARE(fx.count("Identites"), 1);
    QCOMPARE(fx.count("Liaisons"), 0);
}

void tst_frmNouvelleFiche::productOneMating()
{
    CoupleFixture fx;
    // Only one mating matches the birth year, so the product is linked to it without the
    // confirmation dialog.
    fx.addMating(fx.couple, "2023", fx.aviary, 2); // another year: not asked about
    const qint64 mating = fx.addMating(fx.couple, "2024", fx.aviary, 3);
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P'tit 1"));
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F1"));
    click(child<QPushButton>(f, "monMenu(1)"));

    QCOMPARE(fx.prompter().texts(), QStringList{"Nouveau Produit enregistré"});
    // The ring contains an apostrophe, so it is bound as a parameter rather than written into the
    // SQL.
    const qint64 child = fx.value("SELECT refFiche FROM Identites WHERE numeroBague = ?", {"P'tit 1"}).toLongLong();
    QVERIFY(child > 0);
    QCOMPARE(fx.count("Liaisons"), 1);
    QCOMPARE(fx.count("EnfantsParents"), 1);
    QSqlQuery q = Sql::run(fx.db(), "SELECT refFicheEnfant, refCouple, refDetailAccouplement FROM EnfantsParents");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), child);
    QCOMPARE(q.value(1).toLongLong(), fx.couple);
    QCOMPARE(q.value(2).toLongLong(), mating);
}

void tst_frmNouvelleFiche::productSeveralMatings_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("second row chosen") << "second";
    QTest::newRow("validated without a row, then first row") << "forgot";
    QTest::newRow("chosen later") << "later";
}

// The couple has two matings in 2024, one in 2023, and another couple also has one in 2024. The
// dialog must list only this couple's matings of that year, hence 2 rows. The test also expects
// them in the order they were added, so row 1 is second and row 0 is first.
void tst_frmNouvelleFiche::productSeveralMatings()
{
    QFETCH(QString, answer);
    CoupleFixture fx;
    const qint64 first = fx.addMating(fx.couple, "2024", fx.aviary, 3);
    fx.addMating(fx.couple, "2023", fx.aviary, 4);
    const qint64 second = fx.addMating(fx.couple, "2024", fx.addAviary(QStringLiteral("L'autre")), 5);
    const qint64 other = fx.addCouple(fx.addRecord("M2", "Male"), fx.female);
    fx.addMating(other, "2024", fx.aviary, 6);

    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P2"));
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F1"));

    bool seen = false;
    int rows = -1;
    QStringList messagesInDialog;
    // Registered before the save click because the dialog is modal. The lambda captures by
    // reference and runs while the click below is still in progress.
    whenConfirmShows(
        [&](frmConfirmCouple *d) {
            auto *grid = d->findChild<QTableView *>(QStringLiteral("MSHFlexGrid1"));
            auto *valider = d->findChild<QPushButton *>(QStringLiteral("cmdValider"));
            rows = grid->model()->rowCount();
            if (answer == "second") {
                clickRow(grid, 1);
                click(valider);
            } else if (answer == "forgot") {
                click(valider);
                messagesInDialog = fx.prompter().texts();
                QVERIFY(d->isVisible());
                clickRow(grid, 0);
                click(valider);
            } else {
                clickRow(grid, 1);
                click(d->findChild<QPushButton *>(QStringLiteral("cmdAnnuler")));
            }
        },
        &seen);
    click(child<QPushButton>(f, "monMenu(1)"));

    QVERIFY(seen);
    QCOMPARE(rows, 2);
    const qint64 child = fx.value("SELECT refFiche FROM Identites WHERE numeroBague = 'P2'").toLongLong();
    QVERIFY(child > 0);
    // In every case the record itself is saved with exactly one Liaisons row, whatever was chosen
    // in the dialog.
    QCOMPARE(fx.count("Liaisons"), 1);
    if (answer == "later") {
        QCOMPARE(fx.prompter().texts(),
                 QStringList{" La fiche à été enregistrée mais les parents n'ont pas été identifiés, pour identifier "
                             "les parents il vous faut cocher l'option (Cette fiche existe déjà...) en indiquant les "
                             "numéros de bagues des fiches Male et Femelle puis cliquez sur enregistrer"});
        QCOMPARE(fx.count("EnfantsParents"), 0);
        return;
    }
    if (answer == "forgot")
        QCOMPARE(messagesInDialog, QStringList{"Vous avez oublié de selectionner une ligne"});
    QCOMPARE(fx.prompter().last(), QStringLiteral("Nouveau Produit enregistré"));
    QCOMPARE(fx.count("EnfantsParents"), 1);
    QCOMPARE(fx.value("SELECT refDetailAccouplement FROM EnfantsParents WHERE refFicheEnfant = ? AND refCouple = ?",
                      {child, fx.couple})
                 .toLongLong(),
             answer == "second" ? second : first);
}

void tst_frmNouvelleFiche::productNoMatingThatYear()
{
    CoupleFixture fx;
    // The only mating is in 2023, while the birth year is the preselected 2024. The record is
    // saved, and the message says it has no parents.
    fx.addMating(fx.couple, "2023", fx.aviary, 1);
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P3"));
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F1"));
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(),
             QStringList{" Ce couple n'a aucun accouplement enregistré pour l'année 2024, la fiche a été enregistrée "
                         "sans ses parents"});
    QCOMPARE(fx.value("SELECT COUNT(*) FROM Identites WHERE numeroBague = 'P3'").toInt(), 1);
    QCOMPARE(fx.count("Liaisons"), 1);
    QCOMPARE(fx.count("EnfantsParents"), 0);
}

void tst_frmNouvelleFiche::coupleMissing()
{
    CoupleFixture fx;
    // A second male that has no couple with F1.
    fx.addRecord(QStringLiteral("M2"), QStringLiteral("Male"));
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P4"));
    fillParents(f, QStringLiteral("M2"), QStringLiteral("F1"));
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), QStringList{" Ce couple n'éxiste pas  "});
    QCOMPARE(fx.count("Identites"), 3);
    QCOMPARE(fx.count("Liaisons"), 0);
}

void tst_frmNouvelleFiche::parentRefused_data()
{
    QTest::addColumn<QString>("male");
    QTest::addColumn<QString>("female");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown male") << "M9"
                                  << "F1"
                                  << "le Numero de bague M9 :Male, n'existe pas";
    QTest::newRow("unknown female") << "M1"
                                    << "F'9"
                                    << "le Numero de bague F'9 :Femelle, n'existe pas";
    QTest::newRow("no male typed") << ""
                                   << "F1"
                                   << "Vous avez oublié de saisir un numero de Bague Male!";
    QTest::newRow("no female typed") << "M1"
                                     << ""
                                     << "Vous avez oublié de saisir un numero de Bague femelle !";
    // The same ring in both boxes makes one side's sex check fail. F1 in the male box is refused
    // as a female, and M1 in the female box is refused as a male.
    QTest::newRow("male is a female") << "F1"
                                      << "F1"
                                      << "Le numéro de Bague F1 appartient à une fiche 'Femelle'";
    QTest::newRow("female is a male") << "M1"
                                      << "M1"
                                      << "Le numéro de Bague M1 appartient a une fiche 'Male'";
}

void tst_frmNouvelleFiche::parentRefused()
{
    QFETCH(QString, male);
    QFETCH(QString, female);
    QFETCH(QString, message);
    CoupleFixture fx;
    fx.addMating(fx.couple, "2024", fx.aviary, 1);
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P5"));
    fillParents(f, male, female);
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), QStringList{message});
    // Only the fixture's two parents remain, so the product was not saved.
    QCOMPARE(fx.count("Identites"), 2);
    QCOMPARE(fx.count("EnfantsParents"), 0);
}

void tst_frmNouvelleFiche::noRecordAtAll()
{
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P6"));
    // The breeding holds no record at all. Both looking up a parent and saving give the same
    // message, and nothing is saved.
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F1"));
    const QString message = "Il n'existe dans cette race aucune fiche existante ,donc pour l'instant vous ne pouvez "
                            "pas creer de couples";
    click(child<QPushButton>(f, "AfficheInfo(0)"));
    QCOMPARE(fx.prompter().texts(), QStringList{message});
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(), (QStringList{message, message}));
    QCOMPARE(fx.count("Identites"), 0);
}

void tst_frmNouvelleFiche::sexDeclaration_data()
{
    QTest::addColumn<QVariant>("storedSex");
    QTest::addColumn<bool>("yes");
    // A NULL sex and a stored "?" both count as undeclared. Answering No is checked only for NULL.
    QTest::newRow("not set, Yes") << kNull << true;
    QTest::newRow("not set, No") << kNull << false;
    QTest::newRow("'?', Yes") << QVariant("?") << true;
}

void tst_frmNouvelleFiche::sexDeclaration()
{
    QFETCH(QVariant, storedSex);
    QFETCH(bool, yes);
    Fixture fx;
    const qint64 male = fx.addRecord(QStringLiteral("M1"), QStringLiteral("Male"));
    const qint64 female = fx.addRecord(QStringLiteral("F'u"), storedSex);
    const qint64 couple = fx.addCouple(male, female);
    const qint64 mating = fx.addMating(couple, "2024", fx.addAviary("A"), 1);
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("P7"));
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F'u"));
    // The answer is queued before the click; the prompter consumes it when the question is asked.
    fx.prompter().answers.enqueue(yes);
    click(child<QPushButton>(f, "monMenu(1)"));

    QCOMPARE(fx.prompter().shown.first().text,
             QStringLiteral("le sexe de la fiche F'u n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en "
                            "tant que 'Femelle' ?"));
    QCOMPARE(fx.prompter().shown.first().title, QStringLiteral("Attention !"));
    QVERIFY(fx.prompter().shown.first().question);
    QCOMPARE(fx.prompter().unexpectedQuestions, 0);
    // Yes stores the female's sex and continues to the single-mating link.
    if (yes) {
        QCOMPARE(fx.value("SELECT sexe FROM Identites WHERE refFiche = ?", {female}).toString(),
                 QStringLiteral("Femelle"));
        QCOMPARE(fx.prompter().last(), QStringLiteral("Nouveau Produit enregistré"));
        QCOMPARE(fx.value("SELECT refDetailAccouplement FROM EnfantsParents").toLongLong(), mating);
    } else {
        QCOMPARE(fx.prompter().shown.size(), 1);
        QVERIFY(fx.value("SELECT sexe FROM Identites WHERE refFiche = ?", {female}).isNull());
        QCOMPARE(fx.count("Identites"), 2);
        QCOMPARE(fx.count("EnfantsParents"), 0);
    }
}

void tst_frmNouvelleFiche::alreadyDeclaredProduct()
{
    CoupleFixture fx;
    const qint64 mating = fx.addMating(fx.couple, "2024", fx.aviary, 1);
    const qint64 product = fx.addRecord(QStringLiteral("E1"), QStringLiteral("Male"), 2020);
    // E1 is already linked to the couple's mating, so the existing-record path finds a parent link
    // for it.
    fx.product(product, fx.couple, mating);
    frmNouvelleFiche *f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("E1"));
    fillParents(f, QStringLiteral("M1"), QStringLiteral("F1"));
    // The option can be checked only now, because the panel that holds it is opened by
    // fillParents. Clearing the prompter removes the option's notice.
    child<QCheckBox>(f, "chkFicheExistante")->click();
    fx.prompter().clear();
    type(child<QLineEdit>(f, "txtJourNaissance"), QStringLiteral("9"));
    click(child<QPushButton>(f, "monMenu(1)"));
    QCOMPARE(fx.prompter().texts(),
             QStringList{"Cette fiche a déja été déclaré par un couple de geniteur, abandon de l'enregistrement"});
    // The identity is updated, the link is not doubled.
    QCOMPARE(fx.value("SELECT jourNaissance FROM Identites WHERE refFiche = ?", {product}).toInt(), 9);
    QCOMPARE(fx.value("SELECT anneeNaissance FROM Identites WHERE refFiche = ?", {product}).toInt(), 2024);
    QCOMPARE(fx.count("EnfantsParents"), 1);
    QCOMPARE(fx.count("Liaisons"), 0);
}

void tst_frmNouvelleFiche::afficheInfoFillsPanel()
{
    Fixture fx;
    const qint64 male = fx.addRecord(QStringLiteral("M1"), QStringLiteral("Male"));
    Sql::run(fx.db(),
             "UPDATE Identites SET variete = 'Bleu', jourNaissance = 2, moisNaissance = 3, souche = 'S''1' "
             "WHERE refFiche = ?",
             {male});
    fx.addRecord(QStringLiteral("F1"), QStringLiteral("Femelle"), 2021);
    frmNouvelleFiche *f = fx.open();
    child<QCheckBox>(f, "chkParents")->click();
    type(child<QLineEdit>(f, "txtNumeroBagueMale"), QStringLiteral("M1"));
    // AfficheInfo(0) looks up the male box and fills the male labels from the record; the year
    // comes from the fixture's default 2022.
    click(child<QPushButton>(f, "AfficheInfo(0)"));
    QCOMPARE(fx.prompter().texts(), QStringList{});
    QCOMPARE(f->findChild<QLabel *>("lblVarieteMale")->text(), QStringLiteral("Bleu"));
    QCOMPARE(f->findChild<QLabel *>("lblJourMale")->text(), QStringLiteral("2"));
    QCOMPARE(f->findChild<QLabel *>("lblMoisMale")->text(), QStringLiteral("3"));
    QCOMPARE(f->findChild<QLabel *>("lblAnneeMale")->text(), QStringLiteral("2022"));
    QCOMPARE(f->findChild<QLabel *>("lblSoucheMale")->text(), QStringLiteral("S'1"));

    // As the breeding book does it: fill the box, then look the parent up.
    f->findChild<QLineEdit *>("txtNumeroBagueFemelle")->setText(QStringLiteral("F1"));
    // Called directly with index 1 for the female box. F1 has no variety, so its label is empty.
    f->AfficheInfo_Click(1);
    QCOMPARE(f->findChild<QLabel *>("lblAnneeFemelle")->text(), QStringLiteral("2021"));
    QCOMPARE(f->findChild<QLabel *>("lblVarieteFemelle")->text(), QString());

    // A failed check empties the panel's values.
    type(child<QLineEdit>(f, "txtNumeroBagueMale"), QStringLiteral("F1"));
    click(child<QPushButton>(f, "AfficheInfo(0)"));
    QCOMPARE(fx.prompter().last(), QStringLiteral("Le numéro de Bague F1 appartient à une fiche 'Femelle'"));
    QCOMPARE(f->findChild<QLabel *>("lblVarieteMale")->text(), QString());
    QCOMPARE(f->findChild<QLabel *>("lblAnneeMale")->text(), QString());
}

void tst_frmNouvelleFiche::parentsPanelWidensWindow()
{
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    QVERIFY(sub);
    QApplication::processEvents();
    const int narrow = f->width();
    const QSize narrowSize = f->size();
    const int narrowFrame = sub->width();
    const int narrowFrameHeight = sub->height();
    // Showing the parents panel must widen both the screen and its subwindow frame by more than
    // 300 px. The frame always stays at least as wide as the screen.
    child<QCheckBox>(f, "chkParents")->click();
    QApplication::processEvents();
    QVERIFY(child<QWidget>(f, "cdrParents")->isVisible());
    QVERIFY(child<QCheckBox>(f, "chkFicheExistante")->isVisible());
    QVERIFY2(f->width() > narrow + 300, qPrintable(QString::number(f->width())));
    QVERIFY(sub->width() > narrowFrame + 300);
    QVERIFY(sub->width() >= f->width());
    child<QCheckBox>(f, "chkParents")->click();
    QApplication::processEvents();
    QVERIFY(!child<QWidget>(f, "cdrParents")->isVisible());
    // Hiding the panel restores the screen's exact earlier size. The frame shrinks back to no more
    // than its earlier size while still containing the screen.
    QCOMPARE(f->size(), narrowSize);
    // The frame fits the narrow screen again (within its own border).
    QVERIFY(sub->width() <= narrowFrame);
    QVERIFY(sub->width() >= f->width());
    QVERIFY(sub->height() <= narrowFrameHeight);
    QVERIFY(sub->height() >= f->height());
}

void tst_frmNouvelleFiche::parentsPanelStaysInsideTheWorkArea_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
}

// Widened where it stands, the window would start its parent frames beyond the right edge.
void tst_frmNouvelleFiche::parentsPanelStaysInsideTheWorkArea()
{
    QFETCH(QSize, area);
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    QMdiArea *mdi = fx.hub->mdiArea();
    mdi->resize(area);
    QApplication::processEvents();
    auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    // The frame is placed 10 px from the right edge. Widening in place would push it out of the
    // work area, so after the panel opens the whole frame must lie inside the viewport.
    sub->move(area.width() - sub->width() - 10, 40);
    child<QCheckBox>(f, "chkParents")->click();
    QApplication::processEvents();
    const QRect work = mdi->viewport()->rect();
    QVERIFY2(work.contains(sub->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                            .arg(sub->x())
                                                            .arg(sub->y())
                                                            .arg(sub->width())
                                                            .arg(sub->height())
                                                            .arg(work.width())
                                                            .arg(work.height())));
    QVERIFY(child<QWidget>(f, "cdrParents")->isVisible());
}

void tst_frmNouvelleFiche::nouvelleFicheClears()
{
    Fixture fx;
    Sql::run(fx.db(), "INSERT INTO Souches (nomSouche) VALUES ('S1')");
    frmNouvelleFiche *f = fx.open();
    click(child<QRadioButton>(f, "optSexe(1)"));
    type(child<QLineEdit>(f, "txtNumeroBague"), "N1");
    type(child<QLineEdit>(f, "txtJourNaissance"), "1");
    type(child<QLineEdit>(f, "txtMoisNaissance"), "2");
    child<QPlainTextEdit>(f, "txtCommentaire")->setPlainText("texte");
    // A strain and a year are chosen so the test can check that clearing keeps them.
    child<QComboBox>(f, "cmbSouche")->setCurrentIndex(1);
    child<QComboBox>(f, "cmbAnneeNaissance")->setCurrentIndex(4);
    child<QCheckBox>(f, "chkParents")->click();
    type(child<QLineEdit>(f, "txtNumeroBagueMale"), "M1");
    // monMenu(0) empties the typed fields and the comment, closes the parents panel and resets the
    // sex to "?". It also empties txtRaceDyna.
    click(child<QPushButton>(f, "monMenu(0)"));

    QVERIFY(child<QLineEdit>(f, "txtNumeroBague")->text().isEmpty());
    QVERIFY(child<QLineEdit>(f, "txtJourNaissance")->text().isEmpty());
    QVERIFY(child<QLineEdit>(f, "txtMoisNaissance")->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>(f, "txtCommentaire")->toPlainText().isEmpty());
    QVERIFY(child<QLineEdit>(f, "txtNumeroBagueMale")->text().isEmpty());
    QVERIFY(child<QLineEdit>(f, "txtRaceDyna")->text().isEmpty());
    QVERIFY(!child<QCheckBox>(f, "chkParents")->isChecked());
    QVERIFY(child<QRadioButton>(f, "optSexe(2)")->isChecked());
    // The strain and year choices survive the clear: index 4 of a list starting at 2025 is 2021.
    QCOMPARE(child<QComboBox>(f, "cmbSouche")->currentText(), QStringLiteral("S1"));
    QCOMPARE(child<QComboBox>(f, "cmbAnneeNaissance")->currentText(), QStringLiteral("2021"));
    QCOMPARE(child<QLabel>(f, "lblBague")->text(), QStringLiteral("N° Bague"));
    QCOMPARE(child<QLabel>(f, "lblTitre")->text(), QStringLiteral("Nouvelle Fiche"));
    QCOMPARE(fx.count("Identites"), 0);
}

void tst_frmNouvelleFiche::plusButtonsRefillLists_data()
{
    QTest::addColumn<bool>("strains");
    QTest::newRow("strains") << true;
    QTest::newRow("varieties") << false;
}

void tst_frmNouvelleFiche::plusButtonsRefillLists()
{
    QFETCH(bool, strains);
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    QComboBox *combo = strains ? child<QComboBox>(f, "cmbSouche") : child<QComboBox>(f, "cmbVariete");
    QCOMPARE(combo->count(), 0);
    // Stands in for the list editor. It inserts one name into whichever table and field the screen
    // handed to the editor, as a user adding an entry would.
    fx.hub->onListEditor = [&](const QString &) {
        // What a user adds in the editor, in the table it was opened on.
        const NameList list = fx.hub->listEditorContexts.last().list;
        Sql::run(fx.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(list.table, list.nameField),
                 {QStringLiteral("Neuve d'hier")});
    };
    click(strains ? child<QPushButton>(f, "newSouche") : child<QPushButton>(f, "NewVariete"));
    QCOMPARE(fx.hub->listEditorTitles, QStringList{strains ? "Souche" : "variété"});
    const ListContext &given = fx.hub->listEditorContexts.last();
    QCOMPARE(given.list.table, strains ? QStringLiteral("Souches") : QStringLiteral("Varietes"));
    QCOMPARE(given.currentCaption, QStringLiteral("Liste en cours :"));
    QCOMPARE(given.addCaption, QStringLiteral("Ajout de :"));
    // After the editor returns, the combo is refilled from the table: the leading entry plus the
    // new name. The selection stays on index 0 and does not jump to the addition.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("Neuve d'hier"));
    QCOMPARE(combo->currentIndex(), 0);
}

void tst_frmNouvelleFiche::rememberedStrainAndVariety()
{
    Fixture fx;
    Sql::run(fx.db(), "INSERT INTO Souches (nomSouche) VALUES ('Souche A'), ('Souche B')");
    Sql::run(fx.db(), "INSERT INTO Varietes (nomVariete) VALUES ('Rouge'), ('Bleu')");
    QPointer<frmNouvelleFiche> f = fx.open();
    // No strain has been remembered yet, so nothing is selected.
    QCOMPARE(child<QComboBox>(f, "cmbSouche")->currentIndex(), -1); // nothing remembered yet
    child<QComboBox>(f, "cmbSouche")->setCurrentText("Souche B");
    child<QComboBox>(f, "cmbVariete")->setCurrentText("Rouge");
    // monMenu(3) closes the screen and stores the chosen strain and variety in the settings. It
    // restarts no panel.
    click(child<QPushButton>(f, "monMenu(3)"));
    QTRY_VERIFY(f.isNull());
    QCOMPARE(fx.env.settings.read("Nidarel", "PigeonsCauchois", "Souche"), QStringLiteral("Souche B"));
    QCOMPARE(fx.env.settings.read("Nidarel", "PigeonsCauchois", "Variete"), QStringLiteral("Rouge"));
    QCOMPARE(fx.hub->panelRestarts, 0);

    f = fx.open();
    QCOMPARE(child<QComboBox>(f, "cmbSouche")->currentText(), QStringLiteral("Souche B"));
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->currentText(), QStringLiteral("Rouge"));
    child<QComboBox>(f, "cmbSouche")->setCurrentText("Souche A");
    child<QComboBox>(f, "cmbVariete")->setCurrentText("Bleu");
    // The close cross discards the new choices and counts one panel restart. The stored strain is
    // still the earlier one, and reopening shows it.
    click(child<QPushButton>(f, "cmdCroix"));
    QTRY_VERIFY(f.isNull());
    QCOMPARE(fx.hub->panelRestarts, 1);
    QCOMPARE(fx.env.settings.read("Nidarel", "PigeonsCauchois", "Souche"), QStringLiteral("Souche B"));

    f = fx.open();
    QCOMPARE(child<QComboBox>(f, "cmbSouche")->currentText(), QStringLiteral("Souche B"));
    QCOMPARE(child<QComboBox>(f, "cmbVariete")->currentText(), QStringLiteral("Rouge"));
}

void tst_frmNouvelleFiche::savingAnnouncesTheRecord()
{
    // The breeding book refreshes on what is written, not on screens closing.
    Fixture fx;
    QPointer<frmNouvelleFiche> f = fx.open();
    type(child<QLineEdit>(f, "txtNumeroBague"), QStringLiteral("N1"));
    click(child<QPushButton>(f, "monMenu(1)"));
    // A successful save announces recordsChanged exactly once.
    QCOMPARE(fx.prompter().texts(), QStringList{"Enregistrée !"});
    QCOMPARE(fx.hub->announced, QStringList{QStringLiteral("recordsChanged")});

    fx.hub->announced.clear();
    // With the breeding book kept open, closing the screen announces nothing more.
    fx.env.session.breedingBookKeptOpen = true;
    click(child<QPushButton>(f, "cmdCroix"));
    QTRY_VERIFY(f.isNull());
    QVERIFY(fx.hub->announced.isEmpty());
}

void tst_frmNouvelleFiche::soundOnActivation()
{
    Fixture fx;
    // With music on, activating the screen plays a sound and puts the focus in the ring field.
    // Both checks retry because activation happens after open() returns.
    fx.env.settings.setMusicOn(true);
    frmNouvelleFiche *f = fx.open();
    QTRY_COMPARE(fx.env.sound.lastPlayed(), QStringLiteral("Pig1.wav"));
    QTRY_VERIFY(child<QLineEdit>(f, "txtNumeroBague")->hasFocus() ||
                QApplication::focusWidget() == child<QLineEdit>(f, "txtNumeroBague"));
}

void tst_frmNouvelleFiche::staysInFrontWhenLeft()
{
    Fixture fx;
    frmNouvelleFiche *f = fx.open();
    auto *own = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    QTRY_COMPARE(fx.hub->mdiArea()->activeSubWindow(), own);
    // A second subwindow is added and activated. The new-record screen loses the focus but must
    // stay last in stacking order, that is, drawn on top.
    auto *other = new QWidget;
    other->setObjectName("autreEcran");
    QMdiSubWindow *otherSub = fx.hub->addChild(other);
    fx.hub->mdiArea()->setActiveSubWindow(otherSub);
    QTRY_COMPARE(fx.hub->mdiArea()->activeSubWindow(), otherSub);
    // The other screen has the focus, this one is drawn in front of it.
    QTRY_COMPARE(fx.hub->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), own);
}

NIDAREL_TEST_MAIN(tst_frmNouvelleFiche)
#include "tst_frmNouvelleFiche.moc"
