#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The value lists of the 13 characteristics with their points (Caracteristiques),
// read once by a screen (NameListStore::catalog) and looked up in memory.
class CharacteristicCatalog
{
public:
    struct Entry
    {
        qint64 ref = 0;
        int indexLabel = 0;
        QString name;
        double points = 0;
    };

    CharacteristicCatalog() = default;
    explicit CharacteristicCatalog(QList<Entry> entries) : m_entries(std::move(entries)) {}

    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    // The value names of characteristic n (1..13), in table order.
    QStringList names(int n) const;
    // Points of a value; nullopt when characteristic n has no such value.
    // Showing a record takes the last matching row, choosing a value the first.
    std::optional<double> pointsShown(int n, const QString &name) const;
    std::optional<double> pointsChosen(int n, const QString &name) const;

private:
    QList<Entry> m_entries;
};
