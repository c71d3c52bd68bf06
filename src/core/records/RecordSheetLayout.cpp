/*
 * Lays the record sheet out from top to bottom on a paged device through Page, a cursor that
 * tracks the current vertical position in device units. Each drawing step first asks ensureRoom,
 * which starts a new page and returns to the top margin when the next item would pass the bottom
 * margin, and then advances the position. paint fixes the order of the sections.
 */
#include "core/records/RecordSheetLayout.h"

#include "core/records/RecordSheet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// Converts millimetres to device units from the device's vertical logical resolution and keeps 15
// mm margins on every side.
class Page
{
public:
    Page(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device)
    {
        // e.g. at 600 dpi one millimetre is 600 / 25.4 ≈ 23.6 units, so each 15 mm margin is about
        // 354 units.
        m_mm = device.logicalDpiY() / 25.4;
        m_left = 15 * m_mm;
        m_top = 15 * m_mm;
        m_width = device.width() - 2 * m_left;
        m_bottom = device.height() - 15 * m_mm;
        m_y = m_top;
    }

    double mm() const { return m_mm; }

    QFont font(double points, bool bold) const
    {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }

    // Lines are spaced 35 % taller than the font's own height, measured on the device so the size
    // matches its resolution.
    double lineHeight(const QFont &f) const { return QFontMetricsF(f, &m_device).height() * 1.35; }

    void ensureRoom(double height)
    {
        if (m_y + height > m_bottom) {
            m_device.newPage();
            m_y = m_top;
        }
    }

    // The title has no ensureRoom check: paint draws it first, on a fresh page.
    void title(const QString &text)
    {
        const QFont f = font(16, true);
        const double h = lineHeight(f);
        m_painter.setFont(f);
        m_painter.drawText(QRectF(m_left, m_y, m_width, h), Qt::AlignHCenter | Qt::AlignVCenter, text);
        m_y += h + 2 * m_mm;
        rule();
    }

    void heading(const QString &text)
    {
        const QFont f = font(12, true);
        const double h = lineHeight(f);
        // Asking room for two lines keeps a heading from ending a page with nothing beneath it.
        ensureRoom(2 * h);
        m_y += 2 * m_mm;
        m_painter.setFont(f);
        m_painter.drawText(QRectF(m_left, m_y, m_width, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        m_y += h;
    }

    void line(const RecordSheet::Line &l)
    {
        const QFont captionFont = font(10, true);
        const QFont valueFont = font(10, false);
        // The row height comes from the regular value font and serves the bold caption too.
        // Captions get a fixed 55 mm column after a 4 mm indent, and values take the rest of the
        // width.
        const double h = lineHeight(valueFont);
        ensureRoom(h);
        const double captionWidth = 55 * m_mm;
        m_painter.setFont(captionFont);
        m_painter.drawText(QRectF(m_left + 4 * m_mm, m_y, captionWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                           l.caption);
        m_painter.setFont(valueFont);
        m_painter.drawText(QRectF(m_left + 4 * m_mm + captionWidth, m_y, m_width - captionWidth - 4 * m_mm, h),
                           Qt::AlignLeft | Qt::AlignVCenter, l.value);
        m_y += h;
    }

    // Word-wrapped text that continues on the next page when the page is full.
    void paragraph(const QString &text)
    {
        const QFont f = font(10, false);
        QTextLayout layout(text, f, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        // Every line gets the same width, 8 mm narrower than the text area, matching the 4 mm
        // inset on each side used when drawing.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(m_width - 8 * m_mm);
            lines << l;
        }
        layout.endLayout();
        m_painter.setFont(f);
        // Lines are placed here rather than by the layout, so each one can move to a new page on
        // its own.
        for (const QTextLine &l : lines) {
            ensureRoom(l.height());
            // Each line is drawn from its own range of the original string, as the layout broke
            // it.
            m_painter.drawText(QRectF(m_left + 4 * m_mm, m_y, m_width - 8 * m_mm, l.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, text.mid(l.textStart(), l.textLength()));
            m_y += l.height();
        }
    }

    void rule()
    {
        // The 0.3 mm pen is replaced by the plain black pen afterwards, so later text is not drawn
        // with it.
        m_painter.setPen(QPen(Qt::black, 0.3 * m_mm));
        m_painter.drawLine(QPointF(m_left, m_y), QPointF(m_left + m_width, m_y));
        m_painter.setPen(Qt::black);
        m_y += 2 * m_mm;
    }

private:
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    double m_mm = 1;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_bottom = 0;
    double m_y = 0;
};

} // namespace

namespace RecordSheetLayout {

void paint(QPainter &painter, QPagedPaintDevice &device, const RecordSheet &sheet)
{
    Page page(painter, device);
    painter.setPen(Qt::black);
    page.title(sheet.title);
    for (const RecordSheet::Line &l : sheet.identity)
        page.line(l);
    page.heading(QStringLiteral("Caractéristiques"));
    for (const RecordSheet::Line &l : sheet.characteristics)
        page.line(l);
    page.heading(QStringLiteral("Parents"));
    page.line(sheet.father);
    page.line(sheet.mother);
    page.heading(sheet.commentCaption);
    page.paragraph(sheet.comment);
}

} // namespace RecordSheetLayout
