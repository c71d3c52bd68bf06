/*
 * Exercises the breeding-book screen against a seeded database: which aviary and year it opens on,
 * paging through boxes five at a time, switching half-years, per-box colours, the context menus on
 * couple lists, month cells and box labels, validating hatchings and deleting products. Fixture
 * seeds one season and opens the screen inside a TestHub. The hub's calls list records which other
 * screens a menu entry would open, and the scripted prompter records every message and supplies
 * answers and colours. Helpers reach widgets through indexed object names: lstProduit(k) for month
 * cells, lstCouple(r) for a page row's couples and lblCase(r) for box numbers. Each slot builds
 * its own Fixture, so no state crosses slots.
 */
#include "core/common/NidarelError.h"
#include "core/reproduction/BoxColours.h"
#include "core/reproduction/HatchingDate.h"
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/reproduction/frmCahierElevage.h"
#include "ui/reproduction/frmNouveauCouple.h"
#include "ui/reproduction/frmNouvellePonte.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <QtTest>
#include <memory>

using namespace ScreenDriver;

namespace {
// The background a box-number label shows when no colour is stored for it; the colour and blinking
// checks compare against this value.
const QColor kDefault(0, 0, 128);
// The settings section that holds box colours for Nord in 2004; colours are stored per aviary and
// year, so another year or aviary reads none of them.
const QString kSection = QStringLiteral("PigeonsCauchoisNord2004");

// A season of 2004 (and its December 2003) in two aviaries; today is 15 March 2004.
struct Fixture
{
    BreedingFixture breeding;
    std::unique_ptr<TestHub> hub;
    // Database refs of the two aviaries the slots switch to; the third aviary, with no boxes, is
    // reached by name only.
    qint64 nord = 0, ete = 0;
    // Couple refs; c7's rings hold a quote and a blank.
    qint64 c1 = 0, c2 = 0, c7 = 0;
    // Mating refs for 2004 in Nord: m1 and m2 both in box 1, m7 in box 7.
    qint64 m1 = 0, m2 = 0, m7 = 0;

    Fixture()
    {
        // Today is pinned before anything is built, so the screen opens on 2004 and its first
        // half-year.
        breeding.session().clock.setToday(QDate(2004, 3, 15));
        // Nord has 12 boxes, so its last page shows boxes 11 to 15, and boxes 13 to 15 stay empty.
        nord = breeding.aviary(QStringLiteral("Nord"), 12);
        ete = breeding.aviary(QStringLiteral("L'Été des jeunes"), 5);
        // An aviary with zero boxes, for the paging edge case.
        breeding.aviary(QStringLiteral("abri"), 0);
        c1 = pair("M1", "F1");
        c2 = pair("M2", "F2");
        c7 = pair("M'7", "F 7");
        // c1 and c2 share box 1 in 2004, which gives box 1 two couples to choose between.
        m1 = breeding.mating(c1, 2004, nord, 1);
        m2 = breeding.mating(c2, 2004, nord, 1);
        m7 = breeding.mating(c7, 2004, nord, 7);
        // This 2003 mating and c1's mating in the other aviary must not count among Nord's 2004
        // couples, which stay at three.
        breeding.mating(c1, 2003, nord, 2);
        breeding.mating(c1, 2004, ete, 1);
        // P1 is born in May to c1 and P2 in March to c2, so each shows in a different month cell
        // of box 1.
        product("P1", 5, c1, m1);
        product("P2", 3, c2, m2);
        breeding.laying(m1, QDate(2004, 3, 1));                                   // hatches 19 March
        breeding.laying(breeding.mating(c2, 2003, nord, 2), QDate(2003, 12, 20)); // 7 January 2004
        // The remembered aviary is saved with blanks around it, and the screen still opens on
        // Nord, so the saved name is trimmed when read.
        breeding.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", " Nord ");
    }
    qint64 pair(const QString &male, const QString &female)
    {
        // Both parents are born in 2000 with their sexes set, so the six parent records plus P1
        // and P2 make the eight Identites rows that cellMenuChecks counts.
        return breeding.couple(breeding.record(male, 2000, "Male"), breeding.record(female, 2000, "Femelle"));
    }
    qint64 product(const QString &ring, int month, qint64 couple, qint64 mating)
    {
        const qint64 ref = breeding.record(ring, 2004);
        // The birth month is written after the record is created; that month decides which cell
        // shows the product.
        breeding.value("UPDATE Identites SET moisNaissance = ? WHERE refFiche = ?", {month, ref});
        breeding.product(ref, couple, mating);
        return ref;
    }
    ScriptedPrompter &prompter() { return breeding.env.prompter; }
    Session &session() { return breeding.session(); }

    frmCahierElevage *open()
    {
        if (!hub) {
            // The hub and its MDI area are built on the first call only and shown, so the screen
            // can receive real mouse clicks; later calls reuse the same hub.
            hub = std::make_unique<TestHub>(session());
            hub->mdiArea()->show();
        }
        return qobject_cast<frmCahierElevage *>(hub->openScreen(QStringLiteral("frmCahierElevage")));
    }
};

QListWidget *cell(frmCahierElevage *s, int k)
{
    // Month cell k of the page: six months per box, so box row r and month position m give k =
    // (r-1)*6+m, for example cell 20 is row 4, February.
    return child<QListWidget>(s, QStringLiteral("lstProduit(%1)").arg(k));
}
QListWidget *couples(frmCahierElevage *s, int r)
{
    // r is the row on the page, 1 to 5, not the box number: after one page forward, row 2 is box
    // 7.
    return child<QListWidget>(s, QStringLiteral("lstCouple(%1)").arg(r));
}
QStringList lines(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
QColor background(QWidget *w)
{
    // Box labels show their colour through the Window role, while month cells use Base.
    return w->palette().color(QPalette::Window);
}
QString boxes(frmCahierElevage *s)
{
    QStringList out;
    // Joins the five box numbers shown, for example "6,7,8,9,10" after one page forward; labels
    // past the aviary's last box still get numbers.
    for (int r = 1; r <= 5; ++r)
        out << text(s, QStringLiteral("lblCase(%1)").arg(r));
    return out.join(',');
}
// A left click on a line, as the user selects it.
void pick(QListWidget *list, int row)
{
    // Clicks the centre of the item's rectangle, so the list's own click handling runs instead of
    // currentRow being set directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
// A right click on a list or label, then the menu entry of that name.
void menu(frmCahierElevage *s, QWidget *target, const QString &entry)
{
    QWidget *receiver = target;
    // A list widget takes mouse and context events on its viewport, so the event is aimed there
    // rather than at the list itself.
    if (auto *list = qobject_cast<QListWidget *>(target))
        receiver = list->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), receiver->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(receiver, &event);
    // The popup opened by the event is hidden again, so no menu stays open while the action is
    // triggered.
    for (QMenu *m : s->findChildren<QMenu *>())
        m->hide();
    child<QAction>(s, entry);
    // Triggers the named action directly, so the choice does not depend on where the popup is
    // drawn.
    s->findChild<QAction *>(entry)->trigger();
}
} // namespace

// Data-driven slots are paired with a _data slot that QTest runs first to fill in their rows.
class tst_frmCahierElevage : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheRememberedAviaryAndToday();
    void aviaryChoicesAndBadSettings_data();
    void aviaryChoicesAndBadSettings();
    void withoutAviaries();
    void pagingAndGoToBox();
    void coupleClickAndRightClick();
    void halfYearsAndYears();
    void boxColours();
    void coupleMenu();
    void layingOnABoxWithoutCouple();
    void cellMenuChecks_data();
    void cellMenuChecks();
    void newProduct();
    void validations();
    void deleteProduct_data();
    void deleteProduct();
    void refreshesOnChangeEvents();
    void editAviaries();
    void printOpensTheDiagram();
    void closing();
    void everyPlaceAgreesOnTheHatchingDate_data();
    void everyPlaceAgreesOnTheHatchingDate();
};

