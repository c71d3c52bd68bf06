/*
 * Replaces a QPrinter's paint and print engines with one Engine object, which records each text
 * item with its page and device position and counts pages but draws nothing else. Its page is A4
 * without margins at 300 dpi, or the layout and resolution of the printer given as like. The
 * printer's width(), height() and resolution all come from the engine's metric(). The reading
 * methods filter the recorded list by page or by the page rectangle.
 */
#include "support/RecordingPrinter.h"

#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <climits>

class RecordingPrinter::Engine : public QPaintEngine, public QPrintEngine
{
public:
    explicit Engine(const QPrinter *like = nullptr, bool keepTexts = true)
        : QPaintEngine(QPaintEngine::AllFeatures), m_like(like), m_keepTexts(keepTexts)
    {}

    QList<DrawnText> drawn;
    int pages = 0;
    bool active = false;

    // QPaintEngine
    bool begin(QPaintDevice *) override
    {
        active = true;
        // Painting begins on page 1, and each newPage adds one.
        pages = 1;
        return true;
    }
    bool end() override
    {
        active = false;
        return true;
    }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        if (m_keepTexts)
            drawn << DrawnText{item.text(), pages, state->transform().map(p)};
    }
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }

    // QPrintEngine
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override
    {
        // The page stays A4; a report that turns it is laid out on the turned page, as on paper.
        if (key == PPK_Orientation)
            m_landscape = value.toInt() == QPageLayout::Landscape;
        else if (key == PPK_QPageLayout)
            m_landscape = value.value<QPageLayout>().orientation() == QPageLayout::Landscape;
        // Other keys are kept only to be returned by property(); the orientation keys also set the
        // page that pageLayout() builds.
        m_properties.insert(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        if (key == PPK_QPageLayout)
            return QVariant::fromValue(pageLayout());
        if (key == PPK_Orientation)
            return pageLayout().orientation();
        if (key == PPK_Resolution)
            return resolution();
        return m_properties.value(key);
    }
    bool newPage() override
    {
        ++pages;
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        const QPageLayout page = pageLayout();
        switch (metric) {
        case QPaintDevice::PdmWidth:
            // A4 at 300 dpi with no margins is about 2480 by 3508 pixels, swapped when landscape.
            return page.paintRectPixels(resolution()).width();
        case QPaintDevice::PdmHeight:
            return page.paintRectPixels(resolution()).height();
        case QPaintDevice::PdmWidthMM:
            return qRound(page.paintRect(QPageLayout::Millimeter).width());
        case QPaintDevice::PdmHeightMM:
            return qRound(page.paintRect(QPageLayout::Millimeter).height());
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return resolution();
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            // The scale factor times a device pixel ratio of 1.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
    QPrinter::PrinterState printerState() const override { return active ? QPrinter::Active : QPrinter::Idle; }

private:
    // A4 without margins at 300 dpi, turned as the printing asks; or what like has.
    QPageLayout pageLayout() const
    {
        // like is read at every call, so it must outlive this engine.
        if (m_like)
            return m_like->pageLayout();
        return QPageLayout(QPageSize(QPageSize::A4), m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    }
    int resolution() const { return m_like ? m_like->resolution() : 300; }

    const QPrinter *m_like;
    bool m_keepTexts;
    QHash<PrintEnginePropertyKey, QVariant> m_properties;
    bool m_landscape = false;
};

RecordingPrinter::RecordingPrinter() : QPrinter(QPrinter::HighResolution), m_engine(std::make_unique<Engine>())
{
    // The printer paints and reads its settings through the engine; m_engine owns the engine and
    // deletes it with the printer.
    setEngines(m_engine.get(), m_engine.get());
}

RecordingPrinter::RecordingPrinter(const QPrinter &like, bool keepTexts)
    : QPrinter(QPrinter::HighResolution), m_engine(std::make_unique<Engine>(&like, keepTexts))
{
    setEngines(m_engine.get(), m_engine.get());
}

// Defined here, where Engine is complete, because std::unique_ptr needs the complete type to
// delete it.
RecordingPrinter::~RecordingPrinter() = default;

QStringList RecordingPrinter::texts() const
{
    QStringList result;
    for (const DrawnText &d : m_engine->drawn)
        result << d.text;
    return result;
}

QList<RecordingPrinter::DrawnText> RecordingPrinter::drawnTexts() const
{
    return m_engine->drawn;
}

QStringList RecordingPrinter::textsOnPage(int page) const
{
    QStringList result;
    for (const DrawnText &d : m_engine->drawn)
        if (d.page == page)
            result << d.text;
    return result;
}

int RecordingPrinter::pages() const
{
    return m_engine->pages;
}

QStringList RecordingPrinter::textsOffPage() const
{
    // width() and height() come from the engine's metric(), so this is the page's paint rectangle
    // in device pixels, the same for every page.
    const QRectF page(0, 0, width(), height());
    QStringList result;
    for (const DrawnText &d : m_engine->drawn)
        if (!page.contains(d.baseline))
            result << d.text;
    return result;
}

QRectF RecordingPrinter::textArea() const
{
    QRectF area;
    for (const DrawnText &d : m_engine->drawn)
        area |= QRectF(d.baseline, QSizeF(1, 1));
    return area;
}
