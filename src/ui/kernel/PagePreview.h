#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <memory>

class PagedDocument;
class QPrinter;

// The pages of a document one under the other, as they will be printed on the printer's page.
// Each page is drawn when it first comes into view, and kept while the zoom stays: opening a
// long document costs the pages shown, not the whole document.
class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Zoom { FitInView, FitToWidth, Custom };

    // The printer and the document must outlive the preview.
    PagePreview(QPrinter &printer, std::shared_ptr<PagedDocument> document, QWidget *parent = nullptr);

    int pageCount() const { return m_pageCount; }
    // The page in the middle of the view, from 1.
    int currentPage() const;
    // Brings the top of a page (from 1) to the top of the view.
    void setCurrentPage(int page);

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    void zoomIn();
    void zoomOut();

    // Turns the printer's page and lays the document out again.
    void setOrientation(QPageLayout::Orientation orientation);
    // Lays the document out again for the printer's page, as after a page setup.
    void updatePreview();

    // The pages drawn since the last layout (from 1), in the order they were drawn.
    const QList<int> &drawnPages() const { return m_drawn; }
    // A page as shown at the present zoom (from 1), drawn if it was not yet.
    QImage pageImage(int page);

signals:
    // The page count, the current page or the zoom changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF paperSize() const; // in printer pixels
    // Screen pixels per printer pixel.
    double scale() const;
    int slotHeight() const; // a page and the gap under it, on screen
    QSize pageSize() const; // on screen
    void placeScrollBars();
    void applyZoom(Zoom zoom, double customScale);
    const QImage &drawn(int index);

    QPrinter &m_printer;
    std::shared_ptr<PagedDocument> m_document;
    int m_pageCount = 0;
    Zoom m_zoom = Zoom::FitInView;
    double m_customScale = 0;
    double m_imageScale = 0; // the scale of the images kept
    QHash<int, QImage> m_images;
    QList<int> m_drawn;
};
