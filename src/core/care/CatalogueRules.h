#pragma once

#include "core/care/CareStore.h"
#include "core/common/Checked.h"

#include <QChar>
#include <QString>

// Whether a care may be saved in the catalogue, with the exact French reason when not.
namespace CatalogueRules {

// A care as typed on the catalogue editor.
struct Form
{
    QString name;
    QString periodicity; // the periodicity box
    QChar unit;          // 'J' (days) or 'M' (months)
    QString withdrawal;  // the withdrawal period box
    bool remind = true;
    QString administration;
};

// The box at fault, where the focus goes back.
enum class Box { None, Name, Periodicity, Withdrawal };

// The checks of "ENREGISTRER ", in order: a name, a periodicity the box takes, a withdrawal
// period the box takes. The entry to save (refSoin still 0).
Checked<CareEntry> read(const Form &form);

// The same rule on an entry as the store gets it: a name, a periodicity code a box gives, a
// withdrawal period within its bounds, and a name no other entry holds (nameTaken).
Verdict check(const CareEntry &entry, bool nameTaken);

} // namespace CatalogueRules