void tst_frmCahierElevage::opensOnTheRememberedAviaryAndToday()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // Opening with a remembered aviary and existing aviaries shows no message.
    QVERIFY(fx.prompter().shown.isEmpty());
    QCOMPARE(text(s, "lblTitre"), QStringLiteral("Cahier d'élevage"));
    QCOMPARE(text(s, "lblAnneeElevage"), QStringLiteral("Année d'élevage"));
    QCOMPARE(text(s, "lblVoliere"), QStringLiteral("Volières:"));
    QCOMPARE(text(s, "NewVariete"), QStringLiteral("+"));
    QCOMPARE(text(s, "lblCouples"), QStringLiteral("Couples"));
    QCOMPARE(text(s, "lblRetourCase1"), QStringLiteral("Aller  a la Case :"));
    QCOMPARE(text(s, "lblCasePrecedante"), QStringLiteral("5 Cases précédente"));
    QCOMPARE(text(s, "lblCaseSuivante"), QStringLiteral("5 Cases Suivantes"));
    QCOMPARE(text(s, "cmdEclosions"), QStringLiteral("Eclosions"));
    QCOMPARE(text(s, "cmdImprimer"), QStringLiteral("Impression"));
    QCOMPARE(text(s, "CmdFermer"), QStringLiteral("Fermer"));
    QCOMPARE(text(s, "lblSexeMale(3)"), QStringLiteral("Male"));
    QCOMPARE(text(s, "lblSexeFemelle(3)"), QStringLiteral("Femelle"));
    QCOMPARE(child<QCheckBox>(s, "Check1")->text(), QStringLiteral("Garder cette fenetre en arriere plan"));
    // The check box is hidden, yet the session already marks the book as kept open.
    QVERIFY(child<QCheckBox>(s, "Check1")->isHidden());
    QVERIFY(fx.session().breedingBookKeptOpen);
    // This interval paces the blink of a chosen box number, which pagingAndGoToBox times.
    QCOMPARE(child<QTimer>(s, "Timer1")->interval(), 200);
    // Cell 0 exists but stays hidden; visible cells are numbered from 1.
    QVERIFY(child<QListWidget>(s, "lstProduit(0)")->isHidden());

    auto *aviaries = child<QComboBox>(s, "cmbChoixVoliere");
    QCOMPARE(aviaries->count(), 3);
    // The aviaries are not listed in creation order: abri, created last, comes first despite its
    // lower-case initial.
    QCOMPARE(aviaries->itemText(0), QStringLiteral("abri"));
    QCOMPARE(aviaries->itemText(1), QStringLiteral("L'Été des jeunes"));
    QCOMPARE(aviaries->currentText(), QStringLiteral("Nord"));
    auto *years = child<QComboBox>(s, "cmbAnneeElevage");
    // Thirty-one years with the one after today's first; the current year is selected and repeated
    // in lblAnnee.
    QCOMPARE(years->count(), 31);
    QCOMPARE(years->itemText(0), QStringLiteral("2005"));
    QCOMPARE(years->currentText(), QStringLiteral("2004"));
    QCOMPARE(text(s, "lblAnnee"), QStringLiteral("2004"));
    QCOMPARE(child<QComboBox>(s, "cmbChoixCase")->count(), 12);
    // One choice per Nord box, with none selected until the user picks a box.
    QCOMPARE(child<QComboBox>(s, "cmbChoixCase")->currentIndex(), -1);

    // March: the first half-year, marked.
    QCOMPARE(background(child(s, "lblPremierMois")), QColor(0, 0, 0xC0));
    // The second half-year label keeps the plain colour while the first is marked.
    QCOMPARE(background(child(s, "lblDernierMois")), QColor(0, 0, 0x80));
    QCOMPARE(text(s, "lblMois(2)"), QStringLiteral("Février"));
    QCOMPARE(text(s, "lblInfo(0)"), QStringLiteral("NB Case : 12"));
    // Three couples: c1, c2 and c7 in Nord for 2004; c1's 2003 mating and its mating in the other
    // aviary are left out.
    QCOMPARE(text(s, "lblInfo(1)"), QStringLiteral("NB Couples : 3"));
    QCOMPARE(boxes(s), QStringLiteral("1,2,3,4,5"));

    // Box 1: two couples, the first selected; its hatching and its products.
    QCOMPARE(lines(couples(s, 1)), (QStringList{"M1             F1", "M2             F2"}));
    // With c1 selected, March shows m1's hatching and May shows P1.
    QCOMPARE(couples(s, 1)->currentRow(), 0);
    QCOMPARE(lines(cell(s, 3)), QStringList{"Eclosion le 19"});
    // The Tag joins box number and month number, "1-3" being box 1, March.
    QCOMPARE(cell(s, 3)->property("Tag").toString(), QStringLiteral("1-3"));
    // A cell holding a hatching line gets a green base; a cell with only products gets dark blue.
    QCOMPARE(cell(s, 3)->palette().color(QPalette::Base), QColor(0, 0x80, 0));
    QCOMPARE(lines(cell(s, 5)), QStringList{"P1"});
    QCOMPARE(cell(s, 5)->palette().color(QPalette::Base), QColor(0, 0, 0x40));
    // Box 2: the December 2003 laying hatches on the 2004 sheet.
    QCOMPARE(lines(cell(s, 7)), QStringList{"Eclosion le 7"});
    QCOMPARE(background(child(s, "lblCase(1)")), kDefault);

    // Every control a user reaches has a name for screen readers.
    const QStringList unnamed = unnamedControls(s);
    // Lists the unnamed controls in the failure message, so a failing run shows which ones.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    // Each cell's accessible name gives its box and month.
    QCOMPARE(cell(s, 3)->accessibleName(), QStringLiteral("Case 1, Mars"));
}

