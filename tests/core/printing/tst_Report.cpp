/*
 * Tests for the report engine. Each test takes a Report from ReportLayouts or builds one by hand,
 * binds rows, and then paints it with ReportRenderer, paginates it, or hands it to ReportDocument
 * or writePdf. Output goes to a RecordingPrinter, which keeps every drawn text with its page and
 * baseline, or to a QPdfWriter, which is read back through the PDF helpers. Rows must be bound
 * before painting or paginating. The print date is fixed so the footer text is the same on every
 * run.
 */
#include "core/printing/PdfFile.h"
#include "core/printing/Report.h"
#include "core/printing/ReportDocument.h"
#include "core/printing/ReportLayouts.h"
#include "core/printing/ReportRenderer.h"

#include "support/PdfReading.h"
#include "support/RecordingPrinter.h"

#include "support/TestMain.h"
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QtTest>

// The report engine and the three printed lists: what each list writes, in which order, how
// rows flow over pages, and the page footer "Page : n / N" with the print date.
class tst_Report : public QObject
{
    Q_OBJECT
private:
    // Layout selector. It is passed as int through the test data columns and turned back into a
    // Report by layout().
    enum Layout { Identites, Couples, Eclosions };

    // Returns a fresh Report for each call, so a test can change captions or bind rows without
    // touching other tests. Any value that is not Identites or Couples, including one out of
    // range, gives the hatchings list.
    static Report layout(int which)
    {
        switch (which) {
        case Identites:
            return ReportLayouts::PrtResumeIdentites();
        case Couples:
            return ReportLayouts::prtResumeCouple();
        default:
            return ReportLayouts::PrtEclosions();
        }
    }

    // Fixed print date, so every footer reads "19/03/2024" rather than today's date.
    static inline const QDate kPrintDate{2024, 3, 19};

    // The QPainter lives only for this call and ends painting when it goes out of scope. The
    // return value is the renderer's page count, which tests compare with the pages the device
    // recorded.
    static int paint(QPagedPaintDevice &device, const Report &report)
    {
        QPainter painter(&device);
        return ReportRenderer(device).paint(painter, report, kPrintDate);
    }

    // Builds a records row keyed by the column names the records layout reads. alive is a QVariant
    // so that callers can pass a bool, an integer or a null value.
    static Report::Row animal(const QString &ring, const QString &sex, const QString &variety, const QString &strain,
                              int year, QVariant alive)
    {
        return {{QStringLiteral("numeroBague"), ring},    {QStringLiteral("sexe"), sex},
                {QStringLiteral("variete"), variety},     {QStringLiteral("souche"), strain},
                {QStringLiteral("anneeNaissance"), year}, {QStringLiteral("vivant"), alive}};
    }

    // A row of the given list carrying key in one of its text columns, so that rows can be told apart.
    static Report::Row keyedRow(int which, const QString &key)
    {
        // Every other column gets a fixed value, so rows of the same list differ only by key.
        switch (which) {
        case Identites:
            return animal(key, QStringLiteral("Male"), QStringLiteral("Bleu"), QStringLiteral("S"), 2024, true);
        case Couples:
            // For matings the key goes in the aviary name column. Cell and ring values are
            // constant.
            return {{QStringLiteral("nomVoliere"), key},
                    {QStringLiteral("numeroCase"), 1},
                    {QStringLiteral("bagueMale"), QStringLiteral("M")},
                    {QStringLiteral("bagueFemelle"), QStringLiteral("F")}};
        default:
            // For hatchings the key is also the aviary name, and the hatching date is the same for
            // every row.
            return {{QStringLiteral("eclosion"), QDate(2024, 4, 2)},
                    {QStringLiteral("nomVoliere"), key},
                    {QStringLiteral("numeroCase"), 3}};
        }
    }

    // Distance between two baselines of plain 10-point lines, as the renderer spaces them.
    static double linePitch()
    {
        // Two hatching rows are painted one after the other, so the gap between their key
        // baselines is one detail row's height. rowsFlowAcrossPages uses it to check that no row
        // reaches the footer's line.
        Report report = ReportLayouts::PrtEclosions();
        report.bind({keyedRow(Eclosions, QStringLiteral("un")), keyedRow(Eclosions, QStringLiteral("deux"))});
        RecordingPrinter printer;
        paint(printer, report);
        double first = 0;
        double second = 0;
        for (const RecordingPrinter::DrawnText &d : printer.drawnTexts()) {
            if (d.text == QStringLiteral("un"))
                first = d.baseline.y();
            else if (d.text == QStringLiteral("deux"))
                second = d.baseline.y();
        }
        return second - first;
    }

private slots:
    // Each case gives a value, a format and the exact text expected. AliveWord accepts a bool or
    // the integers 1 and 0, and gives an empty text for a null or invalid value. LongDate accepts
    // a QDate, a QDateTime, or ISO text with or without a time, and gives an empty text for text
    // it cannot read as a date.
    void formatValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Report::Format>("format");
        QTest::addColumn<QString>("expected");

