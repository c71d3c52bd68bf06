#pragma once

#include <QString>

// How ring numbers are compared and kept. The breeding file compares them ignoring the case of
// ASCII letters (COLLATE NOCASE); every comparison made outside SQL follows the same rule, and
// blanks typed around a number are never part of it.
class RingNumber
{
public:
    // The number as it is stored: without leading or trailing blanks.
    static QString normalized(const QString &typed);
    // True when the store would take both for the same ring number.
    static bool same(const QString &a, const QString &b);
};
