#pragma once

#include <QSqlDatabase>
#include <optional>

// The breeding's hatching parameters (the first Params row).
struct HatchingParams
{
    int delay = 0;               // days after the laying date
    bool remindHatching = false; // announce due hatchings when the breeding opens
    bool remindTreatment = false;
    bool delayEmpty = false;     // a row whose delay was never given
    bool remindHatchingEmpty = false; // a row whose reminder switch was never given

    // nullopt when Params holds no row.
    static std::optional<HatchingParams> load(const QSqlDatabase &db);
    // Writes the delay and the hatching reminder into the first row, creating it when missing.
    static void save(const QSqlDatabase &db, int delay, bool remindHatching);
};
