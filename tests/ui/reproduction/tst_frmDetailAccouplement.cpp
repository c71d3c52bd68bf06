/*
 * Checks the couple detail dialog: the male and female headers, a grid of every mating of the
 * couple in any year, deleting one mating, the couple row going when its last mating goes,
 * deleting the couple after a confirmation, and opening through TestHub. Fixture uses
 * BreedingFixture to build an aviary, two records, a couple with one mating in 2023 and one in
 * 2024, and a laying and a product on the 2024 mating. open() creates a fresh dialog, sets its
 * inputs and waits until it is shown. The scripted prompter records each message and takes yes/no
 * answers queued before a click.
 */
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmDetailAccouplement.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QTableView>

#include <QtTest>
#include <memory>

using namespace ScreenDriver;

namespace {

// The whole text is compared, leading space and trailing comma included.
const QString kAskCouple = " Vous etes sur le point d'effacer completement ce couple de la base,c'est a dire que les "
                           "produits issu de celui-ci deviendrons orphelins,Voulez-Vous continuer ?,";

struct Fixture
{
    BreedingFixture breeding;
    qint64 aviary = 0;
    qint64 couple = 0;
    qint64 first = 0;
    qint64 second = 0;
    std::unique_ptr<frmDetailAccouplement> dialog;

    Fixture()
    {
        aviary = breeding.aviary("Volière d'été", 10);
        // The apostrophe in the ring number exercises quoting; the UPDATE doubles it to match the
        // stored value.
        const qint64 male = breeding.record("M'1", 2020, "Male");
        const qint64 female = breeding.record("F1", 2021, "Femelle");
        breeding.value("UPDATE Identites SET variete = 'Bleu', souche = 'Dupont', jourNaissance = 4, "
                       "moisNaissance = 5 WHERE numeroBague = 'M''1'");
        couple = breeding.couple(male, female);
        first = breeding.mating(couple, 2023, aviary, 2, 1, 3);
        second = breeding.mating(couple, 2024, aviary, 5, 12, 2);
        // The laying and the product hang on the 2024 mating only, so the tests can show they
        // outlive its deletion.
        breeding.laying(second, QDate(2024, 3, 1));
        breeding.product(breeding.record("P1"), couple, second);
    }
    ScriptedPrompter &prompter() { return breeding.env.prompter; }

    // Replaces any earlier dialog; unique_ptr deletes the old one.
    frmDetailAccouplement *open(qint64 refCouple)
    {
        dialog = std::make_unique<frmDetailAccouplement>(breeding.session());
        dialog->NumeroCouple = refCouple;
        dialog->NumeroAnnee = "2024";
        dialog->FicheMaleInfo = "M'1";
        dialog->FicheFemelleInfo = "F1";
        dialog->open();
        // qFatal stands in for QVERIFY, which returns from a void function and so cannot be used
        // in a helper that returns a pointer.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("not shown");
        return dialog.get();
    }
    QTableView *grid() const { return child<QTableView>(dialog.get(), "MSHFlexGrid1"); }
    // Clicks the year column, 4, which stays visible while columns 0 and 1 are hidden.
    void clickRow(int row) const
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, 4)).center());
    }
    // Reads the year column of every row, in grid order.
    QStringList years() const
    {
        QStringList result;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            result << grid()->model()->index(r, 4).data().toString();
        return result;
    }
};
} // namespace

class tst_frmDetailAccouplement : public QObject
{
    Q_OBJECT
private slots:
    void showsTheCoupleAndAllItsMatings();
    void deletingOneMating();
    void deletingTheLastMatingDeletesTheCouple();
    void deletingTheCouple_data();
    void deletingTheCouple();
    void throughTheNavigator();
};