void tst_frmCahierElevage::aviaryChoicesAndBadSettings_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shown");
    // A saved aviary that no longer exists falls back to the first in the list, without a message.
    QTest::newRow("deleted aviary") << "Ancienne"
                                    << "abri";
    QTest::newRow("empty") << ""
                           << "abri";
    // An apostrophe in the saved name must still be found.
    QTest::newRow("apostrophe") << "L'Été des jeunes"
                                << "L'Été des jeunes";
}

void tst_frmCahierElevage::aviaryChoicesAndBadSettings()
{
    QFETCH(QString, saved);
    QFETCH(QString, shown);
    Fixture fx;
    // An extra aviary with a 60-character name and 999 boxes tests long names and large box
    // counts.
    fx.breeding.aviary(QString(60, QLatin1Char('Z')), 999);
    fx.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", saved);
    frmCahierElevage *s = fx.open();
    QCOMPARE(child<QComboBox>(s, "cmbChoixVoliere")->currentText(), shown);
    QVERIFY(fx.prompter().shown.isEmpty());

    // The aviary with 999 boxes, then the one without boxes: the page stays.
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), QString(60, QLatin1Char('Z'))));
    QCOMPARE(text(s, "lblInfo(0)"), QStringLiteral("NB Case : 999"));
    QCOMPARE(child<QComboBox>(s, "cmbChoixCase")->count(), 999);
    // Pages start at 1, 6, 11 and so on, so choosing box 998 shows the page from 996 (996 =
    // 5*199+1); its fifth label reads 1000 though the aviary stops at 999.
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixCase"), "998"));
    QCOMPARE(boxes(s), QStringLiteral("996,997,998,999,1000"));
    // Switching to an aviary with no boxes keeps the page numbers shown, and the next-page label
    // cannot move it further.
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), "abri"));
    QCOMPARE(text(s, "lblInfo(0)"), QStringLiteral("NB Case : 0"));
    QCOMPARE(boxes(s), QStringLiteral("996,997,998,999,1000"));
    click(s, "lblCaseSuivante");
    QCOMPARE(boxes(s), QStringLiteral("996,997,998,999,1000"));
    QCOMPARE(child<QComboBox>(s, "cmbChoixCase")->count(), 0);
    // The apostrophe aviary shows its own couple.
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), "L'Été des jeunes"));
    // Pages back until box 1 is shown; one click first, since the page starts at 996.
    click(s, "lblCasePrecedante");
    while (text(s, "lblCase(1)") != QStringLiteral("1"))
        click(s, "lblCasePrecedante");
    // In the other aviary, box 1 holds only c1's 2004 mating.
    QCOMPARE(lines(couples(s, 1)), QStringList{"M1             F1"});
    QCOMPARE(text(s, "lblInfo(1)"), QStringLiteral("NB Couples : 1"));
}

void tst_frmCahierElevage::withoutAviaries()
{
    BreedingFixture breeding;
    TestHub hub(breeding.session());
    QWidget *s = hub.openScreen(QStringLiteral("frmCahierElevage"));
    // With no aviary recorded, opening shows this message once.
    QCOMPARE(breeding.env.prompter.texts(),
             QStringList{"Vous n'avez pas encore enregistré de Volières, Veuillez aller dans l'onglet Table des "
                         "préférences/volière "});
    QCOMPARE(child<QComboBox>(s, "cmbChoixVoliere")->count(), 0);
    // The year list stays empty too, so nothing on the sheet can be chosen.
    QCOMPARE(child<QComboBox>(s, "cmbAnneeElevage")->count(), 0);
}

void tst_frmCahierElevage::pagingAndGoToBox()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // On the first page, going back stays put.
    click(s, "lblCasePrecedante");
    QCOMPARE(boxes(s), QStringLiteral("1,2,3,4,5"));
    click(s, "lblCaseSuivante");
    QCOMPARE(boxes(s), QStringLiteral("6,7,8,9,10"));
    // Row 2 of the second page is box 7, which holds c7.
    QCOMPARE(lines(couples(s, 2)), QStringList{"M'7             F 7"});
    QCOMPARE(cell(s, 1)->property("Tag").toString(), QStringLiteral("6-1"));
    click(s, "lblCaseSuivante");
    QCOMPARE(boxes(s), QStringLiteral("11,12,13,14,15"));
    // Rows 3 to 5 of the last page show boxes 13 to 15, past Nord's 12 boxes, and stay empty.
    for (int r = 3; r <= 5; ++r)
        QCOMPARE(couples(s, r)->count(), 0);
    click(s, "lblCaseSuivante");
    // The last page does not move forward.
    QCOMPARE(boxes(s), QStringLiteral("11,12,13,14,15"));

    // "Aller a la Case" 8: boxes 6 to 10, the number 8 blinks red five times, then its colour.
    BoxColours(fx.session().settings, kSection).set(8, QColor(0, 200, 0));
    // Choosing box 8 jumps to its page and starts the blink.
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixCase"), "8"));
    QCOMPARE(boxes(s), QStringLiteral("6,7,8,9,10"));
    QLabel *eight = child<QLabel>(s, "lblCase(3)");
    // Right after the choice, before the first tick, box 8 still has the plain colour.
    QCOMPARE(background(eight), kDefault);
    auto *timer = child<QTimer>(s, "Timer1");
    QVERIFY(timer->isActive());
    QList<QColor> seen;
    // Connected after the screen's own handler, so each tick records the colour the screen has
    // just set.
    connect(timer, &QTimer::timeout, eight, [&] { seen << background(eight); });
    // Six ticks of 200 ms take about 1.2 s, well inside the 3 s allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
    const QColor red(255, 0, 0);
    // Red and the plain colour alternate five times; the sixth tick leaves the box its stored
    // colour and stops the timer.
    QCOMPARE(seen, (QList<QColor>{red, kDefault, red, kDefault, red, QColor(0, 200, 0)}));
}

void tst_frmCahierElevage::coupleClickAndRightClick()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    QCOMPARE(lines(cell(s, 3)), QStringList{"Eclosion le 19"});
    pick(couples(s, 1), 1);
    // Choosing c2 keeps the box's hatching line but swaps the products: P2 joins March and P1
    // leaves May.
    QCOMPARE(lines(cell(s, 3)), (QStringList{"Eclosion le 19", "P2"}));
    QVERIFY(lines(cell(s, 5)).isEmpty());
    QCOMPARE(s->TrouveParentsParCases(1, 1), QStringLiteral("M2"));
    // Rings holding a quote and a blank still find c7's couple ref.
    QCOMPARE(s->TrouveRefCouple("M'7", "F 7"), fx.c7);

    // The right button leaves the selection to the left one.
    QTest::mouseClick(couples(s, 1)->viewport(), Qt::RightButton, {},
                      couples(s, 1)->visualItemRect(couples(s, 1)->item(0)).center());
    // The right click on row 0 opened a menu but kept row 1 current.
    QCOMPARE(couples(s, 1)->currentRow(), 1);
    for (QMenu *m : s->findChildren<QMenu *>())
        m->hide();
    pick(cell(s, 3), 1);
    QTest::mouseClick(cell(s, 3)->viewport(), Qt::RightButton, {},
                      cell(s, 3)->visualItemRect(cell(s, 3)->item(0)).center());
    // The same holds for a month cell: the right click leaves the left click's selection.
    QCOMPARE(cell(s, 3)->currentRow(), 1);
    for (QMenu *m : s->findChildren<QMenu *>())
        m->hide();
}

