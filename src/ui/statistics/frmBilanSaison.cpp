/*
 * Builds the season review screen: a year and aviary choice above five tabs, each pairing a chart
 * with a grid over one table model, plus print, PNG and CSV buttons. Session events and the year
 * and aviary boxes restart a zero-interval single-shot timer, so a burst of signals ends in one
 * refresh(). refresh() reloads all five models from one SeasonReview under the current filter,
 * marks every chart stale in m_drawn and draws only the tab in view. Other tabs are drawn by
 * drawShownTab when they become current. Each draw method replaces its view's chart through
 * freshChart, reads its model's rows and connects bar clicks to the session navigator; printing
 * and export act on the current tab.
 */
#include "ui/statistics/frmBilanSaison.h"

#include "core/common/NidarelError.h"
#include "core/printing/CsvExport.h"
#include "core/statistics/SeasonReviewModels.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QBarSeries>
#include <algorithm>
#include <cmath>
#include <iterator>

using ScreenParts::fixedCaption;

namespace {
// drawCouples caps its bars at this count; the grid under the chart still lists every couple.
constexpr int kChartedCouples = 20; // the couples a chart can label legibly

// Series are told apart by lightness and pattern as well as by hue, and by their legend.
struct Look
{
    QColor colour;
    Qt::BrushStyle pattern;
    Qt::PenStyle line;
};
// Eight looks; lookOf wraps the index, so a ninth series (index 8) takes the light grey of index 0
// again.
const Look kLooks[] = {
    {QColor(205, 205, 205), Qt::SolidPattern, Qt::SolidLine},   // light grey
    {QColor(120, 30, 30), Qt::BDiagPattern, Qt::DashLine},       // dark red, hatched
    {QColor(60, 150, 70), Qt::SolidPattern, Qt::DotLine},        // mid green
    {QColor(240, 190, 60), Qt::Dense3Pattern, Qt::DashDotLine},  // light amber, dotted
    {QColor(40, 70, 150), Qt::CrossPattern, Qt::DashDotDotLine}, // dark blue, crossed
    {QColor(150, 90, 170), Qt::FDiagPattern, Qt::SolidLine},
    {QColor(30, 30, 30), Qt::Dense5Pattern, Qt::DashLine},
    {QColor(110, 190, 210), Qt::HorPattern, Qt::DotLine},
};
// Picks a look by index modulo the table size, e.g. 10 % 8 = 2, the mid green.
const Look &lookOf(int i)
{
    return kLooks[i % int(std::size(kLooks))];
}

// The set has no parent here; it is handed to a series by the caller, which keeps it from then on.
QBarSet *barSet(const QString &name, int look)
{
    auto *set = new QBarSet(name);
    const Look &l = lookOf(look);
    set->setBrush(QBrush(l.colour, l.pattern));
    // The outline is the fill colour darkened, so light and patterned fills keep a visible edge.
    set->setPen(QPen(l.colour.darker(180), 1));
    set->setLabelColor(Qt::black);
    return set;
}

// Points are shown as well as the line, so a series with a single point still leaves a mark.
QLineSeries *line(const QString &name, int look)
{
    auto *series = new QLineSeries;
    series->setName(name);
    const Look &l = lookOf(look);
    series->setPen(QPen(l.colour.darker(120), 2, l.line));
    series->setPointsVisible(true);
    return series;
}

// A new chart for the view; the one it showed goes.
QChart *freshChart(QChartView *view, const QString &title)
{
    // The view is given the new chart before the old one is deleted. Series and axes made with the
    // old chart as parent go with it.
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
    return chart;
}

// A month's short name on a chart's axis, its year added when not the season's.
QString monthAxisText(const SeasonReview::Month &month, int seasonYear)
{
    // Month names are always French short names, whatever the system locale.
    const QString name = QLocale(QLocale::French).monthName(month.month, QLocale::ShortFormat);
    // Only a month outside the season's year, such as one in the following year, carries its year.
    return month.year == seasonYear ? name : name + u' ' + QString::number(month.year);
}

// A rate under the chart; a dash when there are no eggs to ground it on.
QString rateShown(const std::optional<double> &rate)
{
    return rate ? SeasonDefinitions::rateText(rate) : QStringLiteral("—");
}

// Finds the smallest step in the 1, 2, 5 sequence that needs at most eight steps to reach highest,
// then rounds the top up to a whole step.
QValueAxis *countAxis(double highest, QChart *chart, Qt::Alignment side, const QString &title)
{
    // Whole steps of 1, 2 or 5 times a power of ten, eight at most, so that every tick is a
    // whole number written as it is.
    double step = 1;
    // Example: highest 37. Step 1 gives 37 steps, too many, so step becomes 2 (i = 0), giving 19.
    // It then becomes 5 (i = 1), giving ceil(7.4) = 8, and the loop stops. The axis runs 0..40 in
    // fives.
    for (int i = 0; std::ceil(highest / step) > 8; ++i)
        step = (i % 3 == 1 ? 2.5 : 2) * step; // 1, 2, 5, 10, 20, 50, ...
    auto *axis = new QValueAxis(chart);
    // With highest 0 the loop never runs and ceil gives 0; the max keeps a 0..1 range instead of a
    // zero-width axis.
    axis->setRange(0, std::max(1.0, std::ceil(highest / step)) * step);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 puts ticks on whole multiples of the step.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    chart->addAxis(axis, side);
    return axis;
}

// The series joins the chart first and is then attached to axes the caller has already added to
// the chart.
void attach(QChart *chart, QAbstractSeries *series, const QList<QAbstractAxis *> &axes)
{
    chart->addSeries(series);
    for (QAbstractAxis *axis : axes)
        series->attachAxis(axis);
}

} // namespace