void tst_frmDetailAccouplement::showsTheCoupleAndAllItsMatings()
{
    Fixture fx;
    frmDetailAccouplement *d = fx.open(fx.couple);
    QCOMPARE(d->windowTitle(), QStringLiteral("Detail du couple"));
    QCOMPARE(text(d, "lblTitre"), QStringLiteral("Precision sur le couple parent"));
    QCOMPARE(text(d, "lblAccouplements"), QStringLiteral("Accouplements"));
    QCOMPARE(text(d, "LblBague(0)"), QStringLiteral("N° Bague"));
    QCOMPARE(text(d, "lblSouche(1)"), QStringLiteral("Souche"));
    QCOMPARE(text(d, "cmdValider"), QStringLiteral("Supprimer l'accouplement séléctionné"));
    QCOMPARE(text(d, "cmdSupprCouple"), QStringLiteral("Supprimer le couple "));
    QCOMPARE(text(d, "cmdAnnuler"), QStringLiteral("Quitter"));
    QCOMPARE(text(d, "lblNumeroBagueMale"), QStringLiteral("M'1"));
    QCOMPARE(text(d, "lblVarieteMale"), QStringLiteral("Bleu"));
    QCOMPARE(text(d, "lblSoucheValeurMale"), QStringLiteral("Dupont"));
    QCOMPARE(text(d, "lblJourMale") + "/" + text(d, "lblMoisMale") + "/" + text(d, "lblAnneeMale"),
             QStringLiteral("4/5/2020"));
    QCOMPARE(text(d, "lblNumeroBagueFemelle"), QStringLiteral("F1"));
    QCOMPARE(text(d, "lblJourFemelle"), QString());
    QCOMPARE(text(d, "lblAnneeFemelle"), QStringLiteral("2021"));
    // Every year, not only the one of the caller.
    QCOMPARE(fx.years(), (QStringList{"2023", "2024"}));
    QVERIFY(fx.grid()->isColumnHidden(0));
    QVERIFY(fx.grid()->isColumnHidden(1));
    QCOMPARE(d->ReferenceDeDetailCouple, 0);
    const QStringList unnamed = unnamedControls(d);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void tst_frmDetailAccouplement::deletingOneMating()
{
    Fixture fx;
    frmDetailAccouplement *d = fx.open(fx.couple);
    // Delete before any row is chosen only shows a message.
    click(d, "cmdValider");
    QCOMPARE(fx.prompter().texts(), QStringList{"Vous avez oublié de selectionner une ligne"});
    // Row 1 is the 2024 mating, so the click sets the reference to second.
    fx.clickRow(1);
    QCOMPARE(d->ReferenceDeDetailCouple, fx.second);
    click(d, "cmdValider");
    QCOMPARE(fx.years(), QStringList{"2023"});
    // The couple stays because its 2023 mating remains.
    QCOMPARE(fx.breeding.count("Couples"), 1);
    // Its laying and product link stay.
    QCOMPARE(fx.breeding.count("Pontes"), 1);
    QCOMPARE(fx.breeding.count("EnfantsParents"), 1);
    QCOMPARE(text(d, "lblNumeroBagueMale"), QStringLiteral("M'1"));
    // The same reference again: it is gone.
    fx.prompter().clear();
    // The reference still holds the deleted mating, so a second delete is refused with a message
    // and the mating count stays at 1.
    click(d, "cmdValider");
    QCOMPARE(fx.prompter().texts(),
             QStringList{"Veuillez bien cliquer sur une ligne avant de la supprimer , Accouplement non supprimé"});
    QCOMPARE(fx.breeding.count("DetailAccouplements"), 1);
}

void tst_frmDetailAccouplement::deletingTheLastMatingDeletesTheCouple()
{
    Fixture fx;
    // An unrelated couple must survive; group_concat shows it is the only row left.
    const qint64 other = fx.breeding.couple(99, 98);
    frmDetailAccouplement *d = fx.open(fx.couple);
    fx.clickRow(0);
    click(d, "cmdValider");
    // After the first deletion the remaining mating has moved up to row 0.
    fx.clickRow(0);
    click(d, "cmdValider");
    // No message or confirmation appears on this path, even when the couple itself goes.
    QVERIFY(fx.prompter().texts().isEmpty());
    QCOMPARE(fx.years(), QStringList{});
    QCOMPARE(fx.breeding.value("SELECT group_concat(refCouple) FROM Couples").toString(), QString::number(other));
    // Once the couple is gone, its header labels are emptied.
    for (const char *name :
         {"lblNumeroBagueMale", "lblVarieteMale", "lblAnneeMale", "lblNumeroBagueFemelle", "lblAnneeFemelle"})
        QVERIFY2(text(d, name).isEmpty(), name);
}

void tst_frmDetailAccouplement::deletingTheCouple_data()
{
    QTest::addColumn<bool>("knownCouple");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("couples");
    QTest::newRow("No") << true << false << QStringList{kAskCouple} << 1;
    QTest::newRow("Yes: only the Couples row goes") << true << true << QStringList{kAskCouple} << 0;
    QTest::newRow("no couple found by the caller")
        << false << true << QStringList{kAskCouple, "Aucun couple n'est séléctionné et ne peut donc etre supprimé"}
        << 1;
}

void tst_frmDetailAccouplement::deletingTheCouple()
{
    QFETCH(bool, knownCouple);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(int, couples);
    Fixture fx;
    // With couple 0 the grid is empty, yet the confirmation is still asked and then followed by a
    // second message.
    frmDetailAccouplement *d = fx.open(knownCouple ? fx.couple : 0);
    QCOMPARE(fx.years().size(), knownCouple ? 2 : 0);
    // The answer must be queued before the click; the prompter uses it for the confirmation.
    fx.prompter().answers.enqueue(yes);
    click(d, "cmdSupprCouple");
    QCOMPARE(fx.prompter().texts(), messages);
    // The first prompt is titled "Attention" in every row.
    QCOMPARE(fx.prompter().shown.first().title, QStringLiteral("Attention"));
    QCOMPARE(fx.breeding.count("Couples"), couples);
    // Matings stay in every case; deleting the couple removes only the Couples row.
    QCOMPARE(fx.breeding.count("DetailAccouplements"), 2);

    if (knownCouple && yes) {
        // Asked again once the row is gone.
        fx.prompter().clear();
        fx.prompter().answers.enqueue(true);
        click(d, "cmdSupprCouple");
        QCOMPARE(fx.prompter().texts(),
                 (QStringList{kAskCouple, "Aucun couple n'est séléctionné et ne peut donc etre supprimer"}));
    }
}

void tst_frmDetailAccouplement::throughTheNavigator()
{
    Fixture fx;
    TestHub hub(fx.breeding.session());
    // By default the hub only records the call instead of opening a dialog.
    hub.showCoupleDetail(fx.couple, "2024", "M'1", "F1");
    QCOMPARE(hub.calls, QStringList{QStringLiteral("showCoupleDetail %1 2024 M'1 F1").arg(fx.couple)});

    // Now the real dialog opens modally; whenModal's handler reads the female ring and quits, and
    // missed reports whether the handler ever ran.
    hub.openRealCoupleDetail = true;
    QString shownRing;
    bool missed = false;
    whenModal(
        [&](QWidget *d) {
            shownRing = text(d, "lblNumeroBagueFemelle");
            click(d, "cmdAnnuler");
        },
        &missed);
    hub.showCoupleDetail(fx.couple, "2024", "M'1", "F1");
    QVERIFY(!missed);
    QCOMPARE(shownRing, QStringLiteral("F1"));
}

NIDAREL_TEST_MAIN(tst_frmDetailAccouplement)
#include "tst_frmDetailAccouplement.moc"
