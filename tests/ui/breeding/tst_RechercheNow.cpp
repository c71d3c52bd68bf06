/*
 * Tests that BreedingOpener::RechercheNow checks for treatments and hatchings due on the fixture's
 * current date. It asks one question when only one kind is due and one reminder is on, and opens
 * the matching screen through the TestHub on a yes. When both are due it shows a non-modal choice
 * window instead of asking. The scripted prompter's answer queue stands in for the user, and the
 * hub's call log records which screen was asked for.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/care/GestionSoins.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include <QtTest>

using namespace ScreenDriver;

namespace {
const QString kTreatments =
    QStringLiteral("Vous avez des soins à administrer aujourd'hui, voulez-vous les consulter maintenant ? ");
const QString kHatchings =
    QStringLiteral("Nous constatons des Eclosions à la date d'aujourd'hui, souhaitez-vous les consulter maintenant ? ");

// A laying of 1 May (18-day delay: hatching due 19 May) and a wormer started 1 May every 18 days.
struct Fixture
{
    BreedingFixture f;
    // Members are built in declaration order, so f exists before hub takes its session; swapping
    // the two lines would hand hub an unbuilt session.
    TestHub hub{f.session()};

    Fixture(const QDate &today, bool treatment = true)
    {
        const qint64 male = f.record(QStringLiteral("M"));
        const qint64 female = f.record(QStringLiteral("F"));
        f.laying(f.mating(f.couple(male, female), 2024, f.aviary(QStringLiteral("V1")), 1), QDate(2024, 5, 1));
        if (treatment)
            f.treatment(f.care(QStringLiteral("Vermifuge")), male, QDate(2024, 5, 1), QStringLiteral("J18"));
        // The clock is set only after the records are dated 1 May, so the due checks compare those
        // dates against this chosen day.
        f.env.clock.setToday(today);
        BreedingOpener::loadHatchingParams(f.session()); // template: 18 days, both reminders on
        hub.mdiArea()->show();
    }
    ScriptedPrompter &prompter() { return f.env.prompter; }

    // The choice window is non-modal and nothing hands it back, so it is found among top-level
    // widgets by object name; a hidden one counts as absent, which is what the close checks rely
    // on.
    QDialog *choiceWindow() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmChoixOuverture") && w->isVisible())
                return qobject_cast<QDialog *>(w);
        return nullptr;
    }
};
} // namespace

class tst_RechercheNow : public QObject
{
    Q_OBJECT

private slots:
    void nothingDueNothingAsked_data()
    {
        QTest::addColumn<QDate>("today");
        // One day before and one day after the 19 May due date, so neither the laying nor the
        // wormer is due.
        QTest::newRow("18 May") << QDate(2024, 5, 18);
        QTest::newRow("20 May") << QDate(2024, 5, 20);
    }

    void nothingDueNothingAsked()
    {
        QFETCH(QDate, today);
        Fixture x(today);
        BreedingOpener::RechercheNow(x.f.session());
        QVERIFY(x.prompter().shown.isEmpty());
        QVERIFY(x.hub.calls.isEmpty());
        QVERIFY(!x.choiceWindow());
    }

    void treatmentsOnly()
    {
        Fixture x(QDate(2024, 5, 19));
        // With the hatching reminder off, 19 May leaves only the wormer to report, so a single
        // question is expected.
        x.f.session().remindHatching = false;
        // The queued yes answers that question and leads to the care follow-up screen.
        x.prompter().answers.enqueue(true);
        BreedingOpener::RechercheNow(x.f.session());
        QCOMPARE(x.prompter().texts(), QStringList{kTreatments});
        QCOMPARE(x.prompter().shown.first().title, QStringLiteral("Attention !"));
        QCOMPARE(x.hub.calls, QStringList{QStringLiteral("openCareFollowUp today")});
        GestionSoins *followUp = x.hub.find<GestionSoins>();
        QVERIFY(followUp);
        // The follow-up screen opens with chkNow ticked, so it is limited to today's care.
        QVERIFY(child<QCheckBox>(followUp, QStringLiteral("chkNow"))->isChecked());
    }

    void hatchingsOnly()
    {
        // Built without the wormer, so only the hatching due 19 May is found.
        Fixture x(QDate(2024, 5, 19), false);
        x.prompter().answers.enqueue(true);
        BreedingOpener::RechercheNow(x.f.session());
        QCOMPARE(x.prompter().texts(), QStringList{kHatchings});
        // The count 1 is the single laying due that day.
        QCOMPARE(x.hub.calls, QStringList{QStringLiteral("showUpcomingHatchings 1")});
    }

    void treatmentSwitchOffAsksOnlyHatchings()
    {
        Fixture x(QDate(2024, 5, 19));
        x.f.session().remindTreatment = false;
        // Answering no must leave the hub untouched.
        x.prompter().answers.enqueue(false);
        BreedingOpener::RechercheNow(x.f.session());
        QCOMPARE(x.prompter().texts(), QStringList{kHatchings});
        QVERIFY(x.hub.calls.isEmpty());
    }

    void bothDueTheChoiceWindow()
    {
        Fixture x(QDate(2024, 5, 19));
        BreedingOpener::RechercheNow(x.f.session());
        // When both are due no question goes through the prompter; the choice window takes its
        // place.
        QVERIFY(x.prompter().shown.isEmpty());
        QDialog *choice = x.choiceWindow();
        QVERIFY(choice);
        QVERIFY(!choice->isModal());
        QCOMPARE(text(choice, QStringLiteral("lblinfo")),
                 QStringLiteral("Nous constatons des Eclosions à la date d'aujourd'hui ainci que des traitements à "
                                "administrer"));
        // optTout is selected by default.
        QVERIFY(child<QRadioButton>(choice, QStringLiteral("optTout"))->isChecked());
        click(choice, QStringLiteral("cmdQuitter"));
        // QTRY_VERIFY retries until the window is gone, allowing a close that only happens once
        // events are processed.
        QTRY_VERIFY(!x.choiceWindow());
        QVERIFY(x.hub.calls.isEmpty());

        // A second search opens a fresh choice window, since the first was closed without a
        // choice.
        BreedingOpener::RechercheNow(x.f.session());
        choice = x.choiceWindow();
        QVERIFY(choice);
        click(choice, QStringLiteral("optSeul"));
        click(choice, QStringLiteral("cmdChoix"));
        // Choosing optSeul then cmdChoix opens only the care follow-up, and the window then
        // closes.
        QCOMPARE(x.hub.calls, QStringList{QStringLiteral("openCareFollowUp today")});
        QTRY_VERIFY(!x.choiceWindow());
    }
};

NIDAREL_TEST_MAIN(tst_RechercheNow)
#include "tst_RechercheNow.moc"