void tst_frmCahierElevage::halfYearsAndYears()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // Clicking the second half-year moves the mark and relabels the months July to December.
    click(s, "lblDernierMois");
    QCOMPARE(background(child(s, "lblDernierMois")), QColor(0, 0, 0xC0));
    QCOMPARE(background(child(s, "lblPremierMois")), QColor(0, 0, 0x80));
    QCOMPARE(text(s, "lblMois(1)"), QStringLiteral("Juillet"));
    QCOMPARE(text(s, "lblMois(6)"), QStringLiteral("Décembre"));
    // Cell 1 now stands for box 1, July.
    QCOMPARE(cell(s, 1)->property("Tag").toString(), QStringLiteral("1-7"));
    // Nothing in 2004 falls in July to December, so all 30 cells are empty.
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(cell(s, k)->count(), 0);
    // 2003, second half: the December laying is not shown on its own year's sheet.
    QVERIFY(choose(child<QComboBox>(s, "cmbAnneeElevage"), "2003"));
    QCOMPARE(text(s, "lblAnnee"), QStringLiteral("2003"));
    QCOMPARE(text(s, "lblMois(1)"), QStringLiteral("Juillet"));
    // In 2003 box 2 holds c1 and c2.
    QCOMPARE(text(s, "lblInfo(1)"), QStringLiteral("NB Couples : 2"));
    QCOMPARE(lines(couples(s, 2)), (QStringList{"M1             F1", "M2             F2"}));
    // Even 2003's own second half shows nothing: the December laying hatches in 2004.
    for (int k = 1; k <= 30; ++k)
        QCOMPARE(cell(s, k)->count(), 0);
    click(s, "lblPremierMois");
    QVERIFY(choose(child<QComboBox>(s, "cmbAnneeElevage"), "2004"));
    // Back in 2004's first half, that hatching sits in cell 7 (box 2, January), the box of its
    // 2003 mating, even though box 2 has no couple in 2004.
    QCOMPARE(lines(cell(s, 7)), QStringList{"Eclosion le 7"});
}

void tst_frmCahierElevage::boxColours()
{
    Fixture fx;
    fx.session().settings.write(BoxColours::Application, kSection, "2", "n'importe quoi");
    frmCahierElevage *s = fx.open();
    QLabel *two = child<QLabel>(s, "lblCase(2)");
    QCOMPARE(background(two), kDefault); // a garbage value reads as the default

    // The scripted prompter answers the colour dialog with the queued colour.
    fx.prompter().colours.enqueue(QColor(200, 10, 20));
    menu(s, two, "mnuChoisirCouleur");
    QCOMPARE(background(two), QColor(200, 10, 20));
    // The colour is stored as one number, red + green*256 + blue*65536: 200 + 2560 + 1310720 =
    // 1313480.
    QCOMPARE(fx.session().settings.read(BoxColours::Application, kSection, "2"),
             QString::number(200 + 10 * 256 + 20 * 65536));
    fx.prompter().colours.enqueue(std::nullopt); // cancelled
    menu(s, two, "mnuChoisirCouleur");
    QCOMPARE(background(two), QColor(200, 10, 20));
    fx.prompter().colours.enqueue(QColor(1, 2, 3));
    // Box 4 is coloured now so the clearing steps below have two stored colours to act on.
    menu(s, child(s, "lblCase(4)"), "mnuChoisirCouleur");

    // Per aviary and year.
    QVERIFY(choose(child<QComboBox>(s, "cmbAnneeElevage"), "2005"));
    // Colours are read per year, so 2005 shows box 2 in the plain colour.
    QCOMPARE(background(two), kDefault);
    QVERIFY(choose(child<QComboBox>(s, "cmbAnneeElevage"), "2004"));
    QCOMPARE(background(two), QColor(200, 10, 20));
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), "L'Été des jeunes"));
    QCOMPARE(background(two), kDefault);
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), "Nord"));

    // The default entry removes box 2's key but leaves box 4's.
    menu(s, two, "mnuCouleurDefaut");
    QCOMPARE(background(two), kDefault);
    QVERIFY(fx.session().settings.read(BoxColours::Application, kSection, "2").isEmpty());
    QCOMPARE(background(child(s, "lblCase(4)")), QColor(1, 2, 3));
    // The clear-all entry empties the whole section for this aviary and year.
    menu(s, two, "mnuEffacerCouleurs");
    QCOMPARE(background(child(s, "lblCase(4)")), kDefault);
    QVERIFY(fx.session().settings.section(BoxColours::Application, kSection).isEmpty());
    QVERIFY(fx.prompter().shown.isEmpty());
}

void tst_frmCahierElevage::coupleMenu()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // An empty box.
    menu(s, couples(s, 3), "mnuConsulterMale");
    // Consulting a male in an empty box only shows a message and opens nothing.
    QCOMPARE(fx.prompter().last(), QStringLiteral("Vous avez mal séléctionné le couple (Boutton gauche de la souris)"));
    menu(s, couples(s, 3), "mnuSupprimerCouple");
    // Deleting in an empty box still asks the hub for the couple detail, with ref 0 and empty
    // rings.
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("showCoupleDetail 0 2004  "));
    menu(s, couples(s, 3), "mnuNouveauCouple");
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("newCouple Nord 3 2004"));
    auto *newCouple = fx.hub->find<frmNouveauCouple>();
    QVERIFY(newCouple);
    QCOMPARE(child<QComboBox>(newCouple, "cmbVoliere")->currentText(), QStringLiteral("Nord"));
    // The new-couple screen opens with the clicked aviary and box already chosen.
    QCOMPARE(child<QComboBox>(newCouple, "cmbNumeroCase")->currentText(), QStringLiteral("3"));
    newCouple->close();

    // A box with a couple whose rings hold a quote and a blank.
    click(s, "lblCaseSuivante");
    // Earlier messages are cleared, so the check below only sees what these entries show.
    fx.prompter().clear();
    menu(s, couples(s, 2), "mnuConsulterFemelle");
    QVERIFY(fx.prompter().shown.isEmpty());
    // Rings holding a quote and a blank reach the hub unchanged.
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("showRecord F 7"));
    menu(s, couples(s, 2), "mnuConsulterMale");
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("showRecord M'7"));
    menu(s, couples(s, 2), "mnuSupprimerCouple");
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("showCoupleDetail %1 2004 M'7 F 7").arg(fx.c7));
    // The detail dialog deleted the mating meanwhile: the lists are filled again.
    fx.breeding.value("DELETE FROM DetailAccouplements WHERE refLiaisonCouple = ?", {fx.m7});
    // After the detail dialog returns, the lists are filled again from the database, so the
    // deleted mating no longer shows.
    menu(s, couples(s, 2), "mnuSupprimerCouple");
    QCOMPARE(couples(s, 2)->count(), 0);
}

