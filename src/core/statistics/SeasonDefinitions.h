#pragma once

#include <QString>
#include <optional>

namespace Sql {
class Row;
}

// What the season review counts, written once: its queries sum the layings through
// layingSums() and every figure shown comes from EggCounts below. The help page of the season
// review repeats these sentences.
namespace SeasonDefinitions {

// A season is a breeding year: the matings of that year (DetailAccouplements.Annee, the year of
// the breeding book and of the couple selection), their layings and their products. A laying
// falls in the month of its laying date; a laying without a date is in no month and no count.
// Treatments and show results have no mating: theirs is the calendar year of their date.
// A treatment counts once, in the month of its first administration (its recalls are not
// counted), a show result in the month of its show, with its points (none when it has none).
// A treatment, result or product of a bird (or aviary) no longer in the breeding is not counted.

// A couple whose validated eggs are fewer than this is not judged: two clutches of two eggs are
// the least on which one clear egg more or less does not swing its rates by half.
constexpr int kMinimumEggs = 4;

// The season is compared with the seasons before it, this many in all (itself included).
constexpr int kComparedSeasons = 10;

// The eggs of some layings, as summed by layingSums().
struct EggCounts
{
    // Eggs laid: every egg of every laying (nombreOeuf), its hatching validated or not.
    int laid = 0;
    // Eggs pending: those of layings whose hatching is not validated yet (ConfirmationEclosion
    // false). They count as laid; their outcome is not known, so they stay out of every other
    // count and out of the rates.
    int pending = 0;
    // Clear eggs: the infertile eggs (oeufClair) of validated layings.
    int clear = 0;
    // Dead: the chicks dead (mort) of validated layings.
    int dead = 0;
    // Alive: the chicks hatched alive (vivant) of validated layings; they are the chicks raised.
    int alive = 0;

    // Validated eggs: the eggs whose outcome is known, the ground of both rates.
    int validated() const { return laid - pending; }
    // Fertile eggs: validated eggs that were not clear.
    int fertile() const { return validated() - clear; }
    // Hatched: the chicks of validated layings, alive or dead.
    int hatched() const { return alive + dead; }
    // Raised: the chicks hatched alive.
    int raised() const { return alive; }
    // Fertility: fertile eggs over validated eggs; none without validated eggs.
    std::optional<double> fertility() const;
    // Hatching rate: chicks hatched over fertile eggs; none without fertile eggs.
    std::optional<double> hatching() const;
    // Enough validated eggs to judge the rates (kMinimumEggs).
    bool judged() const { return validated() >= kMinimumEggs; }

    EggCounts &operator+=(const EggCounts &other);
    bool operator==(const EggCounts &) const = default;
};

// The five sums of EggCounts over the rows of Pontes, in its order (laid, pending, clear, dead,
// alive), each 0 when there is no laying: standard SQL for a SELECT with GROUP BY, each sum
// named so that a query around it reads it as eggColumns(its name).
QString layingSums();
QString eggColumns(const QString &table);
// The counts read from the five columns of layingSums() from column first on.
EggCounts readEggCounts(const Sql::Row &row, int first);

// A stored date (ISO text) cut to its month, "2024-03": what a season's rows are grouped by.
QString monthOf(const QString &dateColumn);
// The first and last day of a calendar year as stored dates, for "date BETWEEN ? AND ?".
QString firstDay(int year);
QString lastDay(int year);

// A rate as the review writes it: "83,3 %".
QString rateText(const std::optional<double> &rate);

} // namespace SeasonDefinitions
