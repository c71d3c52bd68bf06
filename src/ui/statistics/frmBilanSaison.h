#pragma once

#include "core/statistics/SeasonReview.h"

#include <QWidget>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;
class Session;
class SeasonCareModel;
class SeasonComparisonModel;
class SeasonCouplesModel;
class SeasonMonthsModel;
class SeasonShowsModel;
class SeasonTableModel;

// "Bilan de la saison": the figures of one breeding year, for every aviary or one, drawn as a
// chart per tab with the same figures in a grid beside it, printed or exported.
class frmBilanSaison : public QWidget
{
    Q_OBJECT
public:
    explicit frmBilanSaison(Session &session, QWidget *parent = nullptr);

    // Reads the season shown again and redraws every chart.
    void refresh();

private:
    struct Tab
    {
        QString caption;
        QChartView *chart = nullptr;
        QTableView *grid = nullptr;
        SeasonTableModel *model = nullptr;
    };

    QWidget *makeTab(Tab &tab, const QString &name, const QString &caption, SeasonTableModel *model,
                     QWidget *above, QWidget *below);
    SeasonReview::Filter filter() const;
    void fillAviaries();
    void showTables(bool shown);
    void drawLayings();
    void drawCouples();
    void drawSeasons();
    void drawShows();
    void drawCare();
    // Draws the chart of the tab in view unless it is drawn already for the figures shown.
    void drawShownTab();
    const Tab &currentTab() const;

    void imprimer();
    void exporterPng();
    void exporterCsv();

    Session &m_session;
    QComboBox *m_annee;
    QComboBox *m_voliere;
    QComboBox *m_classement;
    QCheckBox *m_tableau;
    QTabWidget *m_tabs;
    QTimer *m_refresh;
    SeasonMonthsModel *m_months;
    SeasonCouplesModel *m_couples;
    SeasonComparisonModel *m_seasons;
    SeasonShowsModel *m_shows;
    SeasonCareModel *m_care;
    Tab m_tabList[5];
    // The season's totals under the layings' chart: laid, clear, dead, alive, pending, the two rates.
    QLabel *m_totals[7];
    bool m_drawn[5] = {}; // each tab's chart, drawn for the figures read last
};
