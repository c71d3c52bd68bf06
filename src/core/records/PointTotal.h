#pragma once

#include <QList>

class CharacteristicCatalog;
struct CharacteristicValues;

// Cumulative points of a record. Each characteristic's points are added to a whole-number
// running total that is rounded half to even after every addition, so 2.5 then 2.5 gives
// 2 then 4 (not 5).
namespace PointTotal {
qint64 add(qint64 total, double points);
qint64 of(const QList<double> &points);
// The total of a record from its stored values (Car1..Car13): each value's points as the
// record screen shows them (CharacteristicCatalog::pointsShown), in order 1 to 13; a value
// without entry in the catalogue counts 0.
qint64 ofValues(const CharacteristicValues &values, const CharacteristicCatalog &catalog);
} // namespace PointTotal
