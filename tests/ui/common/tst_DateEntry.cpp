/*
 * Drives the DateEntry composite (day and month line edits, a year combo and a calendar link
 * label) through the object names it is given. The cases check its initial state, the picker link,
 * and the reasons it gives for typed dates. A Fixture builds a fresh environment per case, with a
 * TestHub so that the link opens the real frmCalendrier modal dialog. Because that dialog blocks
 * inside the click, answerPicker queues its reply on a zero-delay timer before the click, and the
 * reply then runs from the dialog's own event loop.
 */
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/common/DateEntry.h"
#include "ui/reproduction/frmCalendrier.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <QtTest>

namespace {
// Answers the date picker once it shows: picks `date` with "OK", or cancels when invalid.
void answerPicker(const QDate &date, QString *caption)
{
    // If no frmCalendrier is the active modal widget when the timer fires, the lambda returns
    // without touching the caption, and the caption comparison fails.
    QTimer::singleShot(0, [date, caption] {
        auto *picker = qobject_cast<frmCalendrier *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        *caption = picker->windowTitle();
        // An invalid date means cancel, matching the data row built with a default-constructed
        // QDate.
        if (date.isValid()) {
            ScreenDriver::child<QCalendarWidget>(picker, "Calendar1")->setSelectedDate(date);
            QTest::mouseClick(ScreenDriver::child<QPushButton>(picker, "cmdValider"), Qt::LeftButton);
        } else {
            QTest::mouseClick(ScreenDriver::child<QPushButton>(picker, "cmdAnnuler"), Qt::LeftButton);
        }
    });
}
} // namespace

class tst_DateEntry : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        TestEnvironment env;
        TestHub hub{env.session}; // the shell's navigator brings the real date picker
        QWidget screen;
        // Parented to screen, so Qt deletes it along with the fixture's widget.
        DateEntry *entry;

        Fixture()
        {
            entry = new DateEntry(env.session, &screen);
            // Every accessor below looks its widget up by one of these names, so they all depend
            // on this call having named the children.
            entry->setObjectNames(QStringLiteral("txtJourPonte"), QStringLiteral("txtMoisPonte"),
                                  QStringLiteral("cmbAnneePonte"), QStringLiteral("lblCalendrierPonte"));
            // Shown so that key and mouse clicks reach real, visible widgets.
            screen.show();
        }
        QLineEdit *day() { return screen.findChild<QLineEdit *>(QStringLiteral("txtJourPonte")); }
        QLineEdit *month() { return screen.findChild<QLineEdit *>(QStringLiteral("txtMoisPonte")); }
        QComboBox *year() { return screen.findChild<QComboBox *>(QStringLiteral("cmbAnneePonte")); }
        QLabel *link() { return screen.findChild<QLabel *>(QStringLiteral("lblCalendrierPonte")); }
        void type(const QString &d, const QString &m, const QString &y)
        {
            QTest::keyClicks(day(), d);
            QTest::keyClicks(month(), m);
            // The combo starts with a preselected year, so its edit text is cleared first;
            // otherwise the typed year would be added to it.
            year()->clearEditText();
            QTest::keyClicks(year(), y);
        }
    };

