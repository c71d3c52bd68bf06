#pragma once

#include <QPointF>
#include <QPrinter>
#include <QRectF>
#include <QStringList>
#include <memory>

// A printer that keeps what is drawn on it (texts, pages) instead of printing: tests read
// back the data a report's painter was given. A4 at 300 dpi, portrait unless the printing
// turns it.
class RecordingPrinter : public QPrinter
{
public:
    RecordingPrinter();
    // Measured as like is (its page and resolution, which like keeps); without keepTexts it keeps
    // only the count of pages: a printer drawing to nowhere, as the benchmark times drawing.
    RecordingPrinter(const QPrinter &like, bool keepTexts);
    ~RecordingPrinter() override;

    struct DrawnText
    {
        QString text;
        int page = 1;
        QPointF baseline; // start of the text's baseline, in device pixels
    };

    // Every text drawn, in drawing order.
    QStringList texts() const;
    QList<DrawnText> drawnTexts() const;
    // The texts drawn on one page (1 for the first).
    QStringList textsOnPage(int page) const;
    // Pages begun (1 once painting started).
    int pages() const;
    // The texts whose baseline starts outside the page.
    QStringList textsOffPage() const;
    // The rectangle that the starts of the texts' baselines span, all pages together: how
    // much of the page a drawing fills.
    QRectF textArea() const;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
