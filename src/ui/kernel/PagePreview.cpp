/*
 * Lays a document out for a printer and shows its pages one under the other in a scroll area, each
 * page taking a slot of its screen height plus the gap. scale() turns printer pixels into screen
 * pixels from the zoom mode, and pageSize, slotHeight, the scroll bar ranges and painting all
 * follow from it. Pages are drawn into images on demand by drawn(), kept by 0-based index and
 * dropped when the scale changes or the document is laid out again. Zoom, orientation and resize
 * read currentPage() before the change and restore it after, then emit previewChanged.
 */
#include "ui/kernel/PagePreview.h"

#include "core/printing/PagedDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kGap = 12;              // around the pages, on screen
constexpr double kZoomStep = 1.25;    // one step of "Zoom avant" / "Zoom arrière"
constexpr qsizetype kKeptImages = 12; // pages kept drawn, those nearest the one drawn last
} // namespace

PagePreview::PagePreview(QPrinter &printer, std::shared_ptr<PagedDocument> document, QWidget *parent)
    : QAbstractScrollArea(parent), m_printer(printer), m_document(std::move(document))
{
    setObjectName(QStringLiteral("apercu"));
    setAccessibleName(QStringLiteral("Aperçu des pages"));
    // Always there, so that fitting the width never brings it and takes it away in turn.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Lays the document out once here, so the page count and scroll ranges hold before the first
    // paint.
    updatePreview();
}

QSizeF PagePreview::paperSize() const
{
    // Printer pixels: every screen size below is this times scale().
    return m_printer.paperRect(QPrinter::DevicePixel).size();
}

double PagePreview::scale() const
{
    const QSizeF paper = paperSize();
    // An empty paper size would divide by zero below, so the scale falls back to 1.
    if (paper.isEmpty())
        return 1;
    // For example, a view 624 wide and paper 4800 printer pixels wide give (624 - 24) / 4800 =
    // 0.125; max(1, …) keeps a tiny view from giving zero or a negative scale.
    const double width = std::max(1, viewport()->width() - 2 * kGap) / paper.width();
    switch (m_zoom) {
    case Zoom::FitToWidth:
        return width;
    case Zoom::FitInView:
        // The smaller of the width fit and the height fit, so the whole page shows.
        return std::min(width, std::max(1, viewport()->height() - 2 * kGap) / paper.height());
    case Zoom::Custom:
        break;
    }
    return m_customScale;
}

QSize PagePreview::pageSize() const
{
    const QSizeF paper = paperSize() * scale();
    // Rounded and never below 1 pixel either way.
    return {std::max(1, qRound(paper.width())), std::max(1, qRound(paper.height()))};
}

int PagePreview::slotHeight() const
{
    return pageSize().height() + kGap;
}

