#pragma once

#include "core/statistics/SeasonDefinitions.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The figures of a season review ("Bilan de la saison"): one query per chart, each summing in
// the database what SeasonDefinitions defines. A season may be narrowed to one aviary: its
// matings, its collective treatments, and for individual treatments and show results its birds
// (the two birds of each of its matings that season and their products).
class SeasonReview
{
public:
    struct Filter
    {
        int year = 0;
        std::optional<qint64> aviary; // refVoliere; every aviary when none
    };

    // A month of the calendar, the key a chart's bar opens.
    struct Month
    {
        int year = 0;
        int month = 0; // 1 to 12
        bool operator==(const Month &) const = default;
        auto operator<=>(const Month &) const = default;
    };

    struct MonthEggs
    {
        Month month;
        SeasonDefinitions::EggCounts eggs;
    };

    struct CoupleEggs
    {
        qint64 refCouple = 0;
        QString maleRing; // empty when the bird is no longer in the breeding
        QString femaleRing;
        SeasonDefinitions::EggCounts eggs;
        // The records declared its products through its matings of the season, as the production
        // statistics count them (a record deleted since is not counted).
        int products = 0;
    };

    struct SeasonEggs
    {
        int year = 0;
        SeasonDefinitions::EggCounts eggs;
    };

    struct MonthCare
    {
        Month month;
        int individual = 0; // treatments of one bird started that month
        int collective = 0; // treatments of an aviary started that month
    };

    struct StrainPoints
    {
        Month month;
        QString strain; // the bird's strain, empty when it has none
        double points = 0; // points won; a result without points counts none
        int results = 0;
    };

    explicit SeasonReview(QSqlDatabase db) : m_db(std::move(db)) {}

    // The season's eggs by month of laying, in month order (months without layings left out).
    QList<MonthEggs> eggsByMonth(const Filter &filter) const;
    // Every couple mated in the season with its eggs (none when it has not laid) and products,
    // in couple order.
    QList<CoupleEggs> couples(const Filter &filter) const;
    // The season and the seasons before it (SeasonDefinitions::kComparedSeasons in all), those
    // with matings only, in year order.
    QList<SeasonEggs> seasons(const Filter &filter) const;
    // The treatments started in each month of the season's year (months without any left out).
    QList<MonthCare> careByMonth(const Filter &filter) const;
    // The show points won in each month of the season's year by the birds of each strain, in
    // month then strain order.
    QList<StrainPoints> showPoints(const Filter &filter) const;

private:
    QSqlDatabase m_db;
};
