/*
 * Turns the lists from SeasonReview into the table models of the season review. SeasonTableModel
 * answers Qt's calls from its headers and rate columns, asking each subclass only for its row
 * count and the raw value of a cell. A subclass's setRows or setRanking swaps its rows inside
 * reset(), so views are told of every change. The egg tables map their columns onto the Egg enum
 * and read counts and rates from EggCounts through eggValue(). The months and care tables are
 * padded to the twelve months of the year by everyMonth().
 */
#include "core/statistics/SeasonReviewModels.h"

#include <algorithm>
#include <map>

using namespace SeasonDefinitions;
using Month = SeasonReview::Month;

namespace {

// The rows of every month of the year, a row found or an empty one, then the rows of other
// months, all in month order.
template <class Row> QList<Row> everyMonth(const QList<Row> &found, int year)
{
    // Each month of the year is seeded with an empty row, which a found row of that month then
    // overwrites; a found row of another year's month adds its own key. For year 2024 and rows for
    // 2024-03 and 2025-01, the result has thirteen rows: January to December 2024, then January
    // 2025.
    std::map<Month, Row> months;
    for (int m = 1; m <= 12; ++m) {
        Row empty{};
        empty.month = {year, m};
        months[empty.month] = empty;
    }
    for (const Row &row : found)
        months[row.month] = row;
    QList<Row> rows;
    for (const auto &[month, row] : months)
        rows << row;
    return rows;
}

// A missing rate becomes an invalid QVariant, which data() hands back to rateText() as no rate.
QVariant rate(const std::optional<double> &r)
{
    return r ? QVariant(*r) : QVariant();
}

// Counts as the chart draws them: the columns an EggCounts fills, by name.
enum class Egg { Laid, Clear, Dead, Hatched, Alive, Pending, Fertility, Hatching };
// The months' table shows them all, in this order.
static_assert(int(Egg::Hatching) == SeasonMonthsModel::Hatching - SeasonMonthsModel::Laid);

// Hatched and Alive come from the EggCounts methods (alive plus dead, and raised). Pending and the
// other counts are read from the fields.
QVariant eggValue(const EggCounts &eggs, Egg what)
{
    switch (what) {
    case Egg::Laid:
        return eggs.laid;
    case Egg::Clear:
        return eggs.clear;
    case Egg::Dead:
        return eggs.dead;
    case Egg::Hatched:
        return eggs.hatched();
    case Egg::Alive:
        return eggs.raised();
    case Egg::Pending:
        return eggs.pending;
    case Egg::Fertility:
        return rate(eggs.fertility());
    case Egg::Hatching:
        return rate(eggs.hatching());
    }
    return {};
}

QString pointsText(double points)
{
    // Whole points print without decimals, others with one, using a comma as the decimal mark:
    // 12.0 gives "12" and 12.5 gives "12,5".
    const bool whole = points == double(qRound64(points));
    return QString::number(points, 'f', whole ? 0 : 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// --- SeasonTableModel ---------------------------------------------------------------------------

SeasonTableModel::SeasonTableModel(const QStringList &headers, const QList<int> &rateColumns, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers), m_rateColumns(rateColumns)
{
}

int SeasonTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the root has rows and columns.
    return parent.isValid() ? 0 : rows();
}

int SeasonTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant SeasonTableModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond rows() and columns beyond the headers return nothing, so value() is only asked
    // for cells within both.
    if (!index.isValid() || index.row() >= rows() || index.column() >= m_headers.size())
        return {};
    const QVariant v = value(index.row(), index.column());
    if (role == ValueRole)
        return v;
    // Text cells align left and every other value right, so counts, rates and points line up in
    // the grid.
    if (role == Qt::TextAlignmentRole)
        return v.typeId() == QMetaType::QString ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Rate columns are tested before the double check, so a rate is written as a percentage and
    // not as points. An invalid value becomes no rate.
    if (m_rateColumns.contains(index.column()))
        return rateText(v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt);
    if (v.typeId() == QMetaType::Double)
        return pointsText(v.toDouble());
    return v;
}

QVariant SeasonTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the list; the rest, such as vertical row numbers,
    // fall to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString SeasonTableModel::monthText(const Month &month)
{
    static const QStringList names{QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                                   QStringLiteral("Avril"), QStringLiteral("Mai"), QStringLiteral("Juin"),
                                   QStringLiteral("Juillet"), QStringLiteral("Août"), QStringLiteral("Septembre"),
                                   QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    // A month outside 1 to 12 falls back to the year alone.
    if (month.month < 1 || month.month > 12)
        return QString::number(month.year);
    return names.at(month.month - 1) + QLatin1Char(' ') + QString::number(month.year);
}

// --- Eggs by month ------------------------------------------------------------------------------

SeasonMonthsModel::SeasonMonthsModel(QObject *parent)
    : SeasonTableModel({QStringLiteral("Mois"), QStringLiteral("Oeufs pondus"), QStringLiteral("Oeufs clairs"),
                        QStringLiteral("Morts"), QStringLiteral("Éclos"), QStringLiteral("Vivants"),
                        QStringLiteral("En attente"), QStringLiteral("Fertilité"), QStringLiteral("Taux d'éclosion")},
                       {Fertility, Hatching}, parent)
{
}

void SeasonMonthsModel::setRows(const QList<SeasonReview::MonthEggs> &months, int year)
{
    // The twelve months of the year are always present, plus any month outside it where a laying
    // of the season fell.
    reset([&] { m_rows = everyMonth(months, year); });
}

EggCounts SeasonMonthsModel::totals() const
{
    // The padding months hold zeros, so the totals equal the sum of the months the query returned.
    EggCounts total;
    for (const SeasonReview::MonthEggs &row : m_rows)
        total += row.eggs;
    return total;
}

QVariant SeasonMonthsModel::value(int row, int column) const
{
    const SeasonReview::MonthEggs &r = m_rows.at(row);
    if (column == MonthColumn)
        return monthText(r.month);
    // Columns from Laid on line up with Egg, as the static_assert checks, so column minus Laid
    // gives the Egg.
    return eggValue(r.eggs, Egg(column - Laid));
}

// --- Couples ------------------------------------------------------------------------------------

SeasonCouplesModel::SeasonCouplesModel(QObject *parent)
    : SeasonTableModel({QStringLiteral("Mâle"), QStringLiteral("Femelle"), QStringLiteral("Oeufs pondus"),
                        QStringLiteral("Oeufs clairs"), QStringLiteral("Éclos"), QStringLiteral("Vivants"),
                        QStringLiteral("Produits"), QStringLiteral("Fertilité"), QStringLiteral("Taux d'éclosion"),
                        QStringLiteral("Appréciation")},
                       {Fertility, Hatching}, parent)
{
}

QString SeasonCouplesModel::tooFewEggs()
{
    return QStringLiteral("Trop peu d'oeufs pour juger");
}

void SeasonCouplesModel::setRows(const QList<SeasonReview::CoupleEggs> &couples)
{
    // Ranking inside reset() means no view ever reads the rows in query order.
    reset([&] {
        m_rows = couples;
        rank();
    });
}

void SeasonCouplesModel::setRanking(Ranking ranking)
{
    reset([&] {
        m_ranking = ranking;
        rank();
    });
}

void SeasonCouplesModel::rank()
{
    // A rate before no rate, the higher first.
    const auto better = [](const std::optional<double> &a, const std::optional<double> &b) {
        // A rate beats no rate, the higher of two rates wins, and two missing rates are never
        // better than each other.
        return a.has_value() != b.has_value() ? a.has_value() : (a && *a > *b);
    };
    const auto same = [](const std::optional<double> &a, const std::optional<double> &b) {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    std::sort(m_rows.begin(), m_rows.end(), [&](const SeasonReview::CoupleEggs &a, const SeasonReview::CoupleEggs &b) {
        // Judged couples come before unjudged ones, then the better hatching rate, then more
        // chicks raised. For a judged couple at 80 % with 5 raised and an unjudged one at 100 %,
        // the judged one comes first.
        if (m_ranking == Ranking::Hatching) {
            if (a.eggs.judged() != b.eggs.judged())
                return a.eggs.judged();
            if (!same(a.eggs.hatching(), b.eggs.hatching()))
                return better(a.eggs.hatching(), b.eggs.hatching());
            if (a.eggs.raised() != b.eggs.raised())
                return a.eggs.raised() > b.eggs.raised();
        } else {
            // More chicks raised first, then the better hatching rate, with judgement not
            // considered.
            if (a.eggs.raised() != b.eggs.raised())
                return a.eggs.raised() > b.eggs.raised();
            if (!same(a.eggs.hatching(), b.eggs.hatching()))
                return better(a.eggs.hatching(), b.eggs.hatching());
        }
        // The couple key breaks every remaining tie, so equal couples keep a fixed order from one
        // sort to the next.
        return a.refCouple < b.refCouple;
    });
}

SeasonCouplesModel::CoupleKey SeasonCouplesModel::coupleAt(int row) const
{
    const SeasonReview::CoupleEggs &c = m_rows.at(row);
    return {c.refCouple, c.maleRing, c.femaleRing};
}

QVariant SeasonCouplesModel::value(int row, int column) const
{
    const SeasonReview::CoupleEggs &c = m_rows.at(row);
    switch (column) {
    case Male:
        return c.maleRing;
    case Female:
        return c.femaleRing;
    case Products:
        return c.products;
    case Judgement:
        return c.eggs.judged() ? QString() : tooFewEggs();
    }
    // The Column values of these egg figures do not follow the Egg order, and Dead and Pending
    // have no column here, hence the map instead of an offset.
    static const std::map<int, Egg> eggColumns{{Laid, Egg::Laid},         {Clear, Egg::Clear},
                                               {Hatched, Egg::Hatched},   {Alive, Egg::Alive},
                                               {Fertility, Egg::Fertility}, {Hatching, Egg::Hatching}};
    return eggValue(c.eggs, eggColumns.at(column));
}

// --- Seasons compared ---------------------------------------------------------------------------

SeasonComparisonModel::SeasonComparisonModel(QObject *parent)
    : SeasonTableModel({QStringLiteral("Saison"), QStringLiteral("Oeufs pondus"), QStringLiteral("Éclos"),
                        QStringLiteral("Vivants"), QStringLiteral("Fertilité"), QStringLiteral("Taux d'éclosion")},
                       {Fertility, Hatching}, parent)
{
}

void SeasonComparisonModel::setRows(const QList<SeasonReview::SeasonEggs> &seasons)
{
    reset([&] { m_rows = seasons; });
}

QVariant SeasonComparisonModel::value(int row, int column) const
{
    const SeasonReview::SeasonEggs &s = m_rows.at(row);
    // The season year is returned as text, so it aligns left like a label.
    if (column == Year)
        return QString::number(s.year);
    static const std::map<int, Egg> eggColumns{{Laid, Egg::Laid},
                                               {Hatched, Egg::Hatched},
                                               {Alive, Egg::Alive},
                                               {Fertility, Egg::Fertility},
                                               {Hatching, Egg::Hatching}};
    return eggValue(s.eggs, eggColumns.at(column));
}

// --- Show points --------------------------------------------------------------------------------

SeasonShowsModel::SeasonShowsModel(QObject *parent)
    : SeasonTableModel({QStringLiteral("Mois"), QStringLiteral("Souche"), QStringLiteral("Points"),
                        QStringLiteral("Résultats")},
                       {}, parent)
{
}

void SeasonShowsModel::setRows(const QList<SeasonReview::StrainPoints> &points)
{
    reset([&] { m_rows = points; });
}

QVariant SeasonShowsModel::value(int row, int column) const
{
    const SeasonReview::StrainPoints &p = m_rows.at(row);
    switch (column) {
    case MonthColumn:
        return monthText(p.month);
    case Strain:
        return p.strain;
    case Points:
        // Points go back as a double, so data() writes them through pointsText(); the result count
        // stays an int.
        return p.points;
    case Results:
        return p.results;
    }
    return {};
}

// --- Care ---------------------------------------------------------------------------------------

SeasonCareModel::SeasonCareModel(QObject *parent)
    : SeasonTableModel({QStringLiteral("Mois"), QStringLiteral("Soins individuels"),
                        QStringLiteral("Soins collectifs")},
                       {}, parent)
{
}

void SeasonCareModel::setRows(const QList<SeasonReview::MonthCare> &months, int year)
{
    // Padded like the months of eggs, so every month of the year shows, at zero when it holds no
    // treatment.
    reset([&] { m_rows = everyMonth(months, year); });
}

QVariant SeasonCareModel::value(int row, int column) const
{
    const SeasonReview::MonthCare &m = m_rows.at(row);
    switch (column) {
    case MonthColumn:
        return monthText(m.month);
    case Individual:
        return m.individual;
    case Collective:
        return m.collective;
    }
    return {};
}