        using F = Report::Format;
        QTest::newRow("true") << QVariant(true) << F::AliveWord << QStringLiteral("Vivant");
        QTest::newRow("false") << QVariant(false) << F::AliveWord << QStringLiteral("Non vivant");
        QTest::newRow("stored 1") << QVariant(qlonglong(1)) << F::AliveWord << QStringLiteral("Vivant");
        QTest::newRow("stored 0") << QVariant(qlonglong(0)) << F::AliveWord << QStringLiteral("Non vivant");
        // A typed but null integer, kept apart from the invalid QVariant on the next row. Both
        // must print nothing, not "Non vivant".
        QTest::newRow("null flag") << QVariant(QMetaType(QMetaType::LongLong)) << F::AliveWord << QString();
        QTest::newRow("missing column") << QVariant() << F::AliveWord << QString();
        QTest::newRow("date") << QVariant(QDate(2024, 3, 19)) << F::LongDate << QStringLiteral("mardi 19 mars 2024");
        QTest::newRow("ISO text") << QVariant(QStringLiteral("2024-03-19")) << F::LongDate
                                  << QStringLiteral("mardi 19 mars 2024");
        QTest::newRow("ISO text with time")
            << QVariant(QStringLiteral("2024-03-19T00:00:00")) << F::LongDate << QStringLiteral("mardi 19 mars 2024");
        // A time of 23:59 must still give 19 March: only the date part is formatted.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 19), QTime(23, 59))) << F::LongDate
                                       << QStringLiteral("mardi 19 mars 2024");
        // The day keeps two digits (01), and the month keeps its accent and stays in lower case.
        QTest::newRow("two-digit day, accented month")
            << QVariant(QDate(2024, 12, 1)) << F::LongDate << QStringLiteral("dimanche 01 décembre 2024");
        QTest::newRow("not a date") << QVariant(QStringLiteral("bientôt")) << F::LongDate << QString();
        // ShortDate pads both day and month, so 9 March gives 09/03/2024. This is the same form
        // the page footer shows.
        QTest::newRow("short date") << QVariant(QDate(2024, 3, 9)) << F::ShortDate << QStringLiteral("09/03/2024");
        QTest::newRow("number") << QVariant(2024) << F::Plain << QStringLiteral("2024");
        QTest::newRow("text") << QVariant(QStringLiteral("Souche d'Yvetot")) << F::Plain
                              << QStringLiteral("Souche d'Yvetot");
    }
    // Calls the static formatter directly, with no renderer or device involved.
    void formatValue()
    {
        QFETCH(QVariant, value);
        QFETCH(Report::Format, format);
        QFETCH(QString, expected);
        QCOMPARE(Report::formatValue(value, format), expected);
    }

    // Every text each list draws on a one-page report, in order: report header, page header,
    // one group per row, the page footer. Nothing more.
    void printsEachLayout_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("captions"); // title, breed, year as the print menu sets them
        QTest::addColumn<QList<Report::Row>>("rows");
        QTest::addColumn<QStringList>("expected");

        // Footer texts of a one-page report: the page number and the print date in short form.
        const QStringList footer{QStringLiteral("Page : 1 / 1"), QStringLiteral("19/03/2024")};

        const QStringList identitesCaptions{QStringLiteral("LISTE RECAPITULATIVE DE L'ELEVAGE"),
                                            QStringLiteral("Cauchois"), QStringLiteral("2024")};
        // Expected header in drawing order: the three captions, then the column headings. Row
        // values later follow the same order: ring, sex, variety, year, alive, strain.
        const QStringList identitesHeader =
            identitesCaptions + QStringList{QStringLiteral("Numero de Bague"), QStringLiteral("Sexe"),
                                            QStringLiteral("Variété"),         QStringLiteral("Naissance"),
                                            QStringLiteral("Vivant"),          QStringLiteral("Souche")};
        // With no rows, the headers and footer are still drawn and exactly one page is printed.
        QTest::newRow("records, none") << int(Identites) << identitesCaptions << QList<Report::Row>()
                                       << identitesHeader + footer;
        // Apostrophes and accents in the values must come through unchanged. qlonglong(0) sends
        // the second animal through the integer path of AliveWord, giving "Non vivant".
        QTest::newRow("records, living and dead")
            << int(Identites) << identitesCaptions
            << QList<Report::Row>{animal(QStringLiteral("FR'24-001"), QStringLiteral("Male"),
                                         QStringLiteral("Bleu écaillé"), QStringLiteral("Souche d'Yvetot"), 2024, true),
                                  animal(QStringLiteral("FR-24-002"), QStringLiteral("Femelle"),
                                         QStringLiteral("Rouge"), QStringLiteral("L'Aigle"), 2023, qlonglong(0))}
            << identitesHeader + QStringList{QStringLiteral("FR'24-001"),    QStringLiteral("Male"),
                                             QStringLiteral("Bleu écaillé"), QStringLiteral("2024"),
                                             QStringLiteral("Vivant"),       QStringLiteral("Souche d'Yvetot"),
                                             QStringLiteral("FR-24-002"),    QStringLiteral("Femelle"),
                                             QStringLiteral("Rouge"),        QStringLiteral("2023"),
                                             QStringLiteral("Non vivant"),   QStringLiteral("L'Aigle")} +
                   footer;

        const QStringList couplesCaptions{QStringLiteral("LISTE RECAPITULATIVE DES ACCOUPLEMENTS"),
                                          QStringLiteral("Cauchois"), QStringLiteral("2024")};
        // A single heading "N° Bague M/F" covers both birds. Each mating row draws the male's
        // ring, variety, birth year, strain and alive flag, then the female's.
        const QStringList couplesHeader = couplesCaptions + QStringList{QStringLiteral("Volière"),
                                                                        QStringLiteral("Numero de Case"),
                                                                        QStringLiteral("Date de l'accouplement"),
                                                                        QStringLiteral("N° Bague M/F"),
                                                                        QStringLiteral("Variété"),
                                                                        QStringLiteral("Naissance"),
                                                                        QStringLiteral("Souche"),
                                                                        QStringLiteral("Vivant")};
        // The mating date is built from three columns with no padding: day 5, month 3 and Annee
        // "2024" give "5/3/2024". The male is alive and the female is not, so both words appear.
        const Report::Row mating{
            {QStringLiteral("nomVoliere"), QStringLiteral("Volière de l'est")},
            {QStringLiteral("numeroCase"), 7},
            {QStringLiteral("jourAccouplement"), 5},
            {QStringLiteral("moisAccouplement"), 3},
            {QStringLiteral("Annee"), QStringLiteral("2024")},
            {QStringLiteral("bagueMale"), QStringLiteral("M'01")},
            {QStringLiteral("varieteMale"), QStringLiteral("Bleu")},
            {QStringLiteral("anneeNaissanceMale"), 2022},
            {QStringLiteral("soucheMale"), QStringLiteral("Souche A")},
            {QStringLiteral("vivantMale"), true},
            {QStringLiteral("bagueFemelle"), QStringLiteral("F'02")},
            {QStringLiteral("varieteFemelle"), QStringLiteral("Rouge")},
            {QStringLiteral("anneeNaissanceFemelle"), 2021},
            {QStringLiteral("soucheFemelle"), QStringLiteral("Souche B")},
            {QStringLiteral("vivantFemelle"), false},
        };
        // No matings still gives headers and footer on one page.
        QTest::newRow("matings, none") << int(Couples) << couplesCaptions << QList<Report::Row>()
                                       << couplesHeader + footer;
        QTest::newRow("matings, one") << int(Couples) << couplesCaptions << QList<Report::Row>{mating}
                                      << couplesHeader +
                                             QStringList{QStringLiteral("Volière de l'est"),
                                                         QStringLiteral("7"),
                                                         QStringLiteral("5/3/2024"),
                                                         QStringLiteral("M'01"),
                                                         QStringLiteral("Bleu"),
                                                         QStringLiteral("2022"),
                                                         QStringLiteral("Souche A"),
                                                         QStringLiteral("Vivant"),
                                                         QStringLiteral("F'02"),
                                                         QStringLiteral("Rouge"),
                                                         QStringLiteral("2021"),
                                                         QStringLiteral("Souche B"),
                                                         QStringLiteral("Non vivant")} +
                                             footer;

        // The hatchings list has a fixed title and nothing else to set.
        const QStringList eclosionsHeader{QStringLiteral("Liste des prochaines éclosions"),
                                          QStringLiteral("Date des Eclosions"), QStringLiteral("Volières"),
                                          QStringLiteral("Numéro de Cases")};
        // An empty caption list makes printsEachLayout set no caption, because this list only has
        // its fixed title.
        QTest::newRow("hatchings, none") << int(Eclosions) << QStringList() << QList<Report::Row>()
                                         << eclosionsHeader + footer;
        // The second hatching gives its date as ISO text, so the renderer must parse text as well
        // as QDate: "2024-12-01" becomes "dimanche 01 décembre 2024".
        QTest::newRow("hatchings, two")
            << int(Eclosions) << QStringList()
            << QList<Report::Row>{{{QStringLiteral("eclosion"), QDate(2024, 3, 19)},
                                   {QStringLiteral("nomVoliere"), QStringLiteral("Volière d'été")},
                                   {QStringLiteral("numeroCase"), 4}},
                                  {{QStringLiteral("eclosion"), QStringLiteral("2024-12-01")},
                                   {QStringLiteral("nomVoliere"), QStringLiteral("Grande volière")},
                                   {QStringLiteral("numeroCase"), 12}}}
            << eclosionsHeader + QStringList{QStringLiteral("mardi 19 mars 2024"),
                                             QStringLiteral("Volière d'été"),
                                             QStringLiteral("4"),
                                             QStringLiteral("dimanche 01 décembre 2024"),
                                             QStringLiteral("Grande volière"),
                                             QStringLiteral("12")} +
                   footer;
    }
    // Captions are set by index starting with the title at 0, and each one must be accepted. The
    // recorded text list must equal the expected list exactly, so an extra, missing or reordered
    // text fails. The renderer's return and the printer's recorded pages must both be 1.
    void printsEachLayout()
    {
        QFETCH(int, which);
        QFETCH(QStringList, captions);
        QFETCH(QList<Report::Row>, rows);
        QFETCH(QStringList, expected);

        Report report = layout(which);
        for (int i = 0; i < captions.size(); ++i)
            QVERIFY(report.setHeaderCaption(i, captions[i]));
        report.bind(rows);
        RecordingPrinter printer;
        QCOMPARE(paint(printer, report), 1);
        QCOMPARE(printer.pages(), 1);
        QCOMPARE(printer.texts(), expected);
    }

    // settable is the number of caption slots: title, breed and year for records and matings, only
    // the title for hatchings.
    void headerCaptions_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("settable");
        QTest::newRow("records") << int(Identites) << QStringLiteral("LISTE RECAPITULATIVE DE L'ELEVAGE") << 3;
        QTest::newRow("matings") << int(Couples) << QStringLiteral("LISTE RECAPITULATIVE DES ACCOUPLEMENTS") << 3;
        QTest::newRow("hatchings") << int(Eclosions) << QStringLiteral("Liste des prochaines éclosions") << 1;
    }
    // The default title is in slot 0 and the other slots start empty. Indexes -1 and settable are
    // refused with false, while slot 0 can be replaced. The painted output must then start with
    // the new title and contain neither the old title nor the refused text.
    void headerCaptions()
    {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(int, settable);

        Report report = layout(which);
        QCOMPARE(report.headerCaption(0), title);
        for (int i = 1; i < settable; ++i)
            QVERIFY(report.headerCaption(i).isEmpty());
        // settable is one past the last valid index, so this is the first index out of range.
        QVERIFY(!report.setHeaderCaption(settable, QStringLiteral("de trop")));
        QVERIFY(!report.setHeaderCaption(-1, QStringLiteral("de trop")));
        QVERIFY(report.setHeaderCaption(0, QStringLiteral("Titre d'essai")));
        QCOMPARE(report.headerCaption(0), QStringLiteral("Titre d'essai"));

        RecordingPrinter printer;
        paint(printer, report);
        QCOMPARE(printer.texts().first(), QStringLiteral("Titre d'essai"));
        QVERIFY(!printer.texts().contains(title));
        QVERIFY(!printer.texts().contains(QStringLiteral("de trop")));
    }

    // Rows for three pages: the report header on the first page only, the page header and the
    // footer "Page : n / 3" on each, every row exactly once, in order, none lost at a break.
    void rowsFlowAcrossPages_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("records") << int(Identites);
        QTest::newRow("matings") << int(Couples);
        QTest::newRow("hatchings") << int(Eclosions);
    }
    void rowsFlowAcrossPages()
    {
        QFETCH(int, which);
        // Keys are "clé-0", "clé-1" and so on. Filtering on "clé-" then picks out row texts only,
        // since no heading or footer contains it.
        auto key = [](int i) { return QStringLiteral("clé-%1").arg(i); };
        auto rowsOf = [&](int count) {
            QList<Report::Row> rows;
            for (int i = 0; i < count; ++i)
                rows << keyedRow(which, key(i));
            return rows;
        };

        RecordingPrinter printer;
        Report report = layout(which);
        const QString title = report.headerCaption(0);
        // Text of the first item on the page header's first line, taken with empty arguments. It
        // must appear once on every page.
        const QString heading = report.pageHeader.lines.first().items.first().text({}, {});

        // How many rows the first page (under the report header) and a following page hold.
        report.bind(rowsOf(500));
        // paginate lays out pages without drawing them. 500 rows give more than two pages, so page
        // 1 and page 2 show their capacities.
        const QList<ReportRenderer::Page> full = ReportRenderer(printer).paginate(report);
        QVERIFY(full.size() > 2);
        const qsizetype first = full[0].rows().size();
        const qsizetype next = full[1].rows().size();
        QVERIFY(first > 1);
        // The second page holds at least as many rows as the first, because the first also carries
        // the report header.
        QVERIFY(next >= first);

        // Fills pages 1 and 2 exactly and leaves one row for page 3. For example, with 30 and 35
        // rows per page, 66 rows split as 30, 35 and 1.
        const qsizetype count = first + next + 1;
        report.bind(rowsOf(int(count)));
        QCOMPARE(paint(printer, report), 3);
        QCOMPARE(printer.pages(), 3);

        // The row counter runs across pages, so each page's keys must continue where the previous
        // page stopped. Ending at count proves no row was lost or repeated at a break.
        qsizetype expectedRow = 0;
        for (int page = 1; page <= 3; ++page) {
            const QStringList texts = printer.textsOnPage(page);
            // The report header title appears on page 1 only.
            QCOMPARE(texts.count(title), page == 1 ? 1 : 0);
            QCOMPARE(texts.count(heading), 1);
            QCOMPARE(texts.count(QStringLiteral("Page : %1 / 3").arg(page)), 1);
            // Exactly one "Page :" text per page, so no footer is drawn twice.
            QCOMPARE(texts.filter(QStringLiteral("Page :")).size(), 1);
            QCOMPARE(texts.count(QStringLiteral("19/03/2024")), 1);
            // Expected rows per page: first, then next, then the single leftover row.
            const qsizetype onPage = page == 1 ? first : page == 2 ? next : 1;
            QStringList keys;
            for (qsizetype i = 0; i < onPage; ++i)
                keys << key(int(expectedRow++));
            QCOMPARE(texts.filter(QStringLiteral("clé-")), keys);
        }
        QCOMPARE(expectedRow, count);

        // Headers at the top, the footer at the bottom, rows going down between them without
        // reaching the footer's line.
        const double pitch = linePitch();
        // A zero or negative pitch would make the footer-distance check meaningless.
        QVERIFY(pitch > 0);
        for (int page = 1; page <= 3; ++page) {
            QList<RecordingPrinter::DrawnText> body;
            double footer = -1;
            double date = -1;
            // Splits this page's texts into the page number's baseline, the date's baseline, and
            // everything else as the body.
            for (const RecordingPrinter::DrawnText &d : printer.drawnTexts()) {
                if (d.page != page)
                    continue;
                if (d.text.startsWith(QStringLiteral("Page :")))
                    footer = d.baseline.y();
                else if (d.text == QStringLiteral("19/03/2024"))
                    date = d.baseline.y();
                else
                    body << d;
            }
            // The page number and the date share one baseline.
            QCOMPARE(date, footer);
            // The footer lies in the bottom tenth of the page, and the first body text, a header,
            // lies in the top tenth.
            QVERIFY(footer > 0.9 * printer.height());
            QVERIFY(body.first().baseline.y() < 0.1 * printer.height());
            double previousKey = 0;
            for (const RecordingPrinter::DrawnText &d : body) {
                // Every body text sits at least one line pitch above the footer, with 0.5 allowed
                // for rounding. With the footer at 1000 and a pitch of 20, a baseline may go down
                // to 980.5.
                QVERIFY2(d.baseline.y() <= footer - pitch + 0.5, qPrintable(d.text));
                if (d.text.startsWith(QStringLiteral("clé-"))) {
                    // Row keys go strictly down the page in the order they were bound.
                    QVERIFY(d.baseline.y() > previousKey);
                    previousKey = d.baseline.y();
                }
            }
        }
    }

    // A page found on its own, as a preview asks for the one it shows, is the page that laying out
    // every row one after another makes: same rows, same bands at the same heights, and the same
    // count of pages. Row counts around each page break, with a report footer that fits under the
    // last row or needs a page of its own.
    void pageFoundAloneIsThePageOfTheWholeLayout_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("footer");
        for (int which : {int(Identites), int(Couples), int(Eclosions)}) {
            const char *name = which == Identites ? "records" : which == Couples ? "matings" : "hatchings";
            QTest::addRow("%s", name) << which << false;
            QTest::addRow("%s with a report footer", name) << which << true;
        }
    }
    void pageFoundAloneIsThePageOfTheWholeLayout()
    {
        QFETCH(int, which);
        QFETCH(bool, footer);

        Report report = layout(which);
        if (footer) // as tall as about three rows, so that a full last page leaves no room for it
            report.reportFooter = {{Report::line({Report::item({Report::caption(QStringLiteral("Fin"))}, 0, 1)}),
                                    Report::line({}), Report::line({}), Report::line({}), Report::line({}),
                                    Report::line({})}};
        // Same keyed rows as in rowsFlowAcrossPages, counted with qsizetype so they can be built
        // from page capacities.
        auto rowsOf = [&](qsizetype count) {
            QList<Report::Row> rows;
            for (qsizetype i = 0; i < count; ++i)
                rows << keyedRow(which, QStringLiteral("clé-%1").arg(i));
            return rows;
        };
        RecordingPrinter printer;
        const ReportRenderer renderer(printer);
        report.bind(rowsOf(500));
        // A 500-row sample of more than three pages gives the capacities of the first page and of
        // a following page.
        const QList<ReportRenderer::Page> sample = renderer.paginate(report);
        QVERIFY(sample.size() > 3);
        const qsizetype first = sample[0].rows().size();
        const qsizetype next = sample[1].rows().size();

        // Counts tried: no rows, one row, one below, at and one above the first break and the
        // second break, four full pages exactly, and one row more than that, which spills onto a
        // fifth page.
        QList<qsizetype> counts{0,
                                1,
                                first - 1,
                                first,
                                first + 1,
                                first + next - 1,
                                first + next,
                                first + next + 1,
                                first + 3 * next,
                                first + 3 * next + 1};
        // Rows that leave under the last one less room than the footer needs, and rows that leave more.
        for (qsizetype n = first + 2 * next - 4; n <= first + 2 * next; ++n)
            counts << n;
        // For every count, pageCount must agree with the number of pages paginate lays out. The
        // message shows both numbers when they differ.
        for (const qsizetype count : counts) {
            report.bind(rowsOf(count));
            const QList<ReportRenderer::Page> whole = renderer.paginate(report);
            const QString rows = QStringLiteral("%1 rows").arg(count);
            QVERIFY2(renderer.pageCount(report) == whole.size(),
                     qPrintable(rows + QStringLiteral(": %1 pages counted, %2 laid out")
                                           .arg(renderer.pageCount(report))
                                           .arg(whole.size())));
            // From the last page back: each one found with no page before it asked for.
            for (int index = int(whole.size()) - 1; index >= 0; --index) {
                // A new renderer is used for each page, so nothing kept from an earlier call can
                // help. Pages are asked for in reverse order, so each one must be found without
                // the pages before it.
                const ReportRenderer::Page alone = ReportRenderer(printer).page(report, index);
                const QString where = rows + QStringLiteral(", page %1").arg(index + 1);
                QVERIFY2(alone.bands.size() == whole[index].bands.size(), qPrintable(where));
                for (qsizetype b = 0; b < alone.bands.size(); ++b) {
                    const ReportRenderer::Band &got = alone.bands[b];
                    const ReportRenderer::Band &expected = whole[index].bands[b];
                    // Each band must match the whole layout's band in kind, bound row and top
                    // position.
                    QVERIFY2(got.kind == expected.kind && got.row == expected.row && got.top == expected.top,
                             qPrintable(where + QStringLiteral(", band %1").arg(b)));
                }
            }
            // An index one past the last page, or -1, gives a page with no bands.
            QVERIFY(renderer.page(report, int(whole.size())).bands.isEmpty());
            QVERIFY(renderer.page(report, -1).bands.isEmpty());
        }
    }

    // A document draws each page alone as printing draws it: the same texts at the same places,
    // its footer numbered among all the pages, whichever page is drawn first.
    void documentDrawsEachPageAsPrinted()
    {
        // Only the breed caption is set. The title keeps its default and the year slot stays
        // empty.
        Report report = ReportLayouts::PrtResumeIdentites();
        report.setHeaderCaption(1, QStringLiteral("Cauchois"));
        QList<Report::Row> rows;
        // 60 rows with alternating sex and every third animal marked not alive, enough for more
        // than two landscape pages.
        for (int i = 0; i < 60; ++i)
            rows << animal(QStringLiteral("FR-24-%1").arg(i),
                           i % 2 ? QStringLiteral("Male") : QStringLiteral("Femelle"), QStringLiteral("Bleu"),
                           QStringLiteral("Souche %1").arg(i), 2024, i % 3 != 0);
        report.bind(rows);
        ReportDocument document(report, kPrintDate);
        // The document chooses landscape for the records list, and each printer below takes that
        // orientation so its page size matches.
        QCOMPARE(document.orientation(), QPageLayout::Landscape);

        RecordingPrinter printed;
        printed.setPageOrientation(document.orientation());
        // This printed output is the reference that each page drawn alone is checked against.
        document.print(printed);
        QVERIFY(printed.pages() > 2);

        RecordingPrinter shown;
        shown.setPageOrientation(document.orientation());
        // layOut on a fresh printer must count as many pages as printing produced.
        QCOMPARE(document.layOut(shown), printed.pages());
        // Pages are drawn from last to first. paintPage takes a zero-based index, hence page - 1.
        for (int page = printed.pages(); page >= 1; --page) {
            RecordingPrinter alone;
            alone.setPageOrientation(document.orientation());
            {
                QPainter painter(&alone);
                document.paintPage(painter, page - 1);
            }
            QList<RecordingPrinter::DrawnText> expected;
            for (const RecordingPrinter::DrawnText &d : printed.drawnTexts())
                if (d.page == page)
                    expected << d;
            const QList<RecordingPrinter::DrawnText> got = alone.drawnTexts();
            // Same number of texts, and each has the same text and exactly the same baseline, with
            // no tolerance.
            QCOMPARE(got.size(), expected.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].text, expected[i].text);
                QCOMPARE(got[i].baseline, expected[i].baseline);
            }
            // Although only one page was drawn, its footer gives the total page count of the whole
            // document.
            QVERIFY(alone.texts().contains(QStringLiteral("Page : %1 / %2").arg(page).arg(printed.pages())));
        }
    }

    // The same report on a real PDF: pages are written, and a landscape page holds fewer rows.
    void pdfPages()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Report report = ReportLayouts::PrtEclosions();
        QList<Report::Row> rows;
        for (int i = 0; i < 200; ++i)
            rows << keyedRow(Eclosions, QStringLiteral("Volière %1").arg(i));
        report.bind(rows);

        // A scratch A4 writer in the given orientation is used only to paginate, so the test can
        // count the rows on the first page.
        auto rowsOnFirstPage = [&](QPageLayout::Orientation orientation) {
            QPdfWriter writer(dir.filePath(QStringLiteral("mesure.pdf")));
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(orientation);
            return ReportRenderer(writer).paginate(report).first().rows().size();
        };
        // A landscape A4 page is shorter, so fewer rows fit on its first page.
        QVERIFY(rowsOnFirstPage(QPageLayout::Landscape) < rowsOnFirstPage(QPageLayout::Portrait));

        const QString file = dir.filePath(QStringLiteral("eclosions.pdf"));
        int pages = 0;
        {
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            pages = paint(writer, report);
        }
        QVERIFY(pages > 1);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // The file must start with the PDF signature, and its page count must match what paint
        // returned.
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(pdfPageCount(file), pages);
    }

    // A PDF that cannot be written is said so, not taken for written; one that can holds every
    // page, on the page it was given.
    void pdfFileIsWrittenOrRefused()
    {
        // Rows carry only the hatching date, on 90 consecutive days. The aviary and cell columns
        // are left absent.
        Report report = ReportLayouts::PrtEclosions();
        QList<Report::Row> rows;
        for (int i = 0; i < 90; ++i)
            rows << Report::Row{{QStringLiteral("eclosion"), kPrintDate.addDays(i)}};
        report.bind(rows);
        const ReportDocument document(report, kPrintDate);
        // A4 landscape with zero margins, used both for writing and for predicting the page count.
        const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
        QTemporaryDir dir;

        // The path lies inside a subdirectory that does not exist, so writePdf must return false
        // and leave no file behind.
        const QString missing = dir.filePath(QStringLiteral("absent/liste.pdf"));
        QVERIFY(!writePdf(document, missing, QStringLiteral("Liste"), landscape));
        QVERIFY(!QFile::exists(missing));

        const QString file = dir.filePath(QStringLiteral("liste.pdf"));
        QVERIFY(writePdf(document, file, QStringLiteral("Liste"), landscape));
        // The expected page count comes from paginating on a writer at 1200 dpi with the same page
        // layout. The written file must hold exactly that many pages.
        QPdfWriter like(dir.filePath(QStringLiteral("mesure.pdf")));
        like.setResolution(1200);
        like.setPageLayout(landscape);
        const qsizetype pages = ReportRenderer(like).paginate(report).size();
        QVERIFY(pages > 1);
        QCOMPARE(pdfPageCount(file), pages);
        const QSizeF size = pdfPageSize(file);
        QVERIFY(!size.isEmpty());
        // A page wider than it is tall shows that the landscape layout reached the file.
        QVERIFY(size.width() > size.height());
    }

    // A text wider than its column is cut with an ellipsis instead of running into the next.
    void longTextIsShortened()
    {
        // The strain is 16 characters repeated 20 times, 320 in all, far wider than its column.
        const QString strain = QStringLiteral("Souche d'Yvetot ").repeated(20);
        Report report = ReportLayouts::PrtResumeIdentites();
        report.bind(
            {animal(QStringLiteral("FR'24-001"), QStringLiteral("Male"), QStringLiteral("Bleu"), strain, 2024, true)});
        RecordingPrinter printer;
        paint(printer, report);
        // Exactly one drawn text holds the strain, so the elided copy replaces the full text
        // rather than being added to it.
        const QStringList drawn = printer.texts().filter(QStringLiteral("Souche d'Yvetot"));
        QCOMPARE(drawn.size(), 1);
        QString kept = drawn.first();
        // Either the single ellipsis character or three dots is accepted. The matching number of
        // characters is removed before comparing.
        QVERIFY(kept.endsWith(QChar(0x2026)) || kept.endsWith(QStringLiteral("...")));
        kept.chop(kept.endsWith(QChar(0x2026)) ? 1 : 3);
        // What remains must be a real prefix of the original: more than 10 characters, but shorter
        // than the whole.
        QVERIFY(kept.size() > 10);
        QVERIFY(kept.size() < strain.size());
        QVERIFY(strain.startsWith(kept));
    }

    // Short texts on the left, long ones cut in their box and texts set right or centred all sit
    // alike: the same baseline on a line, the same start in a column.
    void textsPlacedAlikeWhateverTheirLength()
    {
        const QString longText = QStringLiteral("Souche d'Yvetot ").repeated(20);
        Report report;
        // First line: a left-aligned, a centred and a right-aligned caption. Second line: the long
        // text, placed with the same two numbers as the left caption.
        report.detail = {{Report::line({Report::item({Report::caption(QStringLiteral("court"))}, 0, 0.3),
                                        Report::item({Report::caption(QStringLiteral("milieu"))}, 0.3, 0.3,
                                                     Qt::AlignHCenter),
                                        Report::item({Report::caption(QStringLiteral("droite"))}, 0.6, 0.4,
                                                     Qt::AlignRight)}),
                          Report::line({Report::item({Report::caption(longText)}, 0, 0.3)})}};
        // One empty row draws the detail band once. Every item is a caption, so no column values
        // are needed.
        report.bind({Report::Row()});
        RecordingPrinter printer;
        paint(printer, report);
        QHash<QString, QPointF> at;
        for (const RecordingPrinter::DrawnText &d : printer.drawnTexts())
            at[d.text.startsWith(QStringLiteral("Souche")) ? QStringLiteral("long") : d.text] = d.baseline;
        // Exactly four distinct texts, so a default-built Report draws nothing besides these
        // items.
        QCOMPARE(at.size(), 4);
        // All three texts on the first line share one baseline, within 0.5.
        QVERIFY(qAbs(at["court"].y() - at["milieu"].y()) < 0.5);
        QVERIFY(qAbs(at["court"].y() - at["droite"].y()) < 0.5);
        // The shortened long text starts where the short left text does, on a lower line.
        QVERIFY(qAbs(at["court"].x() - at["long"].x()) < 0.5);
        QVERIFY(at["long"].y() > at["court"].y());
        // Left, centre and right texts are placed left to right.
        QVERIFY(at["court"].x() < at["milieu"].x() && at["milieu"].x() < at["droite"].x());
    }

    // The report footer comes once, after the last row, on the last page.
    void reportFooterAfterLastRow()
    {
        // Hand-built report: a one-line page header, one column per row, and a one-line report
        // footer.
        Report report;
        report.pageHeader = {{Report::line({Report::item({Report::caption(QStringLiteral("En-tête"))}, 0, 1)})}};
        report.detail = {{Report::line({Report::item({Report::column(QStringLiteral("n"))}, 0, 1)})}};
        report.reportFooter = {
            {Report::line({Report::item({Report::caption(QStringLiteral("Fin de la liste"))}, 0, 1)})}};
        QList<Report::Row> rows;
        // 300 one-line rows, enough to need more than one page.
        for (int i = 0; i < 300; ++i)
            rows << Report::Row{{QStringLiteral("n"), QStringLiteral("ligne %1").arg(i)}};
        report.bind(rows);

        RecordingPrinter printer;
        const int pages = paint(printer, report);
        QVERIFY(pages > 1);
        QCOMPARE(printer.texts().count(QStringLiteral("Fin de la liste")), 1);
        const QStringList last = printer.textsOnPage(pages);
        QVERIFY(last.contains(QStringLiteral("Fin de la liste")));
        // In drawing order on the last page, the report footer comes directly after the last row.
        QCOMPARE(last.indexOf(QStringLiteral("Fin de la liste")), last.indexOf(QStringLiteral("ligne 299")) + 1);
        // The page header is drawn once on each page.
        QCOMPARE(printer.texts().count(QStringLiteral("En-tête")), pages);
    }
};

NIDAREL_TEST_MAIN(tst_Report)
#include "tst_Report.moc"
