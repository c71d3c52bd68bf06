/*
 * Reads and writes the single settings row of the Params table. load maps the row with the lowest
 * refParams into HatchingParams, and hatchingDelay reduces that to a number. save updates that
 * same row, or inserts one when the table is empty, and then emits layingsChanged through the
 * optional events object. Extra rows are never read or written, because load and save both pick
 * the lowest key.
 */
#include "core/breeding/ParamsStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"

std::optional<HatchingParams> ParamsStore::load() const
{
    // LIMIT 1 on the lowest key means both this read and save's update pick the same row, however
    // many rows the table holds.
    const QList<HatchingParams> rows = Sql::rows<HatchingParams>(
        Sql::run(m_db, QStringLiteral("SELECT DelaiEclosion, prevenirEclosion, prevenirTraitement "
                                      "FROM Params ORDER BY refParams LIMIT 1")),
        [](const Sql::Row &row) {
            HatchingParams params;
            // delayEmpty is taken from the raw value, because delay on its own cannot tell a NULL
            // column from a stored number.
            params.delayEmpty = row.value(0).isNull();
            params.delay = row.number(0);
            params.remindHatching = row.value(1).toBool();
            params.remindHatchingEmpty = row.value(1).isNull();
            // Treatment reminders are on unless a breeder turned them off.
            params.remindTreatment = row.value(2).isNull() || row.value(2).toBool();
            return params;
        });
    return rows.isEmpty() ? std::nullopt : std::optional<HatchingParams>(rows.first());
}

int ParamsStore::hatchingDelay() const
{
    const std::optional<HatchingParams> params = load();
    // With no row the delay is 0; otherwise it is whatever load put in delay.
    return params ? params->delay : 0;
}

void ParamsStore::save(int delay, bool remindHatching, std::optional<bool> remindTreatment)
{
    // first stays invalid only when Params has no row, which selects the insert; otherwise its key
    // targets the update.
    const QVariant first = Sql::scalar(m_db, QStringLiteral("SELECT refParams FROM Params ORDER BY refParams LIMIT 1"));
    // An insert writes all three columns, with the treatment reminder defaulting to on. An update
    // leaves prevenirTraitement as stored when remindTreatment is nullopt. For example, save(21,
    // true) on an existing row changes only the delay and the hatching reminder.
    if (!first.isValid())
        Sql::run(m_db,
                 QStringLiteral("INSERT INTO Params (DelaiEclosion, prevenirEclosion, prevenirTraitement) "
                                "VALUES (?, ?, ?)"),
                 {delay, remindHatching ? 1 : 0, remindTreatment.value_or(true) ? 1 : 0});
    else if (remindTreatment)
        Sql::run(m_db,
                 QStringLiteral("UPDATE Params SET DelaiEclosion = ?, prevenirEclosion = ?, prevenirTraitement = ? "
                                "WHERE refParams = ?"),
                 {delay, remindHatching ? 1 : 0, *remindTreatment ? 1 : 0, first});
    else
        Sql::run(m_db, QStringLiteral("UPDATE Params SET DelaiEclosion = ?, prevenirEclosion = ? WHERE refParams = ?"),
                 {delay, remindHatching ? 1 : 0, first});
    // Nothing is announced when the store was built without an events object.
    if (m_events)
        emit m_events->layingsChanged();
}
