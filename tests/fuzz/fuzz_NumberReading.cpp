// libFuzzer target for reading the number a box holds: never crashes, never gives NaN or an
// infinity, ignores what follows the number, and rounds to the nearest whole number.
#include "FuzzCheck.h"
#include "core/common/NumberReading.h"

#include <QString>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = leadingNumber(text);
    check(std::isfinite(value));
    // A letter after the text changes nothing: only the leading numeric part counts.
    check(leadingNumber(text + QStringLiteral("x")) == value);
    const qint64 whole = leadingInteger(text);
    if (std::fabs(value) < 1e15)
        check(std::fabs(double(whole) - value) <= 0.5);
    return 0;
}
