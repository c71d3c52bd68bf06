/*
 * Sums characteristic points into a rounded whole-number total. add is the single step used by
 * both of and ofValues. Non-finite points and sums beyond ±9e15 are skipped and leave the total
 * unchanged, e.g. adding 1e16 to 5 returns 5.
 */
#include "core/records/PointTotal.h"

#include "core/records/CharacteristicCatalog.h"
#include "core/records/Record.h"

#include <cmath>

namespace PointTotal {

qint64 add(qint64 total, double points)
{
    if (!std::isfinite(points))
        return total;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double sum = std::nearbyint(static_cast<double>(total) + points);
    // The bound stays below 2^53, where a double still holds every integer exactly.
    if (sum > 9.0e15 || sum < -9.0e15)
        return total;
    return static_cast<qint64>(sum);
}

qint64 of(const QList<double> &points)
{
    qint64 total = 0;
    for (double p : points)
        total = add(total, p);
    return total;
}

qint64 ofValues(const CharacteristicValues &values, const CharacteristicCatalog &catalog)
{
    qint64 total = 0;
    for (int i = 1; i <= 13; ++i) {
        const QString &value = values.values[static_cast<size_t>(i - 1)];
        if (value.isEmpty())
            continue;
        total = add(total, catalog.pointsShown(i, value).value_or(0));
    }
    return total;
}

} // namespace PointTotal
