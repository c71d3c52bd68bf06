#pragma once

#include "core/common/Checked.h"

#include <QChar>
#include <QString>
#include <optional>

// A recall periodicity code: one unit letter ("J" days, "M" months) followed by the number of
// units ("J15", "M1"). A code without a unit letter (such as "0") or with a number of 0 has
// no recall.
struct Periodicity
{
    QChar unit;     // 'J', 'M', or anything else for no recall
    int number = 0; // units between two administrations

    static constexpr int MaxDays = 3650;
    static constexpr int MaxMonths = 120;
    // Characters a periodicity box takes.
    static constexpr int BoxLength = 3;

    // Reads a stored code; a number part that is not a whole number reads 0.
    static Periodicity parse(const QString &code);
    // The stored code: unit and number, or "0" when there is no recall.
    QString code() const;
    bool hasRecall() const { return number > 0 && (unit == u'J' || unit == u'M'); }

    // Reads the number typed in a periodicity box for a unit: empty means 0 (no recall);
    // otherwise digits only, at most MaxDays days or MaxMonths months.
    static Checked<int> readTyped(const QString &text, QChar unit);
    // A code about to be stored, under the same rule: "0", or a unit letter followed by a
    // number the box would take.
    static Checked<Periodicity> checkCode(const QString &code);
};
