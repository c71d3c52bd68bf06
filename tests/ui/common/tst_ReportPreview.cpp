/*
 * Checks that ReportPreview::show hands the prompter a title and a paint callback, and that the
 * callback can run several times on different printers. The onPreview lambda only captures both,
 * so no dialog opens and the test drives the callback itself. It runs it twice on a PDF printer to
 * watch the orientation, then once on a RecordingPrinter to read the drawn texts.
 */
#include "core/printing/ReportLayouts.h"
#include "ui/common/ReportPreview.h"

#include "support/RecordingPrinter.h"
#include "support/TestEnvironment.h"

#include "support/TestMain.h"
#include <QPrinter>

#include <QtTest>

// A report shown in the preview: dated by the session's clock, on the page its layout is
// drawn for at first, then on whatever page the user turns to.
class tst_ReportPreview : public QObject
{
    Q_OBJECT
private slots:
    void previewPrintsTheReport()
    {
        TestEnvironment env;
        QString title;
        std::function<void(QPrinter *)> paint;
        env.prompter.onPreview = [&](const QString &t, const std::function<void(QPrinter *)> &p) {
            title = t;
            paint = p;
        };
        Report report = ReportLayouts::PrtResumeIdentites();
        report.setHeaderCaption(1, QStringLiteral("Cauchois"));
        // The bound ring holds an apostrophe, and the texts below must show it as written.
        report.bind({{{QStringLiteral("numeroBague"), QStringLiteral("FR'24-001")}, {QStringLiteral("vivant"), true}}});
        ReportPreview::show(env.session, report, QStringLiteral("Liste récapitulative de l'élevage"));
        QCOMPARE(title, QStringLiteral("Liste récapitulative de l'élevage"));
        QVERIFY(paint);

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("liste.pdf")));
        printer.setPageOrientation(QPageLayout::Portrait);
        // The first run turns the printer to landscape; the second keeps the portrait set in
        // between, so the layout's orientation is applied only once.
        paint(&printer);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        printer.setPageOrientation(QPageLayout::Portrait);
        paint(&printer);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);

        RecordingPrinter recorder;
        paint(&recorder);
        const QStringList texts = recorder.texts();
        QVERIFY(texts.contains(QStringLiteral("FR'24-001")));
        QVERIFY(texts.contains(QStringLiteral("Cauchois")));
        // The footer's page count and the date from the session clock are the last two texts
        // drawn.
        QCOMPARE(texts.mid(texts.size() - 2),
                 (QStringList{QStringLiteral("Page : 1 / 1"), QStringLiteral("15/03/2024")}));
    }
};

NIDAREL_TEST_MAIN(tst_ReportPreview)
#include "tst_ReportPreview.moc"
