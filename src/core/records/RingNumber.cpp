#include "core/records/RingNumber.h"

QString RingNumber::normalized(const QString &typed)
{
    return typed.trimmed();
}

bool RingNumber::same(const QString &a, const QString &b)
{
    const QString left = normalized(a);
    const QString right = normalized(b);
    if (left.size() != right.size())
        return false;
    // SQLite's NOCASE folds A-Z only; folding more would find rings the store does not.
    for (qsizetype i = 0; i < left.size(); ++i) {
        char16_t l = left[i].unicode();
        char16_t r = right[i].unicode();
        if (l >= u'A' && l <= u'Z')
            l += u'a' - u'A';
        if (r >= u'A' && r <= u'Z')
            r += u'a' - u'A';
        if (l != r)
            return false;
    }
    return true;
}
