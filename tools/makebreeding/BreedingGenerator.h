#pragma once

#include <QString>
#include <cstdint>

// Writes a breeding file shaped like one a fancier keeps for years: aviaries and boxes,
// founders, then every season its couples and matings, layings with their outcomes, the
// products linked to their parents, treatments and show results. The same settings always
// give the same file.
namespace BreedingGenerator {

struct Settings
{
    int seasons = 20;
    // A breeding `scale` times larger: the same flock kept for scale × seasons, ending on the same
    // last year, so that one season, the living birds and one couple hold what they hold at 1.
    int scale = 1;
    int aviaries = 12;
    std::uint64_t seed = 1;
    int lastYear = 2024; // the season in progress: its late layings are not yet validated

    int generatedSeasons() const { return seasons * scale; }
};

struct Counts
{
    int records = 0;
    int couples = 0;
    int matings = 0;
    int layings = 0;
    int products = 0;
    int treatments = 0;
    int collectiveTreatments = 0;
    int showResults = 0;
};

// Makes `path` from the program's template (written into templatePath when missing) and fills
// it. Raises NidarelError when the file exists already or cannot be written.
Counts generate(const Settings &settings, const QString &templatePath, const QString &path);

} // namespace BreedingGenerator
