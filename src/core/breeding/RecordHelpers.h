#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Clock;

// Look-ups and small text helpers that many screens share.
namespace RecordHelpers {

// Keys of the couples of this male and this female, in that order.
QList<qint64> couplesOf(const QSqlDatabase &db, qint64 male, qint64 female);
// Keys of the couples the record belongs to, as male or as female.
QList<qint64> couplesOfRecord(const QSqlDatabase &db, qint64 refFiche);
// Deletes these Couples rows only: their matings, layings and product links stay.
void deleteCouples(const QSqlDatabase &db, const QList<qint64> &refCouples);

// The 31 years of the year lists: next year down to 29 years back.
QStringList yearList(const Clock &clock);

// "A B": part 1 gives "A", part 2 "B"; no blank gives "", another part gives "".
QString partieTexte(const QString &text, int part);
// "Eclosion 12" gives "12" (its last two characters); any other text gives "0".
QString numeroEclosion(const QString &text);

} // namespace RecordHelpers
