/*
 * Tests the health record screen frmCarnetSante for one animal. Fixture gives FR'1 a monthly
 * Vermifuge treatment from 31 January and a weekly vaccine from 1 March, and gives FR-2 another
 * vaccine that must stay out of FR'1's list. It then opens the screen on FR'1. lines() reads the
 * treatment list and select() clicks one of its lines. Monthly from 31 January, the last dose so
 * far is 29 February 2024 and the next is 29 March; a 10-day withdrawal counts from 29 February to
 * 10 March.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/care/frmCarnetSante.h"
#include "ui/care/frmSoinIndividuel.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

#include <QtTest>

using namespace ScreenDriver;

namespace {
struct Fixture
{
    BreedingFixture f; // today: 15 March 2024
    TestHub hub{f.session()};
    qint64 bird = f.record(QStringLiteral("FR'1"));
    qint64 wormer = f.care(QStringLiteral("Vermifuge"), QStringLiteral("M1"));
    qint64 vaccine = f.care(QStringLiteral("Vaccin d'été"), QStringLiteral("J7"));
    qint64 older = f.treatment(wormer, bird, QDate(2024, 1, 31), QStringLiteral("M1"));
    qint64 newer = f.treatment(vaccine, bird, QDate(2024, 3, 1), QStringLiteral("J7"));
    // The screen deletes itself on close, and the QPointer becomes null then, so the destructor
    // only deletes a screen still alive.
    QPointer<frmCarnetSante> screen;

    Fixture()
    {
        f.treatment(vaccine, f.record(QStringLiteral("FR-2")), QDate(2024, 3, 2));
        screen = new frmCarnetSante(f.session());
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->rechercher(QStringLiteral("FR'1"));
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen))
            qWarning("the screen never showed");
    }
    ~Fixture() { delete screen; }
    ScriptedPrompter &prompter() { return f.env.prompter; }

    QStringList lines() const
    {
        auto *list = child<QListWidget>(screen, QStringLiteral("lstResult"));
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void select(int line)
    {
        auto *list = child<QListWidget>(screen, QStringLiteral("lstResult"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
    }
};
} // namespace

class tst_frmCarnetSante : public QObject
{
    Q_OBJECT

private slots:
    void showsTheAnimalsTreatments()
    {
        Fixture x;
        // Lines run newest first: the date, eight spaces, then the care's name.
        QCOMPARE(x.lines(), (QStringList{"01/03/2024        Vaccin d'été", "31/01/2024        Vermifuge"}));
        auto *picture = x.screen->findChild<QLabel *>(QStringLiteral("imgSante"));
        QVERIFY(picture && !picture->pixmap().isNull());
        x.select(1);
        QCOMPARE(text(x.screen, QStringLiteral("lblBagueInfo")), QStringLiteral("FR'1"));
        QCOMPARE(text(x.screen, QStringLiteral("cmbSoinAdmin")), QStringLiteral("Vermifuge"));
        // The start date's day is 31, with a period of 1 per month.
        QCOMPARE(text(x.screen, QStringLiteral("txtJourDebutTraitement")), QStringLiteral("31"));
        QCOMPARE(text(x.screen, QStringLiteral("txtJourRappel")), QStringLiteral("1"));
        QCOMPARE(text(x.screen, QStringLiteral("cmbTypeRappel")), QStringLiteral("/Mois"));
        QCOMPARE(text(x.screen, QStringLiteral("lblDernierRappel")),
                 QLocale().toString(QDate(2024, 2, 29), QStringLiteral("dddd d MMMM yyyy")));
        QCOMPARE(text(x.screen, QStringLiteral("lblProchainRappel")),
                 QLocale().toString(QDate(2024, 3, 29), QStringLiteral("dddd d MMMM yyyy")));
    }

    void showsWhenTheWithdrawalPeriodEnds()
    {
        Fixture x;
        x.select(1);
        QCOMPARE(text(x.screen, QStringLiteral("lblFinDelaiAttente")), QStringLiteral(" Pas de délai d'attente "));
        // Counted from the last dose so far: 29 February, monthly from 31 January.
        x.f.value(QStringLiteral("UPDATE Soins SET delaiAttente = 10 WHERE refSoin = ?"), {x.wormer});
        // Selecting another line and then coming back makes the screen show the changed delay.
        x.select(0);
        x.select(1);
        QCOMPARE(text(x.screen, QStringLiteral("lblFinDelaiAttente")), QStringLiteral("10/03/2024"));
    }

    void savesChanges()
    {
        Fixture x;
        x.select(0);
        auto *period = child<QLineEdit>(x.screen, QStringLiteral("txtJourRappel"));
        type(period, QStringLiteral("1234"));
        // Typing "1234" keeps "123", as the field takes three characters.
        QCOMPARE(period->text(), QStringLiteral("123")); // three characters
        type(period, QStringLiteral("10"));
        QTest::keyClick(period, Qt::Key_Return);
        child<QPlainTextEdit>(x.screen, QStringLiteral("txtObservation"))->setPlainText(QStringLiteral("Bien'"));
        click(x.screen, QStringLiteral("chkPrevenirTraitement"));
        // monMenu(1) is the save entry of the screen's menu.
        click(x.screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("Les modifications ont été prises en compte "));
        // The period typed as 10 is stored as J10 with the weekly type, the reminder is stored as
        // 0 after the click on chkPrevenirTraitement, and the apostrophe in the observation is
        // stored as typed.
        QCOMPARE(x.f.value(QStringLiteral("SELECT periodicite || '|' || prevenir || '|' || observation FROM "
                                          "SoinIndividuel WHERE detailSoinIndividuel = ?"),
                           {x.newer})
                     .toString(),
                 QStringLiteral("J10|0|Bien'"));
        QVERIFY(text(x.screen, QStringLiteral("lblBagueInfo")).isEmpty()); // searched again
    }

    // Rows: nothing selected; a line selected with month 2 and no day; month 2 with day 30, which
    // February 2024 does not have.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("selectFirst");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing selected") << false << ""
                                          << "vous avez oublié de séléctionner un traitement!";
        QTest::newRow("no day") << true << ""
                                << " Vous devez séléctionner une date de traitement complète ";
        QTest::newRow("30 February") << true << "30"
                                     << "La date de debut du traitement n'est pas correcte !";
    }

    void saveRefusals()
    {
        QFETCH(bool, selectFirst);
        QFETCH(QString, day);
        QFETCH(QString, message);
        Fixture x;
        if (selectFirst) {
            x.select(0);
            type(x.screen, QStringLiteral("txtMoisDebutTraitement"), QStringLiteral("2"));
            type(x.screen, QStringLiteral("txtJourDebutTraitement"), day);
        }
        click(x.screen, QStringLiteral("monMenu(1)"));
        QCOMPARE(x.prompter().last(), message);
        // Every refusal leaves the stored start date of the newer treatment unchanged.
        QCOMPARE(x.f.value(QStringLiteral("SELECT dateAdministration FROM SoinIndividuel WHERE "
                                          "detailSoinIndividuel = ?"),
                           {x.newer})
                     .toString(),
                 QStringLiteral("2024-03-01"));
    }

    // monMenu(4) finishes the vaccine, which leaves the current list; optEnCour(2) shows it in the
    // other list, and monMenu(2) deletes it. The older treatment and FR-2's remain, hence 2.
    void finishThenDelete()
    {
        Fixture x;
        x.select(0);
        click(x.screen, QStringLiteral("monMenu(4)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("le traitement est considéré comme fini ! "));
        QCOMPARE(x.lines(), QStringList{"31/01/2024        Vermifuge"});
        click(x.screen, QStringLiteral("optEnCour(2)"));
        QCOMPARE(x.lines(), QStringList{"01/03/2024        Vaccin d'été"});
        x.select(0);
        click(x.screen, QStringLiteral("monMenu(2)"));
        QCOMPARE(x.prompter().last(), QStringLiteral("le traitement a été suprimmé ! "));
        QVERIFY(x.lines().isEmpty());
        QVERIFY(!x.f.value(QStringLiteral("SELECT 1 FROM SoinIndividuel WHERE detailSoinIndividuel = ?"), {x.newer})
                     .isValid());
        QCOMPARE(x.f.count(QStringLiteral("SoinIndividuel")), 2);
    }

    // monMenu(0) closes this screen, emptying the QPointer, and asks the hub to start a treatment
    // with FR'1's band number already typed.
    void newTreatmentForTheAnimalShown()
    {
        Fixture x;
        x.hub.mdiArea()->show();
        click(x.screen, QStringLiteral("monMenu(0)"));
        QTRY_VERIFY(!x.screen);
        QCOMPARE(x.hub.calls.last(), QStringLiteral("startTreatment FR'1"));
        frmSoinIndividuel *start = x.hub.find<frmSoinIndividuel>();
        QVERIFY(start);
        QCOMPARE(text(start, QStringLiteral("txtNumeroBague")), QStringLiteral("FR'1"));
    }
};

NIDAREL_TEST_MAIN(tst_frmCarnetSante)
#include "tst_frmCarnetSante.moc"