// "Ponte" on a box that has no couple this year says so, and the laying screen keeps no couple
// of another box.
void tst_frmCahierElevage::layingOnABoxWithoutCouple()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    pick(couples(s, 1), 1);
    menu(s, cell(s, 3), "mnuPonte"); // box 1, its second couple
    auto *laying = fx.hub->find<frmNouvellePonte>();
    QVERIFY(laying);
    // With the second couple selected, the laying screen opens on m2.
    QCOMPARE(laying->currentMating(), fx.m2);
    QCOMPARE(text(laying, "lblNumeroBagueMale"), QStringLiteral("M2"));
    QVERIFY(fx.prompter().texts().isEmpty());

    menu(s, cell(s, 10), "mnuPonte"); // box 2: no couple in 2004
    QCOMPARE(fx.prompter().texts(), QStringList{"Il n'y a pas encore d'accouplements dans cette case"});
    // The message is shown and the laying screen already open is emptied of the couple it held.
    QCOMPARE(laying->currentMating(), 0);
    for (const char *name : {"lblNumeroBagueMale", "lblNumeroBagueFemelle", "lblAnneeNaissanceMale"})
        QVERIFY2(text(laying, name).isEmpty(), name);
}

void tst_frmCahierElevage::cellMenuChecks_data()
{
    QTest::addColumn<QString>("entry");
    // An empty message means no prompt is expected; an empty call means the hub must not be asked
    // for any screen.
    QTest::addColumn<int>("line"); // -1 nothing selected, 0 the hatching line, 1 the product
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("call");

    const QString badProduct = "Vous avez mal séléctionné le produit (Boutton gauche de la souris)";
    const QString badChoice = "Vous avez mal séléctionné votre choix";
    QTest::newRow("consult, nothing") << "mnuConsulterFiche" << -1
                                      << "Vous avez mal séléctionné le produit (Boutton gauche de la souris) sur un "
                                         "numero de Bague"
                                      << "";
    QTest::newRow("consult, hatching") << "mnuConsulterFiche" << 0 << "Vous devez séléctinner un numero de Bague"
                                       << "";
    QTest::newRow("consult, product") << "mnuConsulterFiche" << 1 << ""
                                      << "showRecord P2";
    // Laying needs no line selected: it takes the couple chosen in the box, and M2 is replaced by
    // m2's ref in the slot.
    QTest::newRow("laying") << "mnuPonte" << -1 << ""
                            << "openLaying M2";
    QTest::newRow("hatching, nothing") << "mnuEclosion" << -1 << badChoice << "";
    QTest::newRow("hatching, product") << "mnuEclosion" << 1 << badChoice << "";
    // The hatching line opens the day view with the aviary, year and the 19 March hatching date.
    QTest::newRow("hatching, line") << "mnuEclosion" << 0 << ""
                                    << "openHatchingDay Nord 2004 2004-03-19 1";
    QTest::newRow("validate, product") << "mnuValideSelectedEclosion" << 1 << badChoice + " "
                                       << "";
    QTest::newRow("ancestry, nothing") << "mnuAscendance" << -1 << badProduct << "";
    QTest::newRow("ancestry, product") << "mnuAscendance" << 1 << ""
                                       << "openAncestry P2";
    QTest::newRow("descendants, nothing") << "mnuDescendance" << -1 << badProduct << "";
    QTest::newRow("descendants, product") << "mnuDescendance" << 1 << ""
                                          << "openDescendants P2";
    QTest::newRow("health, hatching") << "mnuCarnetSante" << 0 << "Vous avez mal séléctionné le produit"
                                      << "";
    QTest::newRow("health, product") << "mnuCarnetSante" << 1 << ""
                                     << "openHealthRecord P2";
    QTest::newRow("treatment, nothing") << "mnuTraitementIndividuel" << -1 << "Vous avez mal séléctionné le produit"
                                        << "";
    QTest::newRow("treatment, product") << "mnuTraitementIndividuel" << 1 << ""
                                        << "startTreatment P2";
    // The collective treatment needs no selection and is passed only the aviary.
    QTest::newRow("collective") << "mnuTraitementCollectif" << -1 << ""
                                << "startCollectiveTreatment Nord";
}

void tst_frmCahierElevage::cellMenuChecks()
{
    QFETCH(QString, entry);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, call);
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // Choosing the second couple puts both kinds of line in March: index 0 the hatching line and
    // index 1 P2.
    pick(couples(s, 1), 1); // second couple: March holds its hatching line and P2
    QListWidget *march = cell(s, 3);
    QCOMPARE(lines(march), (QStringList{"Eclosion le 19", "P2"}));
    // Row value -1 skips the click and leaves nothing selected.
    if (line >= 0)
        pick(march, line);
    fx.hub->calls.clear();
    fx.hub->recordTreatmentsOnly = true;
    menu(s, march, entry);
    QCOMPARE(fx.prompter().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The data rows cannot know m2's ref, so the placeholder is filled in here.
    call.replace("M2", QString::number(fx.m2));
    QCOMPARE(fx.hub->calls, call.isEmpty() ? QStringList() : QStringList{call});
    // Whatever the entry, no record is added or removed (six parents plus P1 and P2) and no laying
    // is confirmed.
    QCOMPARE(fx.breeding.count("Identites"), 8);
    QCOMPARE(fx.breeding.value("SELECT count(*) FROM Pontes WHERE ConfirmationEclosion = 1").toInt(), 0);
}