void PagePreview::placeScrollBars()
{
    const QSize page = pageSize();
    // A gap at the top, then one slot per page, each slot ending with its own gap; 3 pages 776
    // high give 12 + 3 × 788 = 2376.
    const int height = kGap + m_pageCount * slotHeight();
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // One arrow click scrolls a twentieth of a slot.
    verticalScrollBar()->setSingleStep(std::max(1, slotHeight() / 20));
    // The widest content is the page with a gap on each side.
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PagePreview::updatePreview()
{
    // m_pageCount takes what layOut returns for this printer's page.
    m_pageCount = m_document->layOut(m_printer);
    // The layout may have changed every page, so no kept image or drawn record stays valid.
    m_images.clear();
    m_drawn.clear();
    placeScrollBars();
    viewport()->update();
    emit previewChanged();
}

void PagePreview::setOrientation(QPageLayout::Orientation orientation)
{
    // Read before the layout changes the slot height, so the same page is shown afterwards.
    const int page = currentPage();
    m_printer.setPageOrientation(orientation);
    updatePreview();
    setCurrentPage(page);
}

int PagePreview::currentPage() const
{
    if (m_pageCount == 0)
        return 0;
    // The middle of the view in content coordinates, less the top gap; with scroll value 0, a view
    // 600 high and slots of 788, 288 / 788 gives index 0, so page 1.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2 - kGap;
    return std::clamp(middle / slotHeight(), 0, m_pageCount - 1) + 1;
}

void PagePreview::setCurrentPage(int page)
{
    if (m_pageCount == 0)
        return;
    // Puts the page's top kGap below the view's top; the scroll bar clamps the value to its range,
    // so the last pages may not reach the top.
    verticalScrollBar()->setValue((std::clamp(page, 1, m_pageCount) - 1) * slotHeight());
}

void PagePreview::applyZoom(Zoom zoom, double customScale)
{
    // Read before the zoom changes the slot height.
    const int page = currentPage();
    m_zoom = zoom;
    m_customScale = customScale;
    // The ranges must change before setCurrentPage, or the new value would be clamped to the old
    // range.
    placeScrollBars();
    setCurrentPage(page);
    viewport()->update();
    emit previewChanged();
}

void PagePreview::setZoom(Zoom zoom)
{
    // m_customScale is only read in Custom mode; it is given the scale shown now.
    applyZoom(zoom, scale());
}

void PagePreview::zoomIn()
{
    // Each step multiplies the shown scale by 1.25, for example 0.125 to 0.15625.
    applyZoom(Zoom::Custom, scale() * kZoomStep);
}

void PagePreview::zoomOut()
{
    // No smaller than a page a tenth of the view wide.
    const double smallest = std::max(1, viewport()->width() / 10) / std::max(1.0, paperSize().width());
    // With a view 624 wide and paper 4800 wide, the floor is 62 / 4800, about 0.0129.
    applyZoom(Zoom::Custom, std::max(smallest, scale() / kZoomStep));
}

const QImage &PagePreview::drawn(int index)
{
    const double s = scale();
    // Kept images were drawn at the old size, so a new scale drops them all.
    if (s != m_imageScale) {
        m_images.clear();
        m_imageScale = s;
    }
    auto found = m_images.constFind(index);
    if (found != m_images.constEnd())
        return *found;
    // When the cache is full, the kept page farthest in index from the one asked for goes: keeping
    // 0 to 11 and asking for 20 removes 0.
    if (m_images.size() >= kKeptImages) {
        int farthest = index;
        for (auto it = m_images.constBegin(); it != m_images.constEnd(); ++it)
            if (std::abs(it.key() - index) > std::abs(farthest - index))
                farthest = it.key();
        m_images.remove(farthest);
    }

    // The page is drawn at the printer's resolution, shrunk to the screen: the document lays
    // its texts out with the printer's font measures, whatever the zoom.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels, so a high-density screen gets a sharp image.
    QImage image(pageSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Printer dots per inch over 0.0254 metres per inch; 1200 dpi gives 47244.
    const int dotsPerMeter = qRound(m_printer.resolution() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(s, s);
        // Scaled first, so this shift is in printer pixels: the document paints in page
        // coordinates and the margins stay blank.
        painter.translate(m_printer.pageRect(QPrinter::DevicePixel).topLeft());
        m_document->paintPage(painter, index);
    }
    // Page numbers from 1; a page dropped and drawn again is listed again.
    m_drawn << index + 1;
    // The reference stays valid only until m_images changes.
    return *m_images.insert(index, image);
}

QImage PagePreview::pageImage(int page)
{
    // Out of range gives a null image.
    if (page < 1 || page > m_pageCount)
        return {};
    return drawn(page - 1);
}

void PagePreview::paintEvent(QPaintEvent *)
{
    if (m_pageCount == 0)
        return;
    QPainter painter(viewport());
    const QSize page = pageSize();
    const int slot = slotHeight();
    const int top = verticalScrollBar()->value();
    // Centred when the page fits, else starting one gap in and shifted by the horizontal scroll.
    const int x = std::max(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    // Starts at the first slot that reaches the view: with top 1000 and slots of 788, (1000 - 12)
    // / 788 gives index 1.
    for (int index = std::max(0, (top - kGap) / slot); index < m_pageCount; ++index) {
        const int y = kGap + index * slot - top;
        // Pages go down in order, so the first one below the view ends the loop.
        if (y >= viewport()->height())
            break;
        const QRect sheet(QPoint(x, y), page);
        // The shadow is drawn first, 3 pixels down and right, so the page covers all but its edge.
        painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
        if (sheet.bottom() >= 0) // a page that ends right above the view is not drawn for its shadow
            painter.drawImage(sheet.topLeft(), drawn(index));
    }
}

void PagePreview::resizeEvent(QResizeEvent *event)
{
    // Read before the base class and the new size change what is in the middle.
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    placeScrollBars();
    // A custom scale does not follow the view's size, so its pages do not move; the fit modes
    // resize pages and must bring the page back.
    if (m_zoom != Zoom::Custom)
        setCurrentPage(page);
    emit previewChanged();
}

void PagePreview::scrollContentsBy(int, int)
{
    // paintEvent reads the scroll values itself, so a full repaint replaces scrolling the
    // viewport.
    viewport()->update();
    emit previewChanged();
}
