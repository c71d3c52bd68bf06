/*
 * Drives the real Qt dialogs that QtPrompter opens, checks them while they are modal, and closes
 * them so the call that opened them can finish. Each test arms a callback before the opening call,
 * because a modal dialog must be handled from inside its own event loop. The callback is either a
 * zero-delay timer or whenModal, and it measures or clicks and then dismisses the dialog. The
 * message tests compare a box's width with the pixel width of its title. The preview tests check
 * that the PDF and CSV toolbar buttons lie inside the dialog, and that saving a paged document
 * writes every page in the chosen orientation.
 */
#include "core/printing/ReportDocument.h"
#include "core/printing/ReportLayouts.h"
#include "core/printing/ReportRenderer.h"
#include "ui/kernel/QtPrompter.h"

#include "support/ModalDriver.h"
#include "support/PdfReading.h"

#include "support/TestMain.h"
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <QtTest>

// The real message boxes: a short text must not make a box too narrow for its title. The real
// previews: their saving row in view, and the PDF they keep.
class tst_QtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void shortMessageKeepsItsTitleReadable_data();
    void shortMessageKeepsItsTitleReadable();
    void previewShowsItsWholeToolBar_data();
    void previewShowsItsWholeToolBar();
    void pdfFromAPagedPreviewHasEveryPageAsTurned_data();
    void pdfFromAPagedPreviewHasEveryPageAsTurned();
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
    // The zero-delay timer fires once the box's event loop is running, so activeModalWidget is the
    // box, and done(0) ends that loop. If no message box is modal when it fires, both widths stay
    // zero and the first check fails.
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
    // This is also a fixed floor, so even a title only a few pixels wide gets a box at least 260
    // pixels wide.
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
    // whenModal hands the lambda the modal dialog, and processEvents lets the toolbar finish its
    // layout before its buttons are measured. The QPointer turns null once the timer is destroyed,
    // which the wait below relies on.
    const QPointer<QTimer> watch = whenModal([&](QWidget *dialog) {
        QApplication::processEvents();
        for (auto *bar : dialog->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                QWidget *button = bar->widgetForAction(action);
                // A button counts as shown only if it exists, is visible, and its bottom-right
                // corner, mapped into dialog coordinates, falls inside the dialog. A button
                // clipped past the dialog's edge fails this.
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
    // One row uses the overload taking a shared ReportDocument, the other the overload taking a
    // paint callback that draws nothing.
    if (document)
        prompter.printPreview(QStringLiteral("Liste récapitulative des couples"),
                              std::make_shared<ReportDocument>(ReportLayouts::prtResumeCouple(), QDate(2024, 3, 15)),
                              QString(), [] {});
    else
        prompter.printPreview(
            QStringLiteral("Liste récapitulative des couples"), [](QPrinter *) {}, QString(), [] {});
    // This waits until the watcher's timer is gone, so the callback has run before the flags are
    // read.
    QTRY_VERIFY(!watch);
    QVERIFY(pdfShown);
    QVERIFY(csvShown);
}

// "Enregistrer en PDF" from the preview of a document drawn a page at a time: every page of it,
// on the page the preview shows (the document's own, or the one the user turned it to), though
// the preview drew only the first.
void tst_QtPrompter::pdfFromAPagedPreviewHasEveryPageAsTurned_data()
{
    QTest::addColumn<bool>("turned");
    QTest::newRow("landscape, as the list is drawn") << false;
    QTest::newRow("turned to portrait") << true;
}

void tst_QtPrompter::pdfFromAPagedPreviewHasEveryPageAsTurned()
{
    QFETCH(bool, turned);
    // Eighty rows give ring numbers FR-24-001 to FR-24-080, because arg pads i to three digits
    // with '0' (7 becomes 007). That is enough rows to fill more than two pages.
    Report report = ReportLayouts::PrtResumeIdentites();
    QList<Report::Row> rows;
    for (int i = 1; i <= 80; ++i)
        rows << Report::Row{{QStringLiteral("numeroBague"), QStringLiteral("FR-24-%1").arg(i, 3, 10, QLatin1Char('0'))},
                            {QStringLiteral("vivant"), true}};
    report.bind(rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));

    // The expected count comes from paginating the same bound report on a printer in the
    // orientation the PDF should have: landscape, the list's own, or portrait when turned.
    QPrinter expected(QPrinter::HighResolution);
    expected.setPageOrientation(turned ? QPageLayout::Portrait : QPageLayout::Landscape);
    const qsizetype pages = ReportRenderer(expected).paginate(report).size();
    QVERIFY(pages > 2);

    QtPrompter prompter;
    bool landscapeAtFirst = false;
    // The callback reads the orientation action before any turn and turns to portrait if asked. It
    // arms the file-chooser watcher before triggering the save, because the chooser opens from
    // that trigger and must be answered from within it.
    const QPointer<QTimer> watch = whenModal([&](QWidget *preview) {
        QApplication::processEvents();
        landscapeAtFirst = preview->findChild<QAction *>(QStringLiteral("actPaysage"))->isChecked();
        if (turned)
            preview->findChild<QAction *>(QStringLiteral("actPortrait"))->trigger();
        whenModal([&](QWidget *files) {
            if (auto *chooser = qobject_cast<QFileDialog *>(files)) {
                chooser->selectFile(file);
                // accept is invoked through the meta-object, so the chooser closes as if the user
                // had confirmed the selected path.
                QMetaObject::invokeMethod(chooser, "accept");
            }
        });
        preview->findChild<QAction *>(QStringLiteral("actEnregistrerPdf"))->trigger();
        preview->close();
    });
    prompter.printPreview(QStringLiteral("Liste récapitulative de l'élevage"),
                          std::make_shared<ReportDocument>(report, QDate(2024, 3, 15)), QString(), [] {});
    QTRY_VERIFY(!watch);
    QVERIFY(landscapeAtFirst);

    // The PDF must hold every paginated page, not only the one the preview drew.
    QCOMPARE(pdfPageCount(file), pages);
    const QSizeF page = pdfPageSize(file);
    QVERIFY(!page.isEmpty());
    // A portrait page is narrower than it is tall, so this comparison must equal turned.
    QCOMPARE(page.width() < page.height(), turned);
    const QString text = pdfText(file);
    // The last ring number and the footer "Page : N / N" show that the final page was written.
    QVERIFY(text.contains(QStringLiteral("FR-24-080")));
    QVERIFY(text.contains(QStringLiteral("Page : %1 / %1").arg(pages)));
}

NIDAREL_TEST_MAIN(tst_QtPrompter)
#include "tst_QtPrompter.moc"
