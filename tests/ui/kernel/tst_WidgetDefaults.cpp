#include "kernel/Session.h"
#include "records/frmModifFiche.h"
#include "settings/PreferenceFiles.h"
#include "support/BreedingFixture.h"
#include "support/TestHub.h"

#include <QLabel>
#include "support/TestMain.h"

#include <QtTest>

// Names typed by the breeder are shown as typed, never read as markup.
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
};

NIDAREL_TEST_MAIN(tst_WidgetDefaults)
#include "tst_WidgetDefaults.moc"