void tst_frmCahierElevage::newProduct()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // With recordOnly set, the hub keeps each request in newRecords, where the slot reads it.
    fx.hub->recordOnly = true;
    // Box 1 with c1 selected, so the request carries M1, F1, month 5 and asks for the parents to
    // be looked up.
    menu(s, cell(s, 5), "mnuNouveauProduit"); // box 1, May
    QCOMPARE(fx.hub->newRecords.size(), 1);
    NewRecordRequest r = fx.hub->newRecords.last();
    QCOMPARE(r.year, QStringLiteral("2004"));
    QCOMPARE(r.month, 5);
    QCOMPARE(r.maleRing, QStringLiteral("M1"));
    QCOMPARE(r.femaleRing, QStringLiteral("F1"));
    QVERIFY(r.lookUpParents);
    // Cell 10 is box 2, April; with no couple there the request carries the month and year but no
    // rings.
    menu(s, cell(s, 10), "mnuNouveauProduit"); // box 2, April: no couple
    r = fx.hub->newRecords.last();
    QCOMPARE(r.month, 4);
    QCOMPARE(r.year, QStringLiteral("2004"));
    QVERIFY(r.maleRing.isEmpty() && r.femaleRing.isEmpty() && !r.lookUpParents);

    // Through the real screen: parents, month and year written.
    fx.hub->recordOnly = false;
    menu(s, cell(s, 5), "mnuNouveauProduit");
    // After the real screen has been asked for, openScreen returns the new-record form, whose
    // fields show the passed values.
    QWidget *record = fx.hub->openScreen(QStringLiteral("frmNouvelleFiche"));
    QCOMPARE(text(record, "txtMoisNaissance"), QStringLiteral("5"));
    QCOMPARE(text(record, "txtNumeroBagueMale"), QStringLiteral("M1"));
    QCOMPARE(text(record, "cmbAnneeNaissance"), QStringLiteral("2004"));
}

void tst_frmCahierElevage::validations()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    QListWidget *march = cell(s, 3);
    pick(march, 0);
    // Validating March's only hatching line empties the cell without a message.
    menu(s, march, "mnuValideSelectedEclosion");
    QVERIFY(fx.prompter().shown.isEmpty());
    QVERIFY(lines(march).isEmpty());
    // With no hatching line left, the cell takes the product colour.
    QCOMPARE(march->palette().color(QPalette::Base), QColor(0, 0, 0x40));

    // Two layings of the same day in one box: nothing is validated.
    const qint64 other = fx.breeding.mating(fx.c7, 2004, fx.nord, 4);
    // Two layings on 1 February in box 4: with the 18-day delay both hatch on the 19th.
    fx.breeding.laying(other, QDate(2004, 2, 1));
    fx.breeding.laying(other, QDate(2004, 2, 1));
    // The layings were written straight to the database, so the cells are refreshed by hand.
    s->RafraichitToutesLesCases();
    QListWidget *feb = cell(s, 20); // box 4, February
    QCOMPARE(lines(feb), (QStringList{"Eclosion le 19", "Eclosion le 19"}));
    pick(feb, 1);
    menu(s, feb, "mnuValideSelectedEclosion");
    // Two layings match the clicked day, so the screen refuses to choose between them.
    QCOMPARE(fx.prompter().last(),
             QStringLiteral("Contactez le support technique , pontes multiples dans mnuValideSelectedEclosion "));
    // The delay changed meanwhile: the clicked day finds no laying.
    fx.breeding.hatchingDelay(21);
    // With a 21-day delay, 1 February hatches on the 22nd, so the 19 shown on the line matches no
    // laying.
    pick(feb, 0);
    menu(s, feb, "mnuValideSelectedEclosion");
    QCOMPARE(fx.prompter().last(), QStringLiteral(" Vous avez du mal séléctionner votre choix ! "));
    // The delay is put back, so the bulk validation below finds the layings again.
    fx.breeding.hatchingDelay(18);

    // The hatchings menu of the menu bar.
    auto *bar = child<QMenu>(s, "mnuEclosions");
    auto *care = child<QMenu>(s, "mnuSoins");
    // The book offers two menus to its host, the hatchings menu before the care menu, and the care
    // menu starts hidden.
    QCOMPARE(s->childMenus(), (QList<QMenu *>{bar, care}));
    QVERIFY(!care->menuAction()->isVisible());
    QCOMPARE(child<QAction>(s, "mnuCarnetSanteVoliere")->text(), QStringLiteral("Carnet De santé (Volières)"));
    QCOMPARE(bar->title(), QStringLiteral("Eclosions"));
    QCOMPARE(child<QAction>(s, "mnuValiderToutes")->text(), QStringLiteral("Valider toutes les Eclosions"));
    QVERIFY(!child<QAction>(s, "mnuValiderAujourdhui")->isVisible());
    QCOMPARE(child<QAction>(s, "mnuValiderAujourdhui")->text(),
             QStringLiteral("Valider toutes les Eclosions d'aujourd'hui"));
    QCOMPARE(child<QAction>(s, "mnuDevaliderAnnee")->text(),
             QStringLiteral("Dévalider toutes les Eclosions pour l'année en cour"));
    fx.prompter().clear();
    child<QAction>(s, "mnuValiderToutes")->trigger();
    QVERIFY(fx.prompter().shown.isEmpty());
    // Validating all clears box 4's February lines and the January line from the 2003 laying.
    QVERIFY(lines(feb).isEmpty());
    QVERIFY(lines(cell(s, 7)).isEmpty());
    child<QAction>(s, "mnuValiderToutes")->trigger();
    // A second run finds nothing left and says so.
    QCOMPARE(fx.prompter().last(), QStringLiteral("il n'y a aucunes Eclosions à valider "));
    child<QAction>(s, "mnuDevaliderAnnee")->trigger();
    // Unvalidating 2004 brings back the layings from 2004, March's included.
    QCOMPARE(lines(feb), (QStringList{"Eclosion le 19", "Eclosion le 19"}));
    QCOMPARE(lines(march), QStringList{"Eclosion le 19"});
    QVERIFY(lines(cell(s, 7)).isEmpty()); // laid in 2003: stays validated
    fx.prompter().clear();
    QVERIFY(choose(child<QComboBox>(s, "cmbAnneeElevage"), "2001"));
    child<QAction>(s, "mnuDevaliderAnnee")->trigger();
    // 2001 has no validated hatching, so the message is shown instead.
    QCOMPARE(fx.prompter().texts(), QStringList{" il n'y a pas encore d'éclosion validé pour cette année ! "});
}

void tst_frmCahierElevage::deleteProduct_data()
{
    QTest::addColumn<bool>("inACouple");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    // The longer question, asked only when the record belongs to a couple.
    const QString ask = "Cette fiche fait partie d'un ou plusieurs accouplements, en la supprimant vous effacerez ses "
                        "informations d'ascendance et de descendance, êtes vous sur de vouloir effacer cette fiche ?";
    QTest::newRow("no couple, yes") << false << QList<bool>{true}
                                    << QStringList{"Êtes vous sur de vouloir supprimer la fiche P1 ?",
                                                   "La Fiche P1 a été supprimée !"}
                                    << true;
    QTest::newRow("no couple, no") << false << QList<bool>{false}
                                   << QStringList{"Êtes vous sur de vouloir supprimer la fiche P1 ?"} << false;
    QTest::newRow("couples deleted") << true << QList<bool>{true}
                                     << QStringList{ask, "couple supprimé", "La Fiche P1 a été supprimée !"} << true;
    // Refusing the couple question stops before the deletion question is asked.
    QTest::newRow("couples kept") << true << QList<bool>{false} << QStringList{ask, "couple non supprimé"} << false;
}

