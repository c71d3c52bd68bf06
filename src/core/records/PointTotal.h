#pragma once

#include <QList>

// Cumulative points of a record. Each characteristic's points are added to a whole-number
// running total that is rounded half to even after every addition, so 2.5 then 2.5 gives
// 2 then 4 (not 5).
namespace PointTotal {
qint64 add(qint64 total, double points);
qint64 of(const QList<double> &points);
} // namespace PointTotal
