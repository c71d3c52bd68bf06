#include "breeding/OpeningReminders.h"

#include "care/CareStore.h"
#include "common/Sql.h"

namespace OpeningReminders {

int RechercheNow(const QSqlDatabase &db, const QDate &today, const Switches &switches)
{
    const bool treatments = switches.remindTreatment && CareStore(db).anyReminderDue(today);
    bool hatchings = false;
    if (switches.remindHatching) {
        // datePonte + delay = today, asked as datePonte = today - delay so the index serves it.
        hatchings = Sql::scalar(db,
                                QStringLiteral("SELECT 1 FROM Pontes p JOIN DetailAccouplements d "
                                               "ON d.refLiaisonCouple = p.refDetailAccouplement "
                                               "WHERE p.ConfirmationEclosion = 0 AND p.datePonte = ? "
                                               "LIMIT 1"),
                                {today.addDays(-switches.hatchingDelay).toString(Qt::ISODate)})
                        .isValid();
    }
    return (treatments ? Treatments : 0) | (hatchings ? Hatchings : 0);
}

} // namespace OpeningReminders
