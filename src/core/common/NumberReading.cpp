/*
 * Reads the numeric prefix of a box: blanks, an optional sign, ASCII digits and an optional '.'
 * fraction. Only that span is converted, and anything unreadable gives 0.
 */
#include "core/common/NumberReading.h"

#include <cmath>

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        int j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            digits = true;
        }
        i = j;
    }
    // A sign alone or a lone '.' has no digit and reads 0, while ".5" reads 0.5.
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // Too many digits can overflow to infinity, which also reads 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 leadingInteger(const QString &text)
{
    // For example, "2.5" gives 2 and "3.5" gives 4.
    const double value = std::nearbyint(leadingNumber(text)); // default rounding: half to even
    // A value outside ±9e15 is given up as 0 rather than cast, which keeps the cast within qint64.
    if (value > 9.0e15 || value < -9.0e15)
        return 0;
    return static_cast<qint64>(value);
}
