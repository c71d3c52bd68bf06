/*
 * Turns section heights into page positions in two ways. paginate walks every row and places each
 * band. flow derives the same page breaks by arithmetic, from how many equal-height rows fit under
 * the first page's headers and under a later page's header, so page and pageCount need no walk
 * over earlier pages. Faces cache a font and its device metrics for each size and weight, and each
 * face caches character advances, so measuring lines and eliding text reuse earlier measures.
 * paint and paintPage draw each band at its recorded top and the page footer just above the bottom
 * margin.
 */
#include "core/printing/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// The margin on every side, turned into device units through m_mm.
constexpr double kMarginMm = 12;
// The height of a rule line; the rule is drawn through its middle.
constexpr double kRuleMm = 2.5;
// A text line is 1.25 times its font height, for example a face 14 units high gives a line of
// 17.5.
constexpr double kLineSpacing = 1.25;

// Maps a band kind to its section. ReportFooter breaks out of the switch to the return after it.
const Report::Section &section(const Report &report, ReportRenderer::Band::Kind kind)
{
    switch (kind) {
    case ReportRenderer::Band::Kind::ReportHeader:
        return report.reportHeader;
    case ReportRenderer::Band::Kind::PageHeader:
        return report.pageHeader;
    case ReportRenderer::Band::Kind::Detail:
        return report.detail;
    case ReportRenderer::Band::Kind::ReportFooter:
        break;
    }
    return report.reportFooter;
}

} // namespace

bool ReportRenderer::Face::surelyFits(const QString &text, double width) const
{
    // Room is kept for kerning. Line breaks, tabs, surrogates and combining marks are left
    // to the real measure.
    double total = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing || c.unicode() < 0x20 ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
        // The advance cache is mutable, so this const method fills it the first time it meets a
        // character.
        auto found = advances.constFind(c.unicode());
        if (found == advances.constEnd())
            found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        total += *found;
    }
    // The sum gets a 10% margin, for example advances totalling 100 fit a width of 110 but not one
    // of 109.
    return total * 1.1 <= width;
}

QList<int> ReportRenderer::Page::rows() const
{
    QList<int> result;
    // Header and footer bands carry row -1 and are skipped.
    for (const Band &band : bands)
        if (band.row >= 0)
            result << band.row;
    return result;
}

ReportRenderer::ReportRenderer(QPagedPaintDevice &device) : m_device(device)
{
    // Logical dots per millimetre, from dots per inch divided by 25.4. At 300 dpi this gives about
    // 11.8, so the 12 mm margin is about 142 units.
    m_mm = device.logicalDpiY() / 25.4;
    m_left = kMarginMm * m_mm;
    m_top = kMarginMm * m_mm;
    // The margin is taken off both sides. m_bottom is where the page footer must end.
    m_width = device.width() - 2 * m_left;
    m_bottom = device.height() - kMarginMm * m_mm;
}

