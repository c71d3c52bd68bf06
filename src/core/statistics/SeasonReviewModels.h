#pragma once

#include "core/statistics/SeasonReview.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The tables of the season review: what each chart draws, shown beside it as a grid (read by
// screen readers) and saved as CSV. Each row keeps the key of what its bar stands for (a
// month, a couple, a season, a strain), for the screen to open it.
class SeasonTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A cell's value for the chart: counts as int, rates as double from 0 to 1 (none when there
    // is no rate), points as double, texts as QString. Qt::DisplayRole gives it as the grid
    // writes it ("83,3 %").
    static constexpr int ValueRole = Qt::UserRole;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "Mars 2024".
    static QString monthText(const SeasonReview::Month &month);

protected:
    SeasonTableModel(const QStringList &headers, const QList<int> &rateColumns, QObject *parent);
    virtual int rows() const = 0;
    // The value of a cell (see ValueRole).
    virtual QVariant value(int row, int column) const = 0;
    // Replaces the rows: change() sets what rows() and value() read.
    template <class Change> void reset(Change &&change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    QStringList m_headers;
    QList<int> m_rateColumns;
};

// Eggs by month: every month of the season's year, with or without layings, and any other
// month a laying of the season's matings fell in.
class SeasonMonthsModel : public SeasonTableModel
{
    Q_OBJECT
public:
    enum Column { MonthColumn, Laid, Clear, Dead, Hatched, Alive, Pending, Fertility, Hatching, ColumnCount };

    explicit SeasonMonthsModel(QObject *parent = nullptr);
    void setRows(const QList<SeasonReview::MonthEggs> &months, int year);
    SeasonReview::Month monthAt(int row) const { return m_rows.at(row).month; }
    const SeasonDefinitions::EggCounts &eggsAt(int row) const { return m_rows.at(row).eggs; }
    // The season's totals: the sum of the rows.
    SeasonDefinitions::EggCounts totals() const;

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    QList<SeasonReview::MonthEggs> m_rows;
};

// The season's couples, ranked by chicks raised or by hatching rate.
class SeasonCouplesModel : public SeasonTableModel
{
    Q_OBJECT
public:
    enum Column { Male, Female, Laid, Clear, Hatched, Alive, Products, Fertility, Hatching, Judgement, ColumnCount };
    // Raised: most chicks raised first (then the better hatching rate). Hatching: the couples
    // judged first, best hatching rate first (then the more chicks raised); the couples with too
    // few eggs after them, in the same order.
    enum class Ranking { Raised, Hatching };

    struct CoupleKey
    {
        qint64 refCouple = 0;
        QString maleRing;
        QString femaleRing;
    };

    explicit SeasonCouplesModel(QObject *parent = nullptr);
    void setRows(const QList<SeasonReview::CoupleEggs> &couples);
    void setRanking(Ranking ranking);
    Ranking ranking() const { return m_ranking; }
    CoupleKey coupleAt(int row) const;
    const SeasonReview::CoupleEggs &rowAt(int row) const { return m_rows.at(row); }

    // What the last column says of a couple with too few eggs to judge.
    static QString tooFewEggs();

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    void rank();

    QList<SeasonReview::CoupleEggs> m_rows;
    Ranking m_ranking = Ranking::Raised;
};

// The season beside the seasons before it.
class SeasonComparisonModel : public SeasonTableModel
{
    Q_OBJECT
public:
    enum Column { Year, Laid, Hatched, Alive, Fertility, Hatching, ColumnCount };

    explicit SeasonComparisonModel(QObject *parent = nullptr);
    void setRows(const QList<SeasonReview::SeasonEggs> &seasons);
    int yearAt(int row) const { return m_rows.at(row).year; }

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    QList<SeasonReview::SeasonEggs> m_rows;
};

// Show points by month and strain.
class SeasonShowsModel : public SeasonTableModel
{
    Q_OBJECT
public:
    enum Column { MonthColumn, Strain, Points, Results, ColumnCount };

    explicit SeasonShowsModel(QObject *parent = nullptr);
    void setRows(const QList<SeasonReview::StrainPoints> &points);
    SeasonReview::Month monthAt(int row) const { return m_rows.at(row).month; }
    QString strainAt(int row) const { return m_rows.at(row).strain; }

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    QList<SeasonReview::StrainPoints> m_rows;
};

// Treatments by month: every month of the season's year.
class SeasonCareModel : public SeasonTableModel
{
    Q_OBJECT
public:
    enum Column { MonthColumn, Individual, Collective, ColumnCount };

    explicit SeasonCareModel(QObject *parent = nullptr);
    void setRows(const QList<SeasonReview::MonthCare> &months, int year);
    SeasonReview::Month monthAt(int row) const { return m_rows.at(row).month; }

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    QList<SeasonReview::MonthCare> m_rows;
};
