#pragma once

#include "core/printing/Report.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>

class QPagedPaintDevice;
class QPainter;

// Lays out a report on a paged device (a printer, a PDF) and paints it: the report header on
// the first page, the page header on every page, the detail rows flowing from page to page
// (a row is never cut), the report footer after the last row and the page footer at the
// bottom of every page. Pages are laid out first, so that footers know the page count.
// A preview lays out only the pages it shows: every row has the same height, so where a page
// starts and how many pages there are follow from how many rows a page holds.
class ReportRenderer
{
public:
    // A section placed on a page; row is the detail row it shows, -1 for the other sections.
    struct Band
    {
        enum class Kind { ReportHeader, PageHeader, Detail, ReportFooter };
        Kind kind = Kind::Detail;
        int row = -1;
        double top = 0;
    };

    struct Page
    {
        QList<Band> bands;
        QList<int> rows() const; // the detail rows on this page, in order
    };

    // The renderer measures on the device, which must outlive it.
    explicit ReportRenderer(QPagedPaintDevice &device);

    // Every page, each row placed after the one before.
    QList<Page> paginate(const Report &report) const;
    // What paginate gives, without laying out the other pages.
    int pageCount(const Report &report) const;
    Page page(const Report &report, int index) const;

    // Paints every page with a painter active on the device; returns the number of pages.
    int paint(QPainter &painter, const Report &report, const QDate &printDate) const;
    // Paints one page (from paginate or page) with a painter on any device of the device's
    // resolution, the page's top left corner at the painter's origin.
    void paintPage(QPainter &painter, const Report &report, const Page &page, const Report::PageContext &context) const;

    // Arial, or the closest sans-serif font the machine has.
    static QFont font(double pointSize, bool bold);

private:
    // How the rows flow over the pages.
    struct Flow
    {
        double reportHeader = 0, pageHeader = 0, detail = 0, reportFooter = 0;
        double bodyBottom = 0; // where the page footer begins
        qsizetype rows = 0;
        qsizetype firstRows = 0;  // on the first page, under the report header
        qsizetype nextRows = 0;   // on each later page
        int rowPages = 1;         // pages holding rows (the first one even without rows)
        bool footerAlone = false; // the report footer does not fit under the last row
        int pageCount() const { return rowPages + (footerAlone ? 1 : 0); }
    };
    Flow flow(const Report &report) const;
    // How many rows, at most limit, go on a page whose body starts at top: a row goes on while
    // it fits, the first one even when it does not.
    qsizetype rowsFitting(const Flow &flow, double top, qsizetype limit) const;

    // A font with its measures on the device, made once per size and weight: a report of many
    // rows would otherwise build them again for every item it prints.
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
        mutable QHash<char16_t, double> advances; // of each character met, measured once

        // True when the text is certainly narrower than width, told from its characters'
        // advances without shaping it; false means "measure it".
        bool surelyFits(const QString &text, double width) const;
    };
    const Face &face(double pointSize, bool bold) const;
    double lineHeight(const Report::Line &line) const;
    double height(const Report::Section &section) const;
    void paintSection(QPainter &painter, const Report::Section &section, double top, const Report::Row &row,
                      const Report::PageContext &context) const;

    QPagedPaintDevice &m_device;
    double m_mm = 1;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_bottom = 0;
    mutable QHash<QPair<double, bool>, Face> m_faces;
};
