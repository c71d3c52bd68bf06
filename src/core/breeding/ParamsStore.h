#pragma once

#include "core/breeding/HatchingParams.h"

#include <QSqlDatabase>
#include <optional>

class BreedingEvents;

// The breeding's parameters (Params). Saving the hatching delay is announced as
// layingsChanged: every expected hatching date moves with it.
class ParamsStore
{
public:
    explicit ParamsStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // nullopt when Params holds no row.
    std::optional<HatchingParams> load() const;
    // The delay in force, read afresh: 0 when none was ever given (no row, or an empty delay).
    int hatchingDelay() const;
    // Writes the delay and the hatching reminder (and, when given, the treatment reminder)
    // into the first row, creating it when missing.
    void save(int delay, bool remindHatching, std::optional<bool> remindTreatment = std::nullopt);

private:
    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
