#pragma once

#include "core/common/Checked.h"

#include <QString>
#include <array>
#include <optional>

// The criteria of a hit parade search. Written as the search text kept in Requetes.sourceRequete
// (the exact form the hit parade has always saved) and read back from it by a strict grammar:
// a stored text is never run as SQL, only the criteria it names are (RecordSearch).
struct SearchCriteria
{
    enum class Flag { Any, Yes, No };

    // Birth day, month and year as typed: digits only once valid (see checkNumbers).
    QString day;
    QString month;
    QString year;
    QString variete;
    QString souche;
    QString sexe; // "Male", "Femelle", "?" or empty for any
    Flag vivant = Flag::Any;
    Flag vente = Flag::Any;
    Flag consomation = Flag::Any;
    std::array<QString, 13> values; // Car1..Car13, empty for any

    bool operator==(const SearchCriteria &) const = default;

    // The search text in its run form: the select and from parts, then one fragment per
    // criterion, the first one beginning with WHERE. Quotes in values are doubled.
    QString text() const;
    // The criteria of a search text; nullopt when the text is not exactly one the hit parade
    // writes (edited, truncated, extra statements, fragments out of order, ...).
    static std::optional<SearchCriteria> parse(const QString &text);

    // Whether the day, month and year are whole numbers (or empty); otherwise the French reason.
    Verdict checkNumbers() const;
    // French message for a saved search whose text was refused.
    static QString refusedMessage(const QString &searchName);
};