void tst_frmCahierElevage::deleteProduct()
{
    QFETCH(bool, inACouple);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    Fixture fx;
    // P1's ref is read back by ring, since Fixture does not keep it.
    const qint64 p1 = fx.breeding.value("SELECT refFiche FROM Identites WHERE numeroBague = 'P1'").toLongLong();
    if (inACouple)
        fx.breeding.couple(p1, fx.breeding.record("F9", 2004, "Femelle"));
    frmCahierElevage *s = fx.open();
    // Counted after opening, so only the deletion can change the count.
    const int couplesBefore = fx.breeding.count("Couples");
    for (bool a : answers)
        fx.prompter().answers.enqueue(a);
    pick(cell(s, 5), 0);
    menu(s, cell(s, 5), "mnuSupprimerProduit");
    QCOMPARE(fx.prompter().texts(), messages);
    QCOMPARE(fx.breeding.value("SELECT count(*) FROM Identites WHERE refFiche = ?", {p1}).toInt(), deleted ? 0 : 1);
    // A couple is removed only when P1 was in one and was deleted.
    QCOMPARE(fx.breeding.count("Couples"), couplesBefore - (inACouple && deleted ? 1 : 0));
    // The two product links, P1's and P2's, stay even when P1 is gone.
    QCOMPARE(fx.breeding.count("EnfantsParents"), 2); // only the record goes
    QCOMPARE(lines(cell(s, 5)), deleted ? QStringList() : QStringList{"P1"});

    // Nothing selected; a hatching line (no such record).
    fx.prompter().clear();
    // Cell 4 (April) has no line selected.
    menu(s, cell(s, 4), "mnuSupprimerProduit");
    QCOMPARE(fx.prompter().texts(), QStringList{"Vous avez mal séléctionné le produit (Boutton gauche de la souris)"});
    fx.prompter().clear();
    fx.prompter().answers.enqueue(true);
    pick(cell(s, 3), 0);
    menu(s, cell(s, 3), "mnuSupprimerProduit");
    // The hatching line's text is taken as a ring: the question is asked, then no such record is
    // found.
    QCOMPARE(fx.prompter().texts(), (QStringList{"Êtes vous sur de vouloir supprimer la fiche Eclosion le 19 ?",
                                                 "Cette fiche n'existe plus !"}));
}

void tst_frmCahierElevage::refreshesOnChangeEvents()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // The second half-year is shown first, so the return to today's half-year is visible.
    click(s, "lblDernierMois");
    // A new couple from its screen: the sheet goes back to today's half-year and lists it.
    CoupleStore::NewMating mating;
    mating.annee = "2004";
    mating.refVoliere = fx.nord;
    mating.numeroCase = 3;
    fx.session().couples().createCouple(fx.breeding.record("NEW", 2001, "Male"),
                                     fx.breeding.record("NEWF", 2001, "Femelle"), mating);
    // c1 also gets a 2004 mating in box 4, written through the store as the couple screen would.
    fx.session().couples().addMating(CoupleStore::NewMating{fx.c1, 0, 0, "2004", fx.nord, 4});
    // The screen reacts to the store's change events, so QTRY waits for the refresh.
    QTRY_COMPARE(lines(couples(s, 3)), QStringList{"NEW             NEWF"});
    QCOMPARE(lines(couples(s, 4)), QStringList{"M1             F1"});
    QCOMPARE(text(s, "lblMois(1)"), QStringLiteral("Janvier"));
    // Five couples: the earlier three, the new couple in box 3 and c1's new mating in box 4.
    QCOMPARE(text(s, "lblInfo(1)"), QStringLiteral("NB Couples : 5"));

    // A new delay: the day moves, the chosen couple stays.
    pick(couples(s, 1), 1);
    // A 21-day delay moves the 1 March laying to hatch on the 22nd.
    fx.session().params().save(21, true);
    QTRY_COMPARE(lines(cell(s, 3)), (QStringList{"Eclosion le 22", "P2"}));
    // The refresh keeps the couple the user chose.
    QCOMPARE(couples(s, 1)->currentRow(), 1);
    // A product written by the new-record screen.
    Record p3;
    p3.numeroBague = QStringLiteral("P3");
    p3.anneeNaissance = 2004;
    p3.moisNaissance = 3;
    const qint64 p = fx.session().records().insert(p3);
    fx.session().records().addProduct(p, fx.c2, fx.m2);
    // P3, born in March to c2, joins the March cell after P2.
    QTRY_COMPARE(lines(cell(s, 3)), (QStringList{"Eclosion le 22", "P2", "P3"}));
}

void tst_frmCahierElevage::editAviaries()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    // Runs when the book opens the list editor; it checks the table and adds a two-box aviary, as
    // an editing user would.
    fx.hub->onListEditor = [&](const QString &) {
        QCOMPARE(fx.hub->listEditorContexts.last().list.table, QStringLiteral("Volieres"));
        fx.breeding.aviary(QStringLiteral("Aaa"), 2);
    };
    click(s, "NewVariete");
    QCOMPARE(fx.hub->listEditorTitles, QStringList{"Volières"});
    auto *aviaries = child<QComboBox>(s, "cmbChoixVoliere");
    QCOMPARE(aviaries->count(), 4);
    // The new aviary is selected, its box count shown and its name saved as the remembered aviary.
    QCOMPARE(aviaries->currentText(), QStringLiteral("Aaa"));
    QCOMPARE(text(s, "lblInfo(0)"), QStringLiteral("NB Case : 2"));
    QCOMPARE(fx.session().settings.read("Nidarel", "PigeonsCauchois", "Voliere"), QStringLiteral("Aaa"));

    // This time the editor removes every aviary, so the book must cope with an empty list.
    fx.hub->onListEditor = [&](const QString &) { fx.breeding.value("DELETE FROM Volieres"); };
    click(s, "NewVariete");
    QCOMPARE(fx.prompter().last(), QStringLiteral("Vous n'avez pas encore enregistré de Volières"));
    QCOMPARE(aviaries->count(), 0);
}

void tst_frmCahierElevage::printOpensTheDiagram()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    QString title, aviary, year;
    // Runs once the diagram dialog is shown modally: reads its labels, then quits it so click
    // returns.
    whenModal([&](QWidget *modal) {
        title = modal->objectName();
        aviary = text(modal, "lblNomVoliere");
        year = text(modal, "lblAnnee");
        click(modal, "cmdQuitter");
    });
    click(s, "cmdImprimer");
    QCOMPARE(title, QStringLiteral("frmSchema"));
    QCOMPARE(aviary, QStringLiteral("Nord"));
    QCOMPARE(year, QStringLiteral("2004"));
    click(s, "cmdEclosions");
    // The hatchings button asks the hub for the upcoming hatchings with 0.
    QCOMPARE(fx.hub->calls.last(), QStringLiteral("showUpcomingHatchings 0"));
}

