/*
 * Answers lookups on an in-memory list of entries, each tying a characteristic number and a value
 * name to points. Both point lookups scan the whole list and differ only in which of several
 * matching entries wins.
 */
#include "core/records/CharacteristicCatalog.h"

QStringList CharacteristicCatalog::names(int n) const
{
    QStringList result;
    for (const Entry &e : m_entries)
        if (e.indexLabel == n)
            result << e.name;
    return result;
}

std::optional<double> CharacteristicCatalog::pointsShown(int n, const QString &name) const
{
    std::optional<double> points;
    for (const Entry &e : m_entries)
        if (e.indexLabel == n && e.name == name)
            points = e.points;
    return points;
}

std::optional<double> CharacteristicCatalog::pointsChosen(int n, const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.indexLabel == n && e.name == name)
            return e.points;
    return std::nullopt;
}
