/*
 * Adapts a Report to the paged-document interface. layOut builds a renderer on the device and
 * counts the pages, paintPage draws one page from that last layout, and print paints every page
 * with a new renderer of its own. paintPage draws nothing until layOut has run.
 */
#include "core/printing/ReportDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

ReportDocument::ReportDocument(Report report, const QDate &printDate)
    : m_report(std::move(report)), m_printDate(printDate)
{}

QPageLayout::Orientation ReportDocument::orientation() const
{
    return m_report.orientation;
}

int ReportDocument::layOut(QPagedPaintDevice &device)
{
    m_renderer = std::make_unique<ReportRenderer>(device);
    m_pageCount = m_renderer->pageCount(m_report);
    return m_pageCount;
}

void ReportDocument::paintPage(QPainter &painter, int index) const
{
    if (!m_renderer || index < 0 || index >= m_pageCount)
        return;
    Report::PageContext context;
    // Pages count from 1 here, for the footer's page number.
    context.page = index + 1;
    context.pageCount = m_pageCount;
    context.printDate = m_printDate;
    m_renderer->paintPage(painter, m_report, m_renderer->page(m_report, index), context);
}

void ReportDocument::print(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    ReportRenderer(device).paint(painter, m_report, m_printDate);
}
