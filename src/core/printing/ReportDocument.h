#pragma once

#include "core/printing/PagedDocument.h"
#include "core/printing/Report.h"
#include "core/printing/ReportRenderer.h"

#include <QDate>
#include <memory>

// A report as a paged document, dated for its footers.
class ReportDocument final : public PagedDocument
{
public:
    ReportDocument(Report report, const QDate &printDate);

    const Report &report() const { return m_report; }

    QPageLayout::Orientation orientation() const override;
    int layOut(QPagedPaintDevice &device) override;
    void paintPage(QPainter &painter, int index) const override;
    void print(QPagedPaintDevice &device) const override;

private:
    Report m_report;
    QDate m_printDate;
    std::unique_ptr<ReportRenderer> m_renderer; // of the last layout
    int m_pageCount = 0;
};
