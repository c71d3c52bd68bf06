#include "core/printing/ReportDocument.h"
#include "core/printing/ReportLayouts.h"
#include "ui/kernel/QtPrompter.h"

#include "support/ModalDriver.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <QtTest>

// The real message boxes: a short text must not make a box too narrow for its title.
class tst_QtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void shortMessageKeepsItsTitleReadable_data();
    void shortMessageKeepsItsTitleReadable();
    void previewShowsItsWholeToolBar_data();
    void previewShowsItsWholeToolBar();
};

void tst_QtPrompter::shortMessageKeepsItsTitleReadable_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("title");
    QTest::newRow("information") << false << QStringLiteral("Nidarel");
    QTest::newRow("question") << true << QStringLiteral("Attention !");
}

void tst_QtPrompter::shortMessageKeepsItsTitleReadable()
{
    QFETCH(bool, question);
    QFETCH(QString, title);
    QtPrompter prompter;
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            box->done(0);
        }
    });
    if (question)
        prompter.question(QStringLiteral("Oui ?"), title);
    else
        prompter.information(QStringLiteral("OK !"), title);
    QVERIFY(titleWidth > 0);
    // Room for the title beside the frame's own buttons.
    QVERIFY2(width >= titleWidth + 150, qPrintable(QStringLiteral("%1 / %2").arg(width).arg(titleWidth)));
    QVERIFY(width >= 260);
}

void tst_QtPrompter::previewShowsItsWholeToolBar_data()
{
    QTest::addColumn<bool>("document");
    QTest::newRow("drawn whole") << false;
    QTest::newRow("drawn a page at a time") << true;
}

void tst_QtPrompter::previewShowsItsWholeToolBar()
{
    QFETCH(bool, document);
    QtPrompter prompter;
    bool pdfShown = false, csvShown = false;
    const QPointer<QTimer> watch = whenModal([&](QWidget *dialog) {
        QApplication::processEvents();
        for (auto *bar : dialog->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                QWidget *button = bar->widgetForAction(action);
                const bool shown = button && button->isVisible() && dialog->rect().contains(
                                                                        button->mapTo(dialog, button->rect().bottomRight()));
                if (action->objectName() == QStringLiteral("actEnregistrerPdf"))
                    pdfShown = shown;
                if (action->objectName() == QStringLiteral("actExporterCsv"))
                    csvShown = shown;
            }
        }
        dialog->close();
    });
    if (document)
        prompter.printPreview(QStringLiteral("Liste récapitulative des couples"),
                              std::make_shared<ReportDocument>(ReportLayouts::prtResumeCouple(), QDate(2024, 3, 15)),
                              QString(), [] {});
    else
        prompter.printPreview(
            QStringLiteral("Liste récapitulative des couples"), [](QPrinter *) {}, QString(), [] {});
    QTRY_VERIFY(!watch);
    QVERIFY(pdfShown);
    QVERIFY(csvShown);
}

NIDAREL_TEST_MAIN(tst_QtPrompter)
#include "tst_QtPrompter.moc"
