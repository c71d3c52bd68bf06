/*
 * Checks the date picker dialog: its caption built from the session's laying label, its modality
 * and missing close button, and what it returns after OK, cancel, Escape and Enter. The picker
 * opens on 15 March 2024, the test environment's today. Each result is read from renvoiDate and
 * dateChoisie; a cancel leaves renvoiDate at 11 October 1975 with dateChoisie false, so
 * dateChoisie, not the date itself, tells a pick from a cancel.
 */
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "ui/reproduction/frmCalendrier.h"

#include "support/TestMain.h"
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QPushButton>

#include <QtTest>

class tst_frmCalendrier : public QObject
{
    Q_OBJECT

private slots:
    void captionFollowsTheLayingLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("default") << "Ponte"
                                 << "Choix d'une date de Ponte";
        // Trailing blanks of the label are dropped from the caption, and a renamed label replaces
        // "Ponte".
        QTest::newRow("renamed, trailing blanks") << "Couvée  "
                                                  << "Choix d'une date de Couvée";
    }

    void captionFollowsTheLayingLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        TestEnvironment env;
        env.session.labels.laying = label;
        frmCalendrier picker(env.session);
        QCOMPARE(picker.windowTitle(), caption);
        QVERIFY(picker.isModal());
        QVERIFY(!(picker.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void okWithoutTouchingGivesToday()
    {
        TestEnvironment env;
        frmCalendrier picker(env.session);
        picker.show();
        QCOMPARE(ScreenDriver::child<QCalendarWidget>(&picker, "Calendar1")->selectedDate(), QDate(2024, 3, 15));
        QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("cmdValider")), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.renvoiDate, QDate(2024, 3, 15));
        QVERIFY(picker.dateChoisie());
        QVERIFY(!picker.isVisible());
    }

    void cancelGivesTheSentinel_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("ANNULER") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelGivesTheSentinel()
    {
        QFETCH(bool, escape);
        TestEnvironment env;
        frmCalendrier picker(env.session);
        picker.show();
        // Another day is selected before cancelling, to show that the selection does not leak into
        // the result.
        ScreenDriver::child<QCalendarWidget>(&picker, "Calendar1")->setSelectedDate(QDate(2023, 6, 2));
        if (escape)
            QTest::keyClick(&picker, Qt::Key_Escape);
        else
            QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("cmdAnnuler")), Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        // Both the button and Escape give the same date, whatever day was selected.
        QCOMPARE(picker.renvoiDate, QDate(1975, 10, 11));
        QVERIFY(!picker.dateChoisie());
    }

    void aRealPickOfTheSentinelDayIsAPick()
    {
        TestEnvironment env;
        frmCalendrier picker(env.session);
        picker.show();
        // Picking the very day that a cancel returns still counts as a pick, because dateChoisie
        // is true.
        ScreenDriver::child<QCalendarWidget>(&picker, "Calendar1")->setSelectedDate(QDate(1975, 10, 11));
        QTest::mouseClick(ScreenDriver::child<QPushButton>(&picker, "cmdValider"), Qt::LeftButton);
        QCOMPARE(picker.renvoiDate, QDate(1975, 10, 11));
        QVERIFY(picker.dateChoisie());
    }

    void enterOnADayPicksIt()
    {
        TestEnvironment env;
        frmCalendrier picker(env.session);
        picker.show();
        // Keys go to the calendar's inner item view, which holds the day grid; Right moves one day
        // from 15 March and Return picks that day.
        QWidget *grid = ScreenDriver::child<QCalendarWidget>(&picker, "Calendar1")->findChild<QAbstractItemView *>();
        QVERIFY(grid);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Right); // 16 March
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(picker.renvoiDate, QDate(2024, 3, 16));
        QVERIFY(picker.dateChoisie());
    }
};

NIDAREL_TEST_MAIN(tst_frmCalendrier)
#include "tst_frmCalendrier.moc"
