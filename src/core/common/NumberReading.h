#pragma once

#include <QString>

// The number a box holds: its leading numeric part ("." as decimal separator,
// leading blanks and a sign allowed), 0 when there is none. "18 jours" reads 18.
double leadingNumber(const QString &text);

// leadingNumber rounded half to even to a whole number, as integer fields are stored.
qint64 leadingInteger(const QString &text);
