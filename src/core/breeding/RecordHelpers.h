#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Clock;

// Look-ups and small text helpers that many screens share.
namespace RecordHelpers {

// The 31 years of the year lists: next year down to 29 years back.
QStringList yearList(const Clock &clock);

// "A B": part 1 gives "A", part 2 "B"; no blank gives "", another part gives "".
QString partieTexte(const QString &text, int part);
// "Eclosion 12" gives "12" (its last two characters); any other text gives "0".
QString numeroEclosion(const QString &text);

} // namespace RecordHelpers
