#pragma once

#include "core/common/Checked.h"
#include "core/records/Record.h"

#include <QList>
#include <QString>

// Whether a record may be saved under a ring number, with the exact French reason when not.
// The birth date has its own rule (BirthDateRule).
namespace RecordRules {

// The two record screens word some refusals differently; each keeps its own words.
enum class Screen {
    NewRecord, // frmNouvelleFiche
    RecordEdit // frmModifFiche
};

// The ring number a record may be saved under (blanks around dropped): typed, and held by no
// other record. holders: the records holding that number now; self: the record saved, 0 for a
// new one; kept: the number it has now. A record saved again under the number it already has
// passes even where an older record shares it (the breeding was not kept clean before).
// ringLabel: the breeder's word for a ring number.
Checked<QString> ringNumber(const QString &typed, const QList<Record> &holders, qint64 self, const QString &kept,
                            const QString &ringLabel, Screen screen);

// The record the new-record screen declares again ("Cette Fiche existe déja et je veux la
// déclarer Produit de ce couple"): the first holder of the typed number.
Checked<Record> existingRecord(const QString &typed, const QList<Record> &holders, const QString &ringLabel);

} // namespace RecordRules