frmBilanSaison::frmBilanSaison(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmBilanSaison"));
    setWindowTitle(QStringLiteral("Bilan de la saison"));
    resize(940, 680);
    auto *title = ScreenParts::title(this, QStringLiteral("BILAN DE LA SAISON"));
    auto *cross = ScreenParts::closeCross(this);

    m_annee = new QComboBox(this);
    m_annee->setObjectName(QStringLiteral("CmbAnnee"));
    m_annee->setAccessibleName(QStringLiteral("Année"));
    m_annee->setMinimumWidth(90);
    auto *lblAnnee = fixedCaption(QStringLiteral("Année"), this);
    lblAnnee->setObjectName(QStringLiteral("lblAnnee"));
    lblAnnee->setBuddy(m_annee);
    m_voliere = new QComboBox(this);
    m_voliere->setObjectName(QStringLiteral("CmbVoliere"));
    // The caption is the session's own label for an aviary when it has one after trimming,
    // "Volière" otherwise. It serves both as caption and as accessible name.
    const QString aviaryCaption = m_session.labels.aviary.trimmed().isEmpty()
                                      ? QStringLiteral("Volière")
                                      : m_session.labels.aviary.trimmed();
    m_voliere->setAccessibleName(aviaryCaption);
    m_voliere->setMinimumWidth(200);
    auto *lblVoliere = fixedCaption(aviaryCaption, this);
    lblVoliere->setObjectName(QStringLiteral("lblVoliere"));
    lblVoliere->setBuddy(m_voliere);
    m_tableau = new QCheckBox(QStringLiteral("Afficher le tableau"), this);
    m_tableau->setObjectName(QStringLiteral("chkTableau"));

    // One model per tab, each parented to this screen; refresh() fills them and the draw methods
    // read them.
    m_months = new SeasonMonthsModel(this);
    m_couples = new SeasonCouplesModel(this);
    m_seasons = new SeasonComparisonModel(this);
    m_shows = new SeasonShowsModel(this);
    m_care = new SeasonCareModel(this);

    // The season's totals under the layings' chart.
    auto *totals = new QWidget(this);
    auto *totalsGrid = new QGridLayout(totals);
    totalsGrid->setContentsMargins(0, 0, 0, 0);
    // Names, captions and m_totals share the same seven-slot order, which drawLayings's texts
    // follow too.
    const QString totalNames[7] = {QStringLiteral("lblPondus"),   QStringLiteral("lblClairs"),
                                   QStringLiteral("lblMorts"),    QStringLiteral("lblVivants"),
                                   QStringLiteral("lblEnAttente"), QStringLiteral("lblFertilite"),
                                   QStringLiteral("lblTauxEclosion")};
    const QString totalCaptions[7] = {QStringLiteral("Oeufs pondus"), QStringLiteral("Oeufs clairs"),
                                      QStringLiteral("Morts"),        QStringLiteral("Vivants"),
                                      QStringLiteral("En attente"),   QStringLiteral("Fertilité"),
                                      QStringLiteral("Taux d'éclosion")};
    for (int i = 0; i < 7; ++i) {
        m_totals[i] = ScreenParts::valueBox(totalNames[i], totalCaptions[i], totals, 70);
        m_totals[i]->setAlignment(Qt::AlignCenter);
        // Each caption sits in row 0 above its value in row 1 of the same column.
        totalsGrid->addWidget(fixedCaption(totalCaptions[i], totals), 0, i, Qt::AlignCenter);
        totalsGrid->addWidget(m_totals[i], 1, i, Qt::AlignCenter);
    }

    // The couples' ranking, above their chart.
    auto *ranking = new QWidget(this);
    auto *rankingRow = new QHBoxLayout(ranking);
    rankingRow->setContentsMargins(0, 0, 0, 0);
    m_classement = new QComboBox(ranking);
    m_classement->setObjectName(QStringLiteral("cmbClasserPar"));
    m_classement->setAccessibleName(QStringLiteral("Classer par"));
    m_classement->addItems({QStringLiteral("Jeunes élevés"), QStringLiteral("Taux d'éclosion")});
    auto *lblClasser = fixedCaption(QStringLiteral("Classer par"), ranking);
    lblClasser->setObjectName(QStringLiteral("lblClasserPar"));
    lblClasser->setBuddy(m_classement);
    rankingRow->addWidget(lblClasser);
    rankingRow->addWidget(m_classement);
    rankingRow->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabGraphiques"));
    m_tabs->setAccessibleName(QStringLiteral("Graphiques"));
    // This order fixes each tab's index: 0 layings, 1 couples, 2 seasons, 3 shows, 4 care.
    // drawShownTab, currentTab, m_tabList and m_drawn all rely on it. above and below are extra
    // widgets placed around the chart.
    const struct
    {
        const char *name;
        QString caption;
        SeasonTableModel *model;
        QWidget *above;
        QWidget *below;
    } tabs[5] = {{"Pontes", QStringLiteral("Pontes par mois"), m_months, nullptr, totals},
                 {"Couples", QStringLiteral("Couples"), m_couples, ranking, nullptr},
                 {"Saisons", QStringLiteral("Saisons"), m_seasons, nullptr, nullptr},
                 {"Concours", QStringLiteral("Concours"), m_shows, nullptr, nullptr},
                 {"Soins", QStringLiteral("Soins"), m_care, nullptr, nullptr}};
    // makeTab fills m_tabList[i] in place and returns the page to add.
    for (int i = 0; i < 5; ++i)
        m_tabs->addTab(makeTab(m_tabList[i], QLatin1String(tabs[i].name), tabs[i].caption, tabs[i].model,
                               tabs[i].above, tabs[i].below),
                       tabs[i].caption);
    // Switching tab draws the newly shown chart only if it is stale.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmBilanSaison::drawShownTab);

    auto *imprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    imprimer->setObjectName(QStringLiteral("cmdImprimer"));
    auto *png = new QPushButton(QStringLiteral("Exporter (PNG)"), this);
    png->setObjectName(QStringLiteral("cmdExporterPng"));
    auto *csv = new QPushButton(QStringLiteral("Exporter (CSV)"), this);
    csv->setObjectName(QStringLiteral("cmdExporterCsv"));
    auto *quit = new QPushButton(QStringLiteral("QUITTER"), this);
    quit->setObjectName(QStringLiteral("cmdQuitter"));
    // Only the buttons created up to this point are covered; a button added later keeps its own
    // setting.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *choices = new QHBoxLayout;
    choices->addWidget(lblAnnee);
    choices->addWidget(m_annee);
    choices->addSpacing(20);
    choices->addWidget(lblVoliere);
    choices->addWidget(m_voliere);
    choices->addStretch();
    choices->addWidget(m_tableau);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(imprimer);
    buttons->addWidget(png);
    buttons->addWidget(csv);
    buttons->addStretch();
    buttons->addWidget(quit);
    buttons->addWidget(new HelpButton(QStringLiteral("frmBilanSaison"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    ScreenParts::tabOrder({m_annee, m_voliere, m_tableau, m_tabs, m_classement, imprimer, png, csv, quit});

    // Changes come in bursts (a whole book page validated): one refresh after them.
    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, &frmBilanSaison::refresh);
    for (auto signal : {&BreedingEvents::layingsChanged, &BreedingEvents::couplesChanged,
                        &BreedingEvents::careChanged, &BreedingEvents::showsChanged})
        connect(&m_session.events, signal, m_refresh, qOverload<>(&QTimer::start));
    // The aviary list is refilled at once, keeping the selection where it still exists; the
    // figures are re-read later with the rest.
    connect(&m_session.events, &BreedingEvents::listsChanged, this, [this] {
        fillAviaries();
        m_refresh->start();
    });
    connect(m_annee, &QComboBox::currentIndexChanged, m_refresh, qOverload<>(&QTimer::start));
    connect(m_voliere, &QComboBox::currentIndexChanged, m_refresh, qOverload<>(&QTimer::start));
    // A new ranking only reorders the couples model and redraws its chart. Index 1 ranks by
    // hatching rate, any other index by young raised. Nothing is re-read and m_drawn is untouched.
    connect(m_classement, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_couples->setRanking(index == 1 ? SeasonCouplesModel::Ranking::Hatching
                                         : SeasonCouplesModel::Ranking::Raised);
        drawCouples();
    });
    connect(m_tableau, &QCheckBox::toggled, this, &frmBilanSaison::showTables);
    connect(imprimer, &QPushButton::clicked, this, &frmBilanSaison::imprimer);
    connect(png, &QPushButton::clicked, this, &frmBilanSaison::exporterPng);
    connect(csv, &QPushButton::clicked, this, &frmBilanSaison::exporterCsv);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, nullptr, quit);

    // The current season, every aviary.
    {
        // Blocked so that filling the years and choosing one does not start the timer. If the
        // current year is not in the list, findText gives -1 and no year is selected.
        const QSignalBlocker blockYears(m_annee);
        BaseProc::RemplitAnnees(m_session, m_annee);
        m_annee->setCurrentIndex(m_annee->findText(QString::number(m_session.clock.currentYear())));
    }
    // fillAviaries blocks its own signals, so this does not start the timer either.
    fillAviaries();
    // Grids start hidden, matching the unchecked box.
    showTables(false);
    // Reads and draws now; stop() then drops any refresh queued while the screen was being built,
    // so the first showing does not read everything twice.
    refresh();
    m_refresh->stop();

    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

// Fills tab in place and builds its page. above and below are optional and go over and under the
// chart. The chart takes three parts of the height and the grid two. Object names are "tab",
// "graph" and "grd" followed by name.
QWidget *frmBilanSaison::makeTab(Tab &tab, const QString &name, const QString &caption, SeasonTableModel *model,
                                 QWidget *above, QWidget *below)
{
    tab.caption = caption;
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tab") + name);
    tab.model = model;
    tab.chart = new QChartView(page);
    tab.chart->setObjectName(QStringLiteral("graph") + name);
    tab.chart->setRenderHint(QPainter::Antialiasing);
    tab.chart->setMinimumHeight(260);
    tab.chart->setAccessibleName(QStringLiteral("Graphique ") + caption);
    tab.grid = ScreenParts::grid(QStringLiteral("grd") + name, model, page);
    tab.grid->setAccessibleName(QStringLiteral("Tableau ") + caption);
    // A few rows: every column as wide as its longest text.
    tab.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The last column takes up whatever width is left.
    tab.grid->horizontalHeader()->setStretchLastSection(true);
    // The grid gets its own CSV saving, titled with the tab's name.
    CsvSaving::install(m_session.prompter, tab.grid, QStringLiteral("Bilan de la saison - ") + name);
    auto *v = new QVBoxLayout(page);
    if (above)
        v->addWidget(above);
    v->addWidget(tab.chart, 3);
    v->addWidget(tab.grid, 2);
    if (below)
        v->addWidget(below);
    return page;
}

// Refills the aviary box, keeping the chosen aviary by its reference. Entry 0 stands for every
// aviary and carries no data.
void frmBilanSaison::fillAviaries()
{
    const QVariant kept = m_voliere->currentData();
    // Blocked so that clearing and refilling does not start a refresh; callers decide when to
    // refresh.
    const QSignalBlocker block(m_voliere);
    m_voliere->clear();
    m_voliere->addItem(QStringLiteral("Toutes les volières"));
    try {
        for (const CoupleStore::Aviary &aviary : m_session.couples().aviaries())
            m_voliere->addItem(aviary.nomVoliere, aviary.refVoliere);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // When the kept aviary is gone, findData gives -1 and the max falls back to entry 0.
    m_voliere->setCurrentIndex(std::max(0, m_voliere->findData(kept)));
}

// Builds the filter from the boxes. The year is the box's text as a number, 0 when no year is
// chosen or the text is not numeric.
SeasonReview::Filter frmBilanSaison::filter() const
{
    SeasonReview::Filter f;
    f.year = m_annee->currentText().toInt();
    // An aviary is set only past entry 0; otherwise the filter's own default for aviary stays.
    if (m_voliere->currentIndex() > 0)
        f.aviary = m_voliere->currentData().toLongLong();
    return f;
}

void frmBilanSaison::showTables(bool shown)
{
    for (Tab &tab : m_tabList)
        tab.grid->setVisible(shown);
}

// Reloads all five models from one SeasonReview under the current filter, then draws the tab in
// view.
void frmBilanSaison::refresh()
{
    const SeasonReview::Filter f = filter();
    // With no year the models, the charts and m_drawn are all left as they were.
    if (f.year == 0)
        return;
    // The models are filled in turn. If a later call throws, the earlier models keep their new
    // rows and the later ones their old rows. Example: if couples() throws, months is new and the
    // other four are unchanged.
    try {
        const SeasonReview review = m_session.seasonReview();
        m_months->setRows(review.eggsByMonth(f), f.year);
        m_couples->setRows(review.couples(f));
        m_seasons->setRows(review.seasons(f));
        m_shows->setRows(review.showPoints(f));
        m_care->setRows(review.careByMonth(f), f.year);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // Only the chart in view is drawn now; the others when their tab is shown.
    std::fill(std::begin(m_drawn), std::end(m_drawn), false);
    drawShownTab();
}

void frmBilanSaison::drawShownTab()
{
    // The clamp keeps the index in range even when currentIndex() is -1.
    const int shown = std::clamp(m_tabs->currentIndex(), 0, 4);
    if (m_drawn[shown])
        return;
    // Marked before drawing, so a second call for the same figures returns at once.
    m_drawn[shown] = true;
    switch (shown) {
    case 0:
        return drawLayings();
    case 1:
        return drawCouples();
    case 2:
        return drawSeasons();
    case 3:
        return drawShows();
    default:
        return drawCare();
    }
}

// Draws one stacked bar per month row: clear, dead, alive and pending in looks 0 to 3. It then
// writes the season's totals into the boxes under the chart.
void frmBilanSaison::drawLayings()
{
    const int year = m_annee->currentText().toInt();
    QChart *chart = freshChart(m_tabList[0].chart, QStringLiteral("Pontes par mois - saison %1").arg(year));
    auto *series = new QStackedBarSeries(chart);
    QBarSet *sets[4] = {barSet(QStringLiteral("Oeufs clairs"), 0), barSet(QStringLiteral("Morts"), 1),
                        barSet(QStringLiteral("Vivants"), 2), barSet(QStringLiteral("En attente"), 3)};
    QStringList months;
    double highest = 0;
    for (int row = 0; row < m_months->rowCount(); ++row) {
        const SeasonDefinitions::EggCounts &eggs = m_months->eggsAt(row);
        *sets[0] << eggs.clear;
        *sets[1] << eggs.dead;
        *sets[2] << eggs.alive;
        *sets[3] << eggs.pending;
        // The axis is scaled on the stacked total, the height of the tallest bar. Example: 3
        // clear, 1 dead, 5 alive and 0 pending make 9, which gives step 2 and a 0..10 axis.
        highest = std::max<double>(highest, eggs.clear + eggs.dead + eggs.alive + eggs.pending);
        months << monthAxisText(m_months->monthAt(row), year);
    }
    for (QBarSet *set : sets) {
        series->append(set);
        // A month's bar opens its hatchings.
        connect(set, &QBarSet::clicked, this, [this](int index) {
            if (index < 0 || index >= m_months->rowCount() || !m_session.navigator)
                return;
            const SeasonReview::Month month = m_months->monthAt(index);
            m_session.navigator->openHatchingMonth(m_voliere->currentIndex() > 0 ? m_voliere->currentText() : QString(),
                                                   month.year, month.month);
        });
    }
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(months);
    chart->addAxis(axisX, Qt::AlignBottom);
    attach(chart, series, {axisX, countAxis(highest, chart, Qt::AlignLeft, QStringLiteral("Oeufs"))});

    // The seven texts follow the order of m_totals: laid, clear, dead, alive, pending, fertility,
    // hatching.
    const SeasonDefinitions::EggCounts all = m_months->totals();
    const QString texts[7] = {QString::number(all.laid),
                              QString::number(all.clear),
                              QString::number(all.dead),
                              QString::number(all.alive),
                              QString::number(all.pending),
                              rateShown(all.fertility()),
                              rateShown(all.hatching())};
    for (int i = 0; i < 7; ++i)
        m_totals[i]->setText(texts[i]);
}

// Draws horizontal bars for the first kChartedCouples rows of the couples model as ranked now. The
// title notes the cut when there are more rows.
void frmBilanSaison::drawCouples()
{
    const bool byRate = m_couples->ranking() == SeasonCouplesModel::Ranking::Hatching;
    // A season has hundreds of couples: the chart shows the first ranked, the table all of them.
    const int charted = std::min(m_couples->rowCount(), kChartedCouples);
    QString title = byRate ? QStringLiteral("Taux d'éclosion par couple") : QStringLiteral("Jeunes élevés par couple");
    if (charted < m_couples->rowCount())
        title += QStringLiteral(" (les %1 premiers sur %2)").arg(charted).arg(m_couples->rowCount());
    QChart *chart = freshChart(m_tabList[1].chart, title);
    // Couples too few eggs leave unjudged are drawn apart, under their own legend.
    auto *series = new QHorizontalStackedBarSeries(chart);
    QBarSet *judged = barSet(byRate ? QStringLiteral("Taux d'éclosion (%)") : QStringLiteral("Jeunes élevés"), 2);
    QBarSet *unjudged = barSet(SeasonCouplesModel::tooFewEggs(), 3);
    QStringList labels;
    double highest = 0;
    // The first ranked at the top: the bars are laid out from the bottom.
    for (int row = charted - 1; row >= 0; --row) {
        const SeasonReview::CoupleEggs &couple = m_couples->rowAt(row);
        // By rate the value is the hatching rate times 100, with 0 when there is none; otherwise
        // it is the count of young raised.
        const double value = byRate ? couple.eggs.hatching().value_or(0) * 100 : couple.eggs.raised();
        highest = std::max(highest, value);
        *judged << (couple.eggs.judged() ? value : 0);
        *unjudged << (couple.eggs.judged() ? 0 : value);
        // A missing ring is shown as "?".
        const auto ring = [](const QString &r) { return r.isEmpty() ? QStringLiteral("?") : r; };
        labels << ring(couple.maleRing) + QStringLiteral(" × ") + ring(couple.femaleRing);
    }
    series->append(judged);
    series->append(unjudged);
    // A couple's bar opens its production statistics.
    connect(series, &QAbstractBarSeries::clicked, this, [this, charted](int index, QBarSet *) {
        const int row = charted - 1 - index;
        if (row < 0 || row >= m_couples->rowCount() || !m_session.navigator)
            return;
        const SeasonCouplesModel::CoupleKey couple = m_couples->coupleAt(row);
        m_session.navigator->openCoupleProduction(couple.maleRing, couple.femaleRing);
    });
    auto *axisY = new QBarCategoryAxis(chart);
    axisY->append(labels);
    chart->addAxis(axisY, Qt::AlignLeft);
    QValueAxis *axisX = countAxis(highest, chart, Qt::AlignBottom,
                                  byRate ? QStringLiteral("%") : QStringLiteral("Jeunes"));
    // By rate the axis is fixed at 0..100, while the tick step still comes from highest. Example:
    // highest 80 gives step 10, so ticks run 0..100 in tens.
    if (byRate)
        axisX->setRange(0, 100);
    attach(chart, series, {axisY, axisX});
}

// Draws one point per season row: eggs laid and young raised on a count axis on the left,
// fertility and hatching in percent on a fixed 0..100 axis on the right.
void frmBilanSaison::drawSeasons()
{
    QChart *chart = freshChart(m_tabList[2].chart, QStringLiteral("Saisons"));
    QLineSeries *laid = line(QStringLiteral("Oeufs pondus"), 4);
    QLineSeries *raised = line(QStringLiteral("Jeunes élevés"), 2);
    QLineSeries *fertility = line(QStringLiteral("Fertilité (%)"), 1);
    QLineSeries *hatching = line(QStringLiteral("Taux d'éclosion (%)"), 3);
    double highest = 0;
    // first and last start at the chosen year, so the year axis includes it even when there are no
    // rows.
    int first = m_annee->currentText().toInt();
    int last = first;
    for (int row = 0; row < m_seasons->rowCount(); ++row) {
        const int year = m_seasons->yearAt(row);
        first = std::min(first, year);
        last = std::max(last, year);
        const auto value = [&](int column) {
            return m_seasons->data(m_seasons->index(row, column), SeasonTableModel::ValueRole);
        };
        laid->append(year, value(SeasonComparisonModel::Laid).toDouble());
        raised->append(year, value(SeasonComparisonModel::Alive).toDouble());
        // The count axis is scaled on eggs laid alone.
        highest = std::max(highest, value(SeasonComparisonModel::Laid).toDouble());
        // A season without a rate adds no point, so that rate's line joins the seasons on either
        // side of it.
        if (const QVariant rate = value(SeasonComparisonModel::Fertility); rate.isValid())
            fertility->append(year, rate.toDouble() * 100);
        if (const QVariant rate = value(SeasonComparisonModel::Hatching); rate.isValid())
            hatching->append(year, rate.toDouble() * 100);
    }
    auto *years = new QValueAxis(chart);
    // Half a year of margin on each side keeps the first and last points off the axis edges.
    years->setRange(first - 0.5, last + 0.5);
    years->setTickType(QValueAxis::TicksDynamic);
    years->setTickAnchor(first);
    // About ten ticks at most. Example: 25 seasons give an interval of 25 / 10 = 2 years.
    years->setTickInterval(std::max(1, (last - first + 1) / 10));
    years->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(years, Qt::AlignBottom);
    QValueAxis *counts = countAxis(highest, chart, Qt::AlignLeft, QStringLiteral("Oeufs, jeunes"));
    auto *rates = new QValueAxis(chart);
    rates->setRange(0, 100);
    rates->setLabelFormat(QStringLiteral("%d %%"));
    rates->setTitleText(QStringLiteral("Taux"));
    chart->addAxis(rates, Qt::AlignRight);
    attach(chart, laid, {years, counts});
    attach(chart, raised, {years, counts});
    attach(chart, fertility, {years, rates});
    attach(chart, hatching, {years, rates});
}

// Draws grouped bars of show points: one category per distinct month, one bar set per distinct
// strain.
void frmBilanSaison::drawShows()
{
    const int year = m_annee->currentText().toInt();
    QChart *chart = freshChart(m_tabList[3].chart, QStringLiteral("Points de concours par mois"));
    QList<SeasonReview::Month> months;
    QStringList strains;
    // Months and strains are gathered in order of first appearance; the months are then sorted and
    // the strains keep that order.
    for (int row = 0; row < m_shows->rowCount(); ++row) {
        if (!months.contains(m_shows->monthAt(row)))
            months << m_shows->monthAt(row);
        if (!strains.contains(m_shows->strainAt(row)))
            strains << m_shows->strainAt(row);
    }
    std::sort(months.begin(), months.end());
    auto *series = new QBarSeries(chart);
    double highest = 0;
    for (int s = 0; s < strains.size(); ++s) {
        // Strain s takes look s, wrapping after eight. An empty strain is labelled "Sans souche"
        // in the legend, while the click handler still gets the empty name.
        QBarSet *set = barSet(strains[s].isEmpty() ? QStringLiteral("Sans souche") : strains[s], s);
        // Every month starts at 0, so a strain with no points in a month has an empty slot. When
        // two rows share a strain and a month, the later row's points replace the earlier.
        QList<qreal> values(months.size(), 0);
        for (int row = 0; row < m_shows->rowCount(); ++row)
            if (m_shows->strainAt(row) == strains[s]) {
                const double points =
                    m_shows->data(m_shows->index(row, SeasonShowsModel::Points), SeasonTableModel::ValueRole)
                        .toDouble();
                values[months.indexOf(m_shows->monthAt(row))] = points;
                highest = std::max(highest, points);
            }
        set->append(values);
        series->append(set);
        // A strain's points open the hit parade on its birds.
        connect(set, &QBarSet::clicked, this, [this, strain = strains[s]] {
            if (m_session.navigator)
                m_session.navigator->openStrainInHitParade(strain);
        });
    }
    QStringList categories;
    for (const SeasonReview::Month &month : months)
        categories << monthAxisText(month, year);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    attach(chart, series, {axisX, countAxis(highest, chart, Qt::AlignLeft, QStringLiteral("Points"))});
}

// Draws two bars side by side per month row, individual and collective care. The axis is scaled on
// the larger of the two counts over all months.
void frmBilanSaison::drawCare()
{
    const int year = m_annee->currentText().toInt();
    QChart *chart = freshChart(m_tabList[4].chart, QStringLiteral("Soins commencés par mois"));
    auto *series = new QBarSeries(chart);
    QBarSet *individual = barSet(QStringLiteral("Soins individuels"), 4);
    QBarSet *collective = barSet(QStringLiteral("Soins collectifs"), 3);
    QStringList months;
    double highest = 0;
    for (int row = 0; row < m_care->rowCount(); ++row) {
        const auto count = [&](int column) {
            return m_care->data(m_care->index(row, column), SeasonTableModel::ValueRole).toDouble();
        };
        *individual << count(SeasonCareModel::Individual);
        *collective << count(SeasonCareModel::Collective);
        highest = std::max({highest, count(SeasonCareModel::Individual), count(SeasonCareModel::Collective)});
        months << monthAxisText(m_care->monthAt(row), year);
    }
    series->append(individual);
    series->append(collective);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(months);
    chart->addAxis(axisX, Qt::AlignBottom);
    attach(chart, series, {axisX, countAxis(highest, chart, Qt::AlignLeft, QStringLiteral("Soins"))});
}

// Same clamp as drawShownTab, so a missing current index falls back to the layings tab.
const frmBilanSaison::Tab &frmBilanSaison::currentTab() const
{
    return m_tabList[std::clamp(m_tabs->currentIndex(), 0, 4)];
}

// Builds a print preview of the current tab: the heading, the chart as drawn now, then the model's
// table as display text. A callback is added that saves the same table as CSV.
void frmBilanSaison::imprimer()
{
    const Tab &tab = currentTab();
    const QString heading = QStringLiteral("Bilan de la saison %1 - %2 - %3")
                                .arg(m_annee->currentText(), m_voliere->currentText(), tab.caption);
    // The chart as drawn now, then its table.
    const QPixmap picture = tab.chart->grab();
    QStringList header;
    for (int c = 0; c < tab.model->columnCount(); ++c)
        header << tab.model->headerData(c, Qt::Horizontal).toString();
    QList<QStringList> rows;
    for (int r = 0; r < tab.model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < tab.model->columnCount(); ++c)
            cells << tab.model->index(r, c).data().toString();
        rows << cells;
    }
    const QByteArray csv = CsvExport::fromModel(*tab.model);
    m_session.prompter.printPreview(
        heading,
        [heading, picture, header, rows](QPrinter *printer) {
            QPainter painter(printer);
            const QRect page = painter.viewport();
            QFont font = painter.font();
            font.setPointSize(12);
            font.setBold(true);
            painter.setFont(font);
            const int lineHeight = painter.fontMetrics().height();
            // The heading takes two lines of the 12-point bold font at the top of the page.
            painter.drawText(QRect(0, 0, page.width(), lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, heading);
            int y = lineHeight * 2;
            // The chart is scaled to the page width and at most half the page height, keeping its
            // proportions.
            const QSize drawn = picture.size().scaled(page.width(), page.height() / 2, Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(QPoint(0, y), drawn), picture);
            y += drawn.height() + lineHeight;
            font.setPointSize(8);
            painter.setFont(font);
            const int rowHeight = painter.fontMetrics().height() + 2;
            // Columns share the width equally. Example: a page 4800 wide with 6 columns gives 800
            // each, and the text is clipped 4 short of that.
            const int columnWidth = header.isEmpty() ? page.width() : page.width() / int(header.size());
            const auto drawRow = [&](const QStringList &cells) {
                for (int c = 0; c < cells.size(); ++c)
                    painter.drawText(QRect(c * columnWidth, y, columnWidth - 4, rowHeight),
                                     Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
                y += rowHeight;
            };
            drawRow(header);
            font.setBold(false);
            painter.setFont(font);
            for (const QStringList &cells : rows) {
                // A new page starts before a row that would pass the bottom edge. The header is
                // printed only on the first page.
                if (y + rowHeight > page.height()) {
                    printer->newPage();
                    y = 0;
                }
                drawRow(cells);
            }
        },
        {}, [this, tab, csv] { CsvSaving::save(m_session.prompter, QStringLiteral("Bilan de la saison - ") + tab.caption, csv); });
}

// Saves the current tab's chart, as drawn now, as a PNG image.
void frmBilanSaison::exporterPng()
{
    const Tab &tab = currentTab();
    const QString file = m_session.prompter.saveFileName(QStringLiteral("Exporter (PNG)"),
                                                         QStringLiteral("Images PNG (*.png)"));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    if (!tab.chart->grab().save(file, "PNG"))
        m_session.prompter.information(QStringLiteral("L'image n'a pas pu être enregistrée dans ") + file);
}

// Saves the current tab's model as CSV, under the same title that the print preview's CSV callback
// uses.
void frmBilanSaison::exporterCsv()
{
    const Tab &tab = currentTab();
    CsvSaving::save(m_session.prompter, QStringLiteral("Bilan de la saison - ") + tab.caption,
                    CsvExport::fromModel(*tab.model));
}
