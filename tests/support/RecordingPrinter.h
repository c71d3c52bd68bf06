#pragma once

#include <QPrinter>
#include <QStringList>
#include <memory>

// A printer that keeps what is drawn on it (texts, pages) instead of printing: tests read
// back the data a report's painter was given. A4 at 300 dpi.
class RecordingPrinter : public QPrinter
{
public:
    RecordingPrinter();
    ~RecordingPrinter() override;

    // Every text drawn, in drawing order.
    QStringList texts() const;
    // Pages begun (1 once painting started).
    int pages() const;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
