#pragma once

#include <QDate>
#include <QSqlDatabase>

// What a breeding has to say when it opens: treatments to give today, hatchings expected today.
namespace OpeningReminders {

enum Result { Nothing = 0, Treatments = 1, Hatchings = 2, Both = 3 };

struct Switches
{
    int hatchingDelay = 0;
    bool remindHatching = false;
    bool remindTreatment = false;
};

// Treatments: a running treatment that asks to be reminded has an administration today
// (searched only when the treatment switch is on). Hatchings: an unconfirmed laying of a
// mating that exists was laid the hatching delay before today (only when the hatching switch
// is on).
int RechercheNow(const QSqlDatabase &db, const QDate &today, const Switches &switches);

} // namespace OpeningReminders
