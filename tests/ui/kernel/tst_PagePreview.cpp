#include "core/printing/ReportDocument.h"
#include "core/printing/ReportLayouts.h"
#include "ui/kernel/PagePreview.h"
#include "ui/kernel/PagePreviewDialog.h"

#include "support/TestMain.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>

#include <QtTest>

// The preview of a document drawn a page at a time: it opens on its first page without drawing
// the others, shows the right count of pages, and any page reached shows what that page is,
// however the user came to it.
class tst_PagePreview : public QObject
{
    Q_OBJECT

    // The animals list of a breeding with many birds of one year: tens of landscape pages.
    static std::shared_ptr<ReportDocument> longList()
    {
        Report report = ReportLayouts::PrtResumeIdentites();
        report.setHeaderCaption(0, QStringLiteral("LISTE RECAPITULATIVE DE L'ELEVAGE"));
        report.setHeaderCaption(1, QStringLiteral("Cauchois"));
        report.setHeaderCaption(2, QStringLiteral("2024"));
        QList<Report::Row> rows;
        for (int i = 0; i < 600; ++i)
            rows << Report::Row{
                {QStringLiteral("numeroBague"), QStringLiteral("FR-24-%1").arg(i, 4, 10, QLatin1Char('0'))},
                {QStringLiteral("sexe"), i % 2 ? QStringLiteral("Male") : QStringLiteral("Femelle")},
                {QStringLiteral("variete"), QStringLiteral("Bleu")},
                {QStringLiteral("souche"), QStringLiteral("Souche %1").arg(i % 7)},
                {QStringLiteral("anneeNaissance"), 2024},
                {QStringLiteral("vivant"), i % 5 != 0}};
        report.bind(rows);
        return std::make_shared<ReportDocument>(report, QDate(2024, 3, 15));
    }

    // The pages the document has on that printer's page, all laid out one after another.
    static int pagesLaidOutWhole(const ReportDocument &document, QPrinter &printer)
    {
        return int(ReportRenderer(printer).paginate(document.report()).size());
    }

    static void trigger(QWidget *dialog, const char *action)
    {
        QAction *found = dialog->findChild<QAction *>(QLatin1String(action));
        QVERIFY2(found, action);
        found->trigger();
        QCoreApplication::processEvents();
    }

    static void open(PagePreviewDialog &dialog)
    {
        dialog.resize(900, 700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
    }

private slots:
    void opensOnItsFirstPageDrawingNoOther()
    {
        const auto document = longList();
        QPrinter printer(QPrinter::HighResolution);
        PagePreviewDialog dialog(printer, document);
        open(dialog);
        PagePreview *preview = dialog.preview();

        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        const int pages = pagesLaidOutWhole(*document, printer);
        QVERIFY(pages > 20);
        QCOMPARE(preview->pageCount(), pages);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblNombrePages"))->text().trimmed(),
                 QStringLiteral("/ %1").arg(pages));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("txtPage"))->text(), QStringLiteral("1"));
        QCOMPARE(preview->currentPage(), 1);
        // The first page, and at most the top of the second under it.
        QVERIFY(!preview->drawnPages().isEmpty());
        QCOMPARE(preview->drawnPages().first(), 1);
        QVERIFY2(preview->drawnPages().size() <= 2, qPrintable(QString::number(preview->drawnPages().size())));
    }

    // Typing a page number or going to the last page shows the page that stepping page after page
    // comes to, drawn alike though the pages before it were never drawn.
    void pageReachedDirectlyIsPageReachedByPaging_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("second") << 2;
        QTest::newRow("seventh") << 7;
        QTest::newRow("last") << -1;
    }
    void pageReachedDirectlyIsPageReachedByPaging()
    {
        QFETCH(int, page);
        const auto document = longList();

        QPrinter directPrinter(QPrinter::HighResolution);
        PagePreviewDialog direct(directPrinter, document);
        open(direct);
        if (page < 0) {
            page = direct.preview()->pageCount();
            trigger(&direct, "actDernierePage");
        } else {
            auto *box = direct.findChild<QLineEdit *>(QStringLiteral("txtPage"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::number(page));
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QCOMPARE(direct.preview()->currentPage(), page);
        QCOMPARE(direct.findChild<QLineEdit *>(QStringLiteral("txtPage"))->text(), QString::number(page));
        // The pages of the opening, then those in view around the one reached: none between.
        QVERIFY(direct.preview()->drawnPages().contains(page));
        for (const int drawn : direct.preview()->drawnPages())
            QVERIFY2(drawn <= 2 || drawn >= page - 1, qPrintable(QString::number(drawn)));

        QPrinter pagedPrinter(QPrinter::HighResolution);
        PagePreviewDialog paged(pagedPrinter, document);
        open(paged);
        for (int p = 1; p < page; ++p)
            trigger(&paged, "actPageSuivante");
        QCOMPARE(paged.preview()->currentPage(), page);
        QCOMPARE(paged.findChild<QLineEdit *>(QStringLiteral("txtPage"))->text(), QString::number(page));

        // The same view, the same page whichever pages were drawn before it, and not the one before.
        QCOMPARE(direct.preview()->viewport()->grab().toImage(), paged.preview()->viewport()->grab().toImage());
        const QImage shown = direct.preview()->pageImage(page);
        QCOMPARE(paged.preview()->pageImage(page), shown);
        QVERIFY(paged.preview()->pageImage(page - 1) != shown);
    }

    // Turned to portrait, a page holds more rows: fewer pages, counted again, and the preview
    // goes on showing the page the user was on.
    void turningThePageCountsItsPagesAgain()
    {
        const auto document = longList();
        QPrinter printer(QPrinter::HighResolution);
        PagePreviewDialog dialog(printer, document);
        open(dialog);
        const int landscape = dialog.preview()->pageCount();
        dialog.preview()->setCurrentPage(3);
        trigger(&dialog, "actPortrait");
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        const int portrait = pagesLaidOutWhole(*document, printer);
        QVERIFY(portrait < landscape);
        QCOMPARE(dialog.preview()->pageCount(), portrait);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblNombrePages"))->text().trimmed(),
                 QStringLiteral("/ %1").arg(portrait));
        QCOMPARE(dialog.preview()->currentPage(), 3);
    }
};

NIDAREL_TEST_MAIN(tst_PagePreview)
#include "tst_PagePreview.moc"
