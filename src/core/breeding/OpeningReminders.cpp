/*
 * Finds the reminders due when a breeding opens and returns them as a bit set of Result flags.
 */
#include "core/breeding/OpeningReminders.h"

#include "core/care/CareStore.h"
#include "core/reproduction/LayingStore.h"

namespace OpeningReminders {

int RechercheNow(const QSqlDatabase &db, const QDate &today, const Switches &switches)
{
    // Because && short-circuits, a store is only queried when its switch is on; both due gives 1 |
    // 2 = 3, Both.
    const bool treatments = switches.remindTreatment && CareStore(db).anyReminderDue(today);
    const bool hatchings = switches.remindHatching && LayingStore(db).hatchingDueOn(today, switches.hatchingDelay);
    return (treatments ? Treatments : 0) | (hatchings ? Hatchings : 0);
}

} // namespace OpeningReminders
