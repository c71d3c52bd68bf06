/*
 * Reads and writes the hatching settings kept in the lowest-keyed Params row, running its queries
 * through the Sql helpers on the given connection.
 */
#include "HatchingParams.h"

#include "Sql.h"

std::optional<HatchingParams> HatchingParams::load(const QSqlDatabase &db)
{
    QSqlQuery query = Sql::run(db, QStringLiteral("SELECT DelaiEclosion, prevenirEclosion, prevenirTraitement "
                                                  "FROM Params ORDER BY refParams LIMIT 1"));
    // An empty Params table gives no parameters at all rather than defaults.
    if (!query.next())
        return std::nullopt;
    HatchingParams params;
    // A null delay also reads as 0, so delayEmpty is what tells an unset delay from a zero one.
    params.delayEmpty = query.value(0).isNull();
    params.delay = query.value(0).toInt();
    params.remindHatching = query.value(1).toBool();
    params.remindHatchingEmpty = query.value(1).isNull();
    params.remindTreatment = query.value(2).toBool();
    return params;
}

void HatchingParams::save(const QSqlDatabase &db, int delay, bool remindHatching)
{
    const QVariant first = Sql::scalar(db, QStringLiteral("SELECT refParams FROM Params ORDER BY refParams LIMIT 1"));
    // Only the lowest-keyed row is updated, and prevenirTraitement is left as it was; a row is
    // inserted only when no key comes back.
    if (first.isValid())
        Sql::run(db, QStringLiteral("UPDATE Params SET DelaiEclosion = ?, prevenirEclosion = ? WHERE refParams = ?"),
                 {delay, remindHatching ? 1 : 0, first});
    else
        Sql::run(db, QStringLiteral("INSERT INTO Params (DelaiEclosion, prevenirEclosion) VALUES (?, ?)"),
                 {delay, remindHatching ? 1 : 0});
}