private slots:
    void startsWithThirtyOneYears()
    {
        Fixture f;
        QVERIFY(f.day() && f.month() && f.year() && f.link());
        QCOMPARE(f.day()->maxLength(), 2);
        QCOMPARE(f.month()->maxLength(), 2);
        // 31 entries, newest first: one year above the preselected year down to thirty years below
        // it.
        QCOMPARE(f.year()->count(), 31);
        QCOMPARE(f.year()->itemText(0), QStringLiteral("2025"));
        QCOMPARE(f.year()->itemText(30), QStringLiteral("1995"));
        QCOMPARE(f.year()->currentText(), QStringLiteral("2024"));
        QCOMPARE(f.link()->text(), QStringLiteral("Calendrier"));
        // A Tag of 0 marks the caption as fixed, the same convention EffaceEcran honours in the
        // BaseProc test by keeping such texts.
        QCOMPARE(f.link()->property("Tag").toString(), QStringLiteral("0"));
        // Three digits typed into a two-character field keep only the first two.
        QTest::keyClicks(f.day(), QStringLiteral("123"));
        QCOMPARE(f.day()->text(), QStringLiteral("12"));
    }

    void calendarLinkFillsTheFields_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // Picked values come back without leading zeros, as day 5 and month 1.
        QTest::newRow("no leading zeros") << QDate(2023, 1, 5) << "5"
                                          << "1"
                                          << "2023";
        QTest::newRow("11 October 1975 is a pick") << QDate(1975, 10, 11) << "11"
                                                   << "10"
                                                   << "1975";
        // Cancel leaves the pre-typed fields as they were and emits no datePicked.
        QTest::newRow("cancelled") << QDate() << "9"
                                   << "8"
                                   << "2022";
    }

    void calendarLinkFillsTheFields()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        Fixture f;
        // The dialog caption is built from the session's laying label, as the comparison below
        // shows.
        f.env.session.labels.laying = QStringLiteral("Couvée");
        // Fields are filled before the pick so the cancelled row can prove they stay unchanged.
        f.type(QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("2022"));
        QSignalSpy picks(f.entry, &DateEntry::datePicked);
        QString caption;
        // Armed before the click, since mouseClick only returns once the modal picker has closed.
        answerPicker(picked, &caption);
        QTest::mouseClick(f.link(), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Choix d'une date de Couvée"));
        QCOMPARE(f.day()->text(), day);
        QCOMPARE(f.month()->text(), month);
        QCOMPARE(f.year()->currentText(), year);
        // Only an accepted pick emits datePicked, and it does so once.
        QCOMPARE(picks.size(), picked.isValid() ? 1 : 0);
        if (picked.isValid())
            QCOMPARE(f.entry->date(), picked);
    }

    void typedDate_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        // Each failure kind has its own message. An empty field gives the incomplete message.
        // Non-digits, including a minus sign, give the digits message. Digits that name no
        // calendar day give a message quoting day/month/year.
        const QString incomplete =
            QStringLiteral("La date est incomplète : veuillez saisir le jour, le mois et l'année.");
        const QString digits =
            QStringLiteral("La date doit être saisie en chiffres : jour, mois et année (par exemple 15/3/2024).");
        QTest::newRow("valid") << "7"
                               << "03"
                               << "2024" << QDate(2024, 3, 7) << QString();
        QTest::newRow("leap day") << "29"
                                  << "2"
                                  << "2024" << QDate(2024, 2, 29) << QString();
        QTest::newRow("31 February") << "31"
                                     << "2"
                                     << "2024" << QDate() << "La date du 31/2/2024 n'existe pas.";
        // 29 February is accepted only in a leap year, so this row fails while the leap day row
        // passes.
        QTest::newRow("29 February 2023") << "29"
                                          << "2"
                                          << "2023" << QDate() << "La date du 29/2/2023 n'existe pas.";
        QTest::newRow("month 13") << "1"
                                  << "13"
                                  << "2024" << QDate() << "La date du 1/13/2024 n'existe pas.";
        QTest::newRow("day 0") << "0"
                               << "5"
                               << "2024" << QDate() << "La date du 0/5/2024 n'existe pas.";
        QTest::newRow("letters") << "ab"
                                 << "3"
                                 << "2024" << QDate() << digits;
        QTest::newRow("negative") << "-1"
                                  << "3"
                                  << "2024" << QDate() << digits;
        QTest::newRow("empty day") << ""
                                   << "3"
                                   << "2024" << QDate() << incomplete;
        QTest::newRow("empty year") << "1"
                                    << "3"
                                    << "" << QDate() << incomplete;
        // A two-digit year is refused rather than widened into a century.
        QTest::newRow("short year") << "1"
                                    << "3"
                                    << "24" << QDate()
                                    << "L'année doit être saisie avec ses quatre chiffres (par exemple 2024).";
    }

    void typedDate()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        Fixture f;
        f.type(day, month, year);
        // The three readings must agree. After them the prompter holds the reason exactly once, or
        // nothing for a valid date.
        QCOMPARE(f.entry->date(), date);
        QCOMPARE(f.entry->typedDate().reason(), message);
        QCOMPARE(f.entry->checkedDate(), date);
        QCOMPARE(f.env.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }
};

NIDAREL_TEST_MAIN(tst_DateEntry)
#include "tst_DateEntry.moc"
