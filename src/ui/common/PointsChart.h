#pragma once

#include <QChartView>
#include <QColor>
#include <array>

class QBarSet;

// The nine-slot bar chart of characteristic points: one bar per chart slot, each in its
// slot's colour, on a scale of 0 to 100. The record screen draws a record's points with it;
// the chart settings screen shows example bars with the slots' names as legend.
class PointsChart : public QChartView
{
    Q_OBJECT
public:
    enum class Look {
        Record, // dark ground, no legend, no category text, bars named 1 to 9
        Example // light ground, legend on the right, category "Exemple"
    };
    static constexpr int kSlots = 9;

    // colours[k]: the colour of slot k + 1.
    PointsChart(Look look, const std::array<QColor, kSlots> &colours, QWidget *parent = nullptr);

    // Height of slot k's bar (0..8); a bar is redrawn only when its height changes.
    void setBar(int slot, double value);
    double bar(int slot) const;
    // Name of slot k's bar, shown in the legend.
    void setLabel(int slot, const QString &label);

private:
    std::array<QBarSet *, kSlots> m_bars{};
};
