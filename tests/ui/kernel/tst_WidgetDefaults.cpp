#include "core/settings/PreferenceFiles.h"
#include "support/BreedingFixture.h"
#include "support/TestHub.h"
#include "ui/kernel/Session.h"
#include "ui/records/frmModifFiche.h"
#include "ui/reproduction/frmCalendrier.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QCalendarWidget>
#include <QLabel>

#include <QtTest>

// Names typed by the breeder are shown as typed, never read as markup; the program's own
// formatted texts keep their format.
class tst_WidgetDefaults : public QObject
{
    Q_OBJECT

private slots:
    void characteristicNameShowsAsTyped()
    {
        BreedingFixture fx;
        const QString name = QStringLiteral("<h1>Gros</h1>");
        PreferenceFiles files = fx.session().preferenceFiles();
        PreferenceRecord record = files.readRecord();
        record.setCharacteristicName(1, name);
        files.writeRecord(record);
        fx.record(QStringLiteral("FR-1"));

        TestHub hub(fx.session());
        hub.mdiArea()->show();
        auto *screen = hub.open<frmModifFiche>();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QLabel *shown = nullptr;
        for (QLabel *label : screen->findChildren<QLabel *>())
            if (label->text().trimmed() == name)
                shown = label;
        QVERIFY2(shown, "the characteristic's name is on the screen");
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        // Every label of the screen, fixed captions included, is plain text.
        for (QLabel *label : screen->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // A date typed on the calendar shows in Qt's own label, the part being typed in bold.
    void typedDateShowsWithoutMarkup()
    {
        BreedingFixture fx;
        TestHub hub(fx.session()); // the shell's defaults, as in the program
        frmCalendrier picker(fx.session());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto *calendar = picker.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        QWidget *days = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        QTest::keyClick(days, Qt::Key_1);
        QLabel *typed = nullptr;
        for (QLabel *label : calendar->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(QLatin1String("<b>1</b>")))
                typed = label;
        QVERIFY2(typed, "the typed date shows");
        QVERIFY(typed->textFormat() != Qt::PlainText); // the bold part shows as bold
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(typed);
        QVERIFY(face && !face->text(QAccessible::Name).contains(QLatin1Char('<')));
    }
};

NIDAREL_TEST_MAIN(tst_WidgetDefaults)
#include "tst_WidgetDefaults.moc"
