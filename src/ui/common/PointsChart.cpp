/*
 * Builds a Qt Charts bar chart with one bar set per slot, each holding a single value, so the nine
 * bars stand side by side in one category on a 0 to 100 axis. The Look chooses colours, legend and
 * axis text at construction. setBar, bar and setLabel then read or change one slot's value or
 * name, ignoring slots outside 0 to 8.
 */
#include "ui/common/PointsChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

PointsChart::PointsChart(Look look, const std::array<QColor, kSlots> &colours, QWidget *parent) : QChartView(parent)
{
    const bool record = look == Look::Record;
    auto *chart = new QChart;
    if (record) {
        // Dark ground, so that the white slot shows.
        chart->legend()->hide();
        chart->setBackgroundBrush(QColor(45, 50, 60));
        chart->setMargins(QMargins(4, 4, 4, 4));
    } else {
        chart->setBackgroundBrush(QColor(235, 235, 235));
        chart->legend()->setAlignment(Qt::AlignRight);
    }
    auto *series = new QBarSeries(chart);
    for (int k = 0; k < kSlots; ++k) {
        // Record bars are named 1 to 9; example bars start unnamed until setLabel gives them
        // names.
        m_bars[k] = new QBarSet(record ? QString::number(k + 1) : QString(), series);
        m_bars[k]->setColor(colours[static_cast<size_t>(k)]);
        m_bars[k]->setBorderColor(record ? QColor(20, 20, 20) : QColor(60, 60, 60));
        // Each set holds exactly one value, starting at 0, which setBar and bar address as index
        // 0.
        m_bars[k]->append(0);
        series->append(m_bars[k]);
    }
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis(chart);
    // There is a single category shared by all nine sets, so their bars are drawn next to each
    // other.
    axisX->append(record ? QStringLiteral(" ") : QStringLiteral("Exemple"));
    auto *axisY = new QValueAxis(chart);
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d"));
    if (record) {
        axisX->setLabelsVisible(false);
        axisY->setTickCount(6);
        axisY->setLabelsColor(QColor(230, 230, 230));
        axisY->setGridLineColor(QColor(90, 95, 105));
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
}

void PointsChart::setBar(int slot, double value)
{
    if (slot < 0 || slot >= kSlots)
        return;
    // An equal value is not replaced, so an unchanged bar is not redrawn.
    if (m_bars[slot]->at(0) != value)
        m_bars[slot]->replace(0, value);
}

double PointsChart::bar(int slot) const
{
    // A slot out of range reads as 0.
    return slot >= 0 && slot < kSlots ? m_bars[slot]->at(0) : 0;
}

void PointsChart::setLabel(int slot, const QString &label)
{
    if (slot >= 0 && slot < kSlots)
        m_bars[slot]->setLabel(label);
}