void tst_frmCahierElevage::closing()
{
    Fixture fx;
    frmCahierElevage *s = fx.open();
    QVERIFY(choose(child<QComboBox>(s, "cmbChoixVoliere"), "L'Été des jeunes"));
    QPointer<QWidget> book = s;
    // close() is refused while the book is kept open, and the window stays.
    QVERIFY(!s->close()); // kept open in the background
    QVERIFY(fx.hub->mdiArea()->subWindowList().size() == 1);
    click(s, "CmdFermer");
    // The close button really closes it, QPointer going null once the widget is deleted.
    QTRY_VERIFY(!book);
    QVERIFY(!fx.session().breedingBookKeptOpen);
    // The aviary chosen before closing is the one remembered.
    QCOMPARE(fx.session().settings.read("Nidarel", "PigeonsCauchois", "Voliere"), QStringLiteral("L'Été des jeunes"));
}

// One table of layings read wherever an expected hatching date is worked out: the book's cells,
// its validation of the clicked day and the reminder at opening all agree with HatchingDate.
void tst_frmCahierElevage::everyPlaceAgreesOnTheHatchingDate_data()
{
    QTest::addColumn<QDate>("laid");
    // A QVariant, so that a null delay can be put into the table.
    QTest::addColumn<QVariant>("delay"); // null: never given
    QTest::addColumn<QDate>("expected");
    // A null int QVariant: written as NULL, its toInt() gives 0.
    const QVariant never(QMetaType(QMetaType::Int));
    QTest::newRow("18 days") << QDate(2024, 3, 1) << QVariant(18) << QDate(2024, 3, 19);
    QTest::newRow("21 days") << QDate(2024, 3, 1) << QVariant(21) << QDate(2024, 3, 22);
    QTest::newRow("month end") << QDate(2024, 3, 20) << QVariant(18) << QDate(2024, 4, 7);
    QTest::newRow("half-year end") << QDate(2024, 6, 20) << QVariant(18) << QDate(2024, 7, 8);
    // Across a year: 20 December 2023 plus 18 days gives 7 January 2024.
    QTest::newRow("year end") << QDate(2023, 12, 20) << QVariant(18) << QDate(2024, 1, 7);
    QTest::newRow("onto the leap day") << QDate(2024, 2, 11) << QVariant(18) << QDate(2024, 2, 29);
    QTest::newRow("from the leap day") << QDate(2024, 2, 29) << QVariant(18) << QDate(2024, 3, 18);
    QTest::newRow("common February") << QDate(2023, 2, 11) << QVariant(18) << QDate(2023, 3, 1);
    // 365 days from 1 March 2023 land on 29 February 2024, since 2024 is a leap year.
    QTest::newRow("a year over a leap day") << QDate(2023, 3, 1) << QVariant(365) << QDate(2024, 2, 29);
    // With no delay, toInt() gives 0 and the expected day is the laying day itself.
    QTest::newRow("no delay set") << QDate(2024, 3, 1) << never << QDate(2024, 3, 1);
}

void tst_frmCahierElevage::everyPlaceAgreesOnTheHatchingDate()
{
    QFETCH(QDate, laid);
    QFETCH(QVariant, delay);
    QFETCH(QDate, expected);
    // The date function alone, before any screen is involved.
    QCOMPARE(HatchingDate::expected(laid, delay.toInt()), expected);

    BreedingFixture b;
    ScriptedPrompter &prompter = b.env.prompter;
    const qint64 nord = b.aviary(QStringLiteral("Nord"), 5);
    const qint64 pair = b.couple(b.record("M1", 2020, "Male"), b.record("F1", 2020, "Femelle"));
    // The mating is in box 2, so the hatching line must appear in row 2 of the page.
    const qint64 laying = b.laying(b.mating(pair, laid.year(), nord, 2), laid);
    // Writes the delay, or NULL for the never-given row.
    b.value("UPDATE Params SET DelaiEclosion = ?", {delay});
    // Loaded as the opening does; a delay never given is refused there.
    try {
        BreedingOpener::loadHatchingParams(b.session());
        // Loading succeeds only when a delay was given, and throws NidarelError when it is null.
        QVERIFY(!delay.isNull());
    } catch (const NidarelError &) {
        QVERIFY(delay.isNull());
    }
    b.session().remindHatching = true;

    // The reminder: on the expected day only.
    for (int shift : {-1, 0, 1}) {
        // The reminder is tried the day before, on and after the expected date.
        b.session().clock.setToday(expected.addDays(shift));
        prompter.clear();
        if (shift == 0)
            prompter.answers.enqueue(false);
        BreedingOpener::RechercheNow(b.session());
        QCOMPARE(prompter.texts(), shift == 0 ? QStringList{QStringLiteral(
                                                    "Nous constatons des Eclosions à la date d'aujourd'hui, "
                                                    "souhaitez-vous les consulter maintenant ? ")}
                                              : QStringList());
    }

    // The book opens on today's year and half-year: one line, in box 2 and the expected month.
    b.session().settings.write("Nidarel", "PigeonsCauchois", "Voliere", "Nord");
    TestHub hub(b.session());
    hub.mdiArea()->show();
    auto *s = qobject_cast<frmCahierElevage *>(hub.openScreen(QStringLiteral("frmCahierElevage")));
    QVERIFY(s);
    // Row 2 covers cells 7 to 12: for example, an expected 19 March gives 6 + 2 + 1 = 9, and 8
    // July gives 6 + 0 + 1 = 7.
    const int k = 6 + (expected.month() - 1) % 6 + 1;
    QStringList shown;
    for (int c = 1; c <= 30; ++c)
        if (!lines(cell(s, c)).isEmpty())
            shown << QString::number(c) + QLatin1Char(':') + lines(cell(s, c)).join(QLatin1Char('|'));
    QCOMPARE(shown, QStringList{QStringLiteral("%1:Eclosion le %2").arg(k).arg(expected.day())});

    // Validating that line finds that laying.
    prompter.clear();
    pick(cell(s, k), 0);
    menu(s, cell(s, k), "mnuValideSelectedEclosion");
    QVERIFY(prompter.shown.isEmpty());
    // The laying the line stands for is now confirmed in the database.
    QCOMPARE(b.value("SELECT ConfirmationEclosion FROM Pontes WHERE refPonte = ?", {laying}).toInt(), 1);
    // QTRY waits for the cell to be refreshed without the validated line.
    QTRY_VERIFY(lines(cell(s, k)).isEmpty());
}

NIDAREL_TEST_MAIN(tst_frmCahierElevage)
#include "tst_frmCahierElevage.moc"
