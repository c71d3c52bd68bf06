/*
 * Drives frmSoinsCollectif, which starts a care for a whole aviary, then checks its messages and
 * the SoinCollectif rows. Fixture seeds the care "Vermifuge" (periodicity J10) and opens the
 * screen through the hub for an aviary name. It returns null through the QPointer if the screen is
 * gone. fill chooses that care and types 15 March, and monMenu(0) saves.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/frmSoinsCollectif.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <QtTest>

using namespace ScreenDriver;

namespace {
struct Fixture
{
    BreedingFixture f;
    TestHub hub{f.session()};
    qint64 care = f.care(QStringLiteral("Vermifuge"), QStringLiteral("J10"));

    frmSoinsCollectif *open(const QString &aviary = {})
    {
        hub.mdiArea()->show();
        hub.startCollectiveTreatment(aviary);
        QPointer<frmSoinsCollectif> screen = hub.find<frmSoinsCollectif>();
        if (screen && !QTest::qWaitForWindowExposed(screen))
            qWarning("the screen never showed");
        return screen;
    }
    ScriptedPrompter &prompter() { return f.env.prompter; }
};

// Unlike the single-bird tests, the date boxes are typed without Return, and the tests still
// expect 2024-03-15 to be saved.
void fill(QWidget *screen)
{
    QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("cmbChoixSoin")), QStringLiteral("Vermifuge")));
    type(screen, QStringLiteral("txtJouradministration"), QStringLiteral("15"));
    type(screen, QStringLiteral("txtMoisadministration"), QStringLiteral("3"));
}
} // namespace

class tst_frmSoinsCollectif : public QObject
{
    Q_OBJECT

private slots:
    // No duplicate check for an aviary: the same start twice makes two treatments.
    void startsForTheCallersAviary()
    {
        Fixture x;
        const qint64 aviary = x.f.aviary(QStringLiteral("Volière d'été"), 12);
        frmSoinsCollectif *screen = x.open(QStringLiteral("Volière d'été"));
        // lblNbCase shows the 12 given when the aviary was seeded.
        QCOMPARE(text(screen, QStringLiteral("lblNbCase")), QStringLiteral("12"));
        fill(screen);
        click(screen, QStringLiteral("monMenu(0)"));
        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().texts(),
                 (QStringList{"Début du traitement enregistré !", "Début du traitement enregistré !"}));
        // The count matches on aviary, care, date and the catalogue's J10, so both saves wrote the
        // same values.
        QCOMPARE(x.f.value(QStringLiteral("SELECT COUNT(*) FROM SoinCollectif WHERE refVoliere = ? AND refSoin = ? "
                                          "AND dateAdministration = '2024-03-15' AND periodicite = 'J10'"),
                           {aviary, x.care})
                     .toInt(),
                 2);
    }

    void aviaryRefusals_data()
    {
        QTest::addColumn<QString>("aviary");
        QTest::addColumn<QString>("message");
        // An empty choice and a typed name absent from the list bring different messages.
        QTest::newRow("none chosen") << ""
                                     << "Vous devez choisir une Volières !";
        QTest::newRow("typed, unknown") << "Grange"
                                        << " Vous devez séléctionner une Volières";
    }

    void aviaryRefusals()
    {
        QFETCH(QString, aviary);
        QFETCH(QString, message);
        Fixture x;
        x.f.aviary(QStringLiteral("V1"));
        frmSoinsCollectif *screen = x.open();
        // The combo's edit text stands for what the user typed, while V1 stays the one listed
        // aviary.
        child<QComboBox>(screen, QStringLiteral("CmbChoixVoliere"))->setEditText(aviary);
        fill(screen);
        click(screen, QStringLiteral("monMenu(0)"));
        QCOMPARE(x.prompter().texts(), QStringList{message});
        QCOMPARE(x.f.count(QStringLiteral("SoinCollectif")), 0);
    }

    void withoutAviaryTheCatalogueQuestionComes()
    {
        Fixture x;
        // With no aviary seeded, opening asks a "Bienvenue !" question; answering false declines
        // it, and the screen still opens. value(0) yields an empty entry rather than failing if
        // nothing was shown.
        x.prompter().answers.enqueue(false);
        frmSoinsCollectif *screen = x.open();
        QVERIFY(screen);
        QCOMPARE(x.prompter().shown.value(0).title, QStringLiteral("Bienvenue !"));
        QVERIFY(x.prompter().shown.value(0).question);
    }
};

NIDAREL_TEST_MAIN(tst_frmSoinsCollectif)
#include "tst_frmSoinsCollectif.moc"
