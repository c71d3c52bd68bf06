/*
 * Tests the couple selection dialog, which lists the couples mated in a chosen aviary, box and
 * year and returns the picked rings as a CoupleChoice. Tests build the dialog on a breeding
 * fixture, switch aviary and box through the combos, read the list lines, optionally click one,
 * then press OK and check whether the dialog closed and what choice it holds. The last test
 * reaches the same dialog through the navigator's selectCouple and answers it modally, first with
 * OK and then with ANNULER.
 */
#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmSelectionCouple.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QListWidget>

#include <QtTest>

using namespace ScreenDriver;

namespace {

void clickLine(QListWidget *list, int row)
{
    // Clicks the centre of the row's rectangle on the viewport, which is where the list takes
    // mouse input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
} // namespace

class tst_frmSelectionCouple : public QObject
{
    Q_OBJECT
private slots:
    void loads();
    void withoutAviaries();
    void choosing_data();
    void choosing();
    void throughTheNavigator();
};

void tst_frmSelectionCouple::loads()
{
    BreedingFixture fx;
    fx.aviary("Volière d'été", 3);
    fx.aviary("Vide", 0);
    frmSelectionCouple d(fx.session());
    QCOMPARE(d.windowTitle(), QStringLiteral("Selection du couple"));
    QCOMPARE(text(&d, "lblVoliere"), QStringLiteral("Volières"));
    QCOMPARE(text(&d, "lblNumeroCase"), QStringLiteral("N° de Case"));
    QCOMPARE(text(&d, "lblAnneeAccouplement"), QStringLiteral("Année"));
    QCOMPARE(text(&d, "lblListeCouple"), QStringLiteral("Male :            Femelle :"));
    QCOMPARE(text(&d, "lblInfo"), QStringLiteral("Couples :"));
    QCOMPARE(text(&d, "cmdRechercher"), QStringLiteral("OK"));
    QCOMPARE(text(&d, "cmdAnnuler"), QStringLiteral("ANNULER"));
    auto *years = child<QComboBox>(&d, "cmbAnneeAccouplement");
    QCOMPARE(years->count(), 31);
    // Thirty-one years are offered, with 2024 preselected.
    QCOMPARE(years->currentText(), QStringLiteral("2024"));
    QCOMPARE(text(&d, "cmbVoliere"), QStringLiteral("Volière d'été"));
    auto *boxes = child<QComboBox>(&d, "cmbNumeroCase");
    QCOMPARE(boxes->count(), 3);
    // The first aviary's three boxes are listed from 1.
    QCOMPARE(boxes->currentText(), QStringLiteral("1"));
    // An aviary without boxes: no box, no couple.
    d.show();
    QVERIFY(choose(child<QComboBox>(&d, "cmbVoliere"), "Vide"));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(child<QListWidget>(&d, "lstCouple")->count(), 0);
    QVERIFY(fx.env.prompter.texts().isEmpty());
    const QStringList unnamed = unnamedControls(&d);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void tst_frmSelectionCouple::withoutAviaries()
{
    BreedingFixture fx;
    frmSelectionCouple d(fx.session());
    QCOMPARE(fx.env.prompter.texts(),
             QStringList{"Vous n'avez pas encore enregistré de Volières, Veuillez aller dans l'onglet Table des "
                         "préférences/Volières"});
    // With no aviary, the year combo stays empty as well.
    QCOMPARE(child<QComboBox>(&d, "cmbAnneeAccouplement")->count(), 0);
}

void tst_frmSelectionCouple::choosing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("click"); // line clicked, -1 none
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("male");
    QTest::addColumn<QString>("female");
    QTest::newRow("no couple") << "1" << -1 << QStringList{} << false << ""
                               << "";
    // A box holding a single couple is taken on OK without any click.
    QTest::newRow("one couple, chosen without a click") << "2" << -1 << QStringList{"M'1     F1"} << true << "M'1"
                                                        << "F1";
    // With two lines and no click, OK refuses with the no-selection message and the dialog stays
    // open.
    QTest::newRow("two couples wait for a click") << "3" << -1 << QStringList{"M 2     F1", "M3     F'3"} << false << ""
                                                  << "";
    // The clicked line is split at its first blank, so ring M 2 comes back as male M and female 2
    // F1.
    QTest::newRow("a click cuts at the first blank")
        << "3" << 0 << QStringList{"M 2     F1", "M3     F'3"} << true << "M"
        << "2     F1";
    QTest::newRow("second line") << "3" << 1 << QStringList{"M 2     F1", "M3     F'3"} << true << "M3"
                                 << "F'3";
}

void tst_frmSelectionCouple::choosing()
{
    QFETCH(QString, box);
    QFETCH(int, click);
    QFETCH(QStringList, lines);
    QFETCH(bool, accepted);
    QFETCH(QString, male);
    QFETCH(QString, female);

    BreedingFixture fx;
    fx.aviary("Nord", 5);
    const qint64 aviary = fx.aviary("Volière d'été", 5);
    const qint64 m1 = fx.record("M'1", 2020, "Male");
    const qint64 m2 = fx.record("M 2", 2020, "Male");
    const qint64 m3 = fx.record("M3", 2020, "Male");
    const qint64 f1 = fx.record("F1", 2020, "Femelle");
    const qint64 f3 = fx.record("F'3", 2020, "Femelle");
    fx.mating(fx.couple(m1, f1), 2024, aviary, 2);
    fx.mating(fx.couple(m2, f1), 2024, aviary, 3);
    fx.mating(fx.couple(m3, f3), 2024, aviary, 3);
    // This 2023 mating must not appear among the 2024 lines.
    fx.mating(fx.couple(m3, f1), 2023, aviary, 1); // another year

    frmSelectionCouple d(fx.session());
    // open() shows the dialog without blocking, unlike exec(), so the test can drive it and then
    // check whether OK hid it.
    d.open();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(choose(child<QComboBox>(&d, "cmbVoliere"), "Volière d'été"));
    QVERIFY(choose(child<QComboBox>(&d, "cmbNumeroCase"), box));
    auto *list = child<QListWidget>(&d, "lstCouple");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, lines);
    if (click >= 0)
        clickLine(list, click);
    ScreenDriver::click(&d, "cmdRechercher");
    // Accepting hides the dialog, and a refusal leaves it visible.
    QCOMPARE(d.isVisible(), !accepted);
    if (!accepted) {
        QCOMPARE(fx.env.prompter.texts(), QStringList{"Vous n'avez pas séléctioner de couple "});
        return;
    }
    QVERIFY(fx.env.prompter.texts().isEmpty());
    const CoupleChoice choice = d.choice();
    QCOMPARE(choice.year, QStringLiteral("2024"));
    QCOMPARE(choice.refVoliere, aviary);
    QCOMPARE(choice.box, box.toInt());
    QCOMPARE(choice.maleRing, male);
    QCOMPARE(choice.femaleRing, female);
}

void tst_frmSelectionCouple::throughTheNavigator()
{
    BreedingFixture fx;
    const qint64 aviary = fx.aviary("Nord", 2);
    fx.mating(fx.couple(fx.record("M1", 2020, "Male"), fx.record("F1", 2020, "Femelle")), 2024, aviary, 1);
    TestHub hub(fx.session());
    bool missed = false;
    // Without the handler, selectCouple would block on the dialog; missed reports whether a modal
    // dialog ever appeared for it to answer.
    whenModal([](QWidget *d) { click(d, "cmdRechercher"); }, &missed);
    const std::optional<CoupleChoice> choice = hub.selectCouple();
    QVERIFY(!missed);
    QVERIFY(choice);
    QCOMPARE(choice->maleRing + "/" + choice->femaleRing, QStringLiteral("M1/F1"));

    whenModal([](QWidget *d) { click(d, "cmdAnnuler"); }, &missed);
    // ANNULER makes selectCouple return an empty optional.
    QVERIFY(!hub.selectCouple());
    QVERIFY(!missed);
}

NIDAREL_TEST_MAIN(tst_frmSelectionCouple)
#include "tst_frmSelectionCouple.moc"