QFont ReportRenderer::font(double pointSize, bool bold)
{
    QFont f;
    // Liberation Sans has Arial's metrics; the style hint covers machines with neither.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

const ReportRenderer::Face &ReportRenderer::face(double pointSize, bool bold) const
{
    // Keyed by point size and weight. A face is measured on the device, so its metrics match the
    // device's resolution.
    const QPair<double, bool> key(pointSize, bold);
    auto found = m_faces.constFind(key);
    if (found == m_faces.constEnd()) {
        const QFont f = font(pointSize, bold);
        found = m_faces.insert(key, Face{f, QFontMetricsF(f, &m_device), {}});
    }
    return *found;
}

double ReportRenderer::lineHeight(const Report::Line &line) const
{
    if (line.rule)
        return kRuleMm * m_mm;
    // An empty line is a blank of the usual text height.
    double points = line.items.isEmpty() ? 10 : 0;
    bool bold = false;
    // The largest size and any bold item choose the line's face, so a mixed line is measured as if
    // all of it were bold at the largest size.
    for (const Report::Item &item : line.items) {
        points = std::max(points, item.pointSize);
        bold = bold || item.bold;
    }
    return face(points, bold).metrics.height() * kLineSpacing;
}

double ReportRenderer::height(const Report::Section &section) const
{
    double total = 0;
    for (const Report::Line &line : section.lines)
        total += lineHeight(line);
    return total;
}

QList<ReportRenderer::Page> ReportRenderer::paginate(const Report &report) const
{
    const double reportHeaderHeight = height(report.reportHeader);
    const double pageHeaderHeight = height(report.pageHeader);
    const double detailHeight = height(report.detail);
    const double reportFooterHeight = height(report.reportFooter);
    const double bodyBottom = m_bottom - height(report.pageFooter);
    QList<Page> pages;
    Page page;
    double y = m_top;
    double bodyTop = m_top;
    // Records the band at the current y, then moves y down by the band's height.
    auto place = [&](Band::Kind kind, double bandHeight, int row) {
        page.bands << Band{kind, row, y};
        y += bandHeight;
    };
    // The report header goes only on the first page. bodyTop marks where rows start, so makeRoom
    // can tell that a page body is still empty.
    auto startPage = [&](bool first) {
        page = Page();
        y = m_top;
        if (first && !report.reportHeader.isEmpty())
            place(Band::Kind::ReportHeader, reportHeaderHeight, -1);
        if (!report.pageHeader.isEmpty())
            place(Band::Kind::PageHeader, pageHeaderHeight, -1);
        bodyTop = y;
    };
    // A band goes to a new page when it does not fit, unless the page has nothing else:
    // a band taller than a page is printed anyway rather than looping.
    auto makeRoom = [&](double needed) {
        if (y + needed > bodyBottom && y > bodyTop) {
            pages << page;
            startPage(false);
        }
    };

    startPage(true);
    // Each row is one detail band, and every detail band has the same height.
    for (int row = 0; row < report.rows().size(); ++row) {
        makeRoom(detailHeight);
        place(Band::Kind::Detail, detailHeight, row);
    }
    // The report footer follows the last row, on a new page if it does not fit.
    if (!report.reportFooter.isEmpty()) {
        makeRoom(reportFooterHeight);
        place(Band::Kind::ReportFooter, reportFooterHeight, -1);
    }
    // The last page is always appended, so a report with no rows still gives one page with its
    // headers.
    pages << page;
    return pages;
}

qsizetype ReportRenderer::rowsFitting(const Flow &flow, double top, qsizetype limit) const
{
    // The same test as paginate's, row after row, so that both break pages alike to the last bit.
    double y = top;
    qsizetype count = 0;
    // Stops at limit, or when the next row would cross bodyBottom after at least one row has been
    // placed. For example, a body from 100 to 400 with rows of 70 takes 4 rows: the fifth would
    // start at 380 and end at 450.
    while (count < limit && !(y + flow.detail > flow.bodyBottom && y > top)) {
        y += flow.detail;
        ++count;
    }
    return count;
}

ReportRenderer::Flow ReportRenderer::flow(const Report &report) const
{
    Flow f;
    f.reportHeader = height(report.reportHeader);
    f.pageHeader = height(report.pageHeader);
    f.detail = height(report.detail);
    f.reportFooter = height(report.reportFooter);
    f.bodyBottom = m_bottom - height(report.pageFooter);
    f.rows = report.rows().size();
    // Summed in paginate's order.
    const double firstTop = m_top + f.reportHeader + f.pageHeader;
    const double nextTop = m_top + f.pageHeader;
    // The first page holds rows under both headers. If every row fits there, rowPages stays 1.
    f.firstRows = rowsFitting(f, firstTop, f.rows);
    double lastTop = firstTop;
    qsizetype lastRows = f.firstRows;
    if (f.firstRows < f.rows) {
        const qsizetype rest = f.rows - f.firstRows;
        // rowsFitting always takes a first row, so nextRows is at least 1 here and the division
        // below never divides by zero.
        f.nextRows = rowsFitting(f, nextTop, rest);
        // The remaining rows are divided among later pages, rounding up. For example, 23 rows with
        // firstRows 5 and nextRows 8 leave rest 18, later = 25 / 8 = 3, rowPages 4 and lastRows 18
        // - 16 = 2.
        const qsizetype later = (rest + f.nextRows - 1) / f.nextRows;
        f.rowPages = 1 + static_cast<int>(later);
        lastTop = nextTop;
        lastRows = rest - (later - 1) * f.nextRows;
    }
    // y is summed row by row, not multiplied, so it ends at the same floating-point value as
    // paginate's y.
    double y = lastTop;
    for (qsizetype row = 0; row < lastRows; ++row)
        y += f.detail;
    // The same test as makeRoom: true when the report footer has to move to a page of its own.
    f.footerAlone = !report.reportFooter.isEmpty() && y + f.reportFooter > f.bodyBottom && y > lastTop;
    return f;
}

int ReportRenderer::pageCount(const Report &report) const
{
    return flow(report).pageCount();
}

ReportRenderer::Page ReportRenderer::page(const Report &report, int index) const
{
    const Flow f = flow(report);
    Page result;
    if (index < 0 || index >= f.pageCount())
        return result;
    double y = m_top;
    auto place = [&](Band::Kind kind, double bandHeight, int row) {
        result.bands << Band{kind, row, y};
        y += bandHeight;
    };
    if (index == 0 && !report.reportHeader.isEmpty())
        place(Band::Kind::ReportHeader, f.reportHeader, -1);
    if (!report.pageHeader.isEmpty())
        place(Band::Kind::PageHeader, f.pageHeader, -1);
    // Page 0 holds rows 0 up to firstRows, and each later row page holds nextRows rows. With the
    // numbers above, page 3 starts at 5 + 2 * 8 = 21 and holds rows 21 and 22.
    if (index < f.rowPages) {
        const qsizetype first = index == 0 ? 0 : f.firstRows + (index - 1) * f.nextRows;
        const qsizetype end = std::min(f.rows, index == 0 ? f.firstRows : first + f.nextRows);
        for (qsizetype row = first; row < end; ++row)
            place(Band::Kind::Detail, f.detail, static_cast<int>(row));
        // On the last row page, the report footer follows the rows unless it was moved to an extra
        // page.
        if (index == f.rowPages - 1 && !f.footerAlone && !report.reportFooter.isEmpty())
            place(Band::Kind::ReportFooter, f.reportFooter, -1);
    } else {
        // The only page past the row pages is the report footer's own page, under the page header.
        place(Band::Kind::ReportFooter, f.reportFooter, -1);
    }
    return result;
}

void ReportRenderer::paintSection(QPainter &painter, const Report::Section &section, double top, const Report::Row &row,
                                  const Report::PageContext &context) const
{
    // One pen for rules and text (text takes only its colour): a PDF would otherwise get a
    // change of pen before and after every rule.
    const QPen pen(Qt::black, 0.25 * m_mm);
    if (painter.pen() != pen)
        painter.setPen(pen);
    double y = top;
    for (const Report::Line &line : section.lines) {
        const double h = lineHeight(line);
        if (line.rule) {
            painter.drawLine(QPointF(m_left, y + h / 2), QPointF(m_left + m_width, y + h / 2));
        } else {
            for (const Report::Item &item : line.items) {
                const Face &f = face(item.pointSize, item.bold);
                // The item's left and width scale the printable width, and its box takes the whole
                // line height.
                const QRectF box(m_left + item.left * m_width, y, item.width * m_width, h);
                const QString full = item.text(row, context);
                // A text wider than its place ends with an ellipsis rather than running into the next.
                const bool fits = f.surelyFits(full, box.width());
                // The exact elision is measured only when the quick test cannot vouch for the
                // text.
                const QString text = fits ? full : f.metrics.elidedText(full, Qt::ElideRight, box.width());
                // An empty text, such as an empty caption, draws nothing and leaves the font
                // unchanged.
                if (text.isEmpty())
                    continue;
                // As with the pen, the font is set only when it changes.
                if (painter.font() != f.font)
                    painter.setFont(f.font);
                // A plain line on the left is drawn from its baseline: laying it out in its box
                // (which the other alignments need) costs as much again as the drawing.
                const bool left = (item.alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft ||
                                  (item.alignment & Qt::AlignHorizontal_Mask) == 0;
                if (left && fits) {
                    // Where the box would put it: centred by its height, on the 1/64 pixel grid
                    // text positions snap to, so that it lines up with the other alignments.
                    const auto snapped = [](double v) { return std::round(v * 64) / 64; };
                    // For example, snapped turns 10.3 into round(659.2) / 64 = 659 / 64, about
                    // 10.297.
                    const double top = snapped(y + (h - f.metrics.ascent() - f.metrics.descent()) / 2);
                    painter.drawText(QPointF(snapped(box.left()), top + f.metrics.ascent()), text);
                } else {
                    // Other alignments and elided texts are laid out in the box, on one line and
                    // centred vertically.
                    painter.drawText(box, Qt::TextSingleLine | Qt::AlignVCenter | item.alignment, text);
                }
            }
        }
        y += h;
    }
}

int ReportRenderer::paint(QPainter &painter, const Report &report, const QDate &printDate) const
{
    // The whole report is paginated first, so each footer gets the total page count.
    const QList<Page> pages = paginate(report);
    Report::PageContext context;
    context.pageCount = static_cast<int>(pages.size());
    context.printDate = printDate;
    for (int p = 0; p < pages.size(); ++p) {
        // A new page is started only between pages, because the painter begins on the first page.
        if (p > 0)
            m_device.newPage();
        context.page = p + 1;
        paintPage(painter, report, pages[p], context);
    }
    return context.pageCount;
}

void ReportRenderer::paintPage(QPainter &painter, const Report &report, const Page &page,
                               const Report::PageContext &context) const
{
    for (const Band &band : page.bands) {
        if (band.kind == Band::Kind::Detail)
            paintSection(painter, report.detail, band.top, report.rows()[band.row], context);
        else
            paintSection(painter, section(report, band.kind), band.top, Report::Row(), context);
    }
    // The page footer is placed so that it ends at m_bottom, whatever the body holds.
    paintSection(painter, report.pageFooter, m_bottom - height(report.pageFooter), Report::Row(), context);
}
