#pragma once

#include "core/preferences/NameList.h"
#include "core/records/CharacteristicCatalog.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

// One entry of a name list: its key, its name and, for prizes and aviaries, its number.
struct NameListEntry
{
    qint64 key = 0;
    QString name;
    double extra = 0;
};

class BreedingEvents;

// Reads and edits the name lists, the characteristic values with their points among them.
// Renaming or deleting an entry never touches the records that use the name. Every write is
// announced as listsChanged.
class NameListStore
{
public:
    explicit NameListStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // The names in storage order (the order they were added).
    QStringList names(const NameList &list) const;
    // The entries in storage order; a characteristic list holds only that characteristic's values.
    QList<NameListEntry> entries(const NameList &list) const;
    std::optional<NameListEntry> entry(const NameList &list, qint64 key) const;

    // Adds an entry; a characteristic list stamps it with its characteristic number.
    // extra is written only when given and the list has a number field (else the column default).
    qint64 add(const NameList &list, const QString &name, std::optional<double> extra = std::nullopt);
    // Renames an entry and, when given, sets its number.
    void update(const NameList &list, qint64 key, const QString &name, std::optional<double> extra = std::nullopt);
    void remove(const NameList &list, qint64 key);

    // Every characteristic value with its points.
    CharacteristicCatalog catalog() const;
    // Writes a value's points (refCaracteristique).
    void setPoints(qint64 ref, double points);

    // Reads the number typed for a list's extra field. Empty means 1. Aviaries take a whole
    // number of boxes from 1 to MaxBoxes, prizes a number of points from 0 to MaxPoints
    // ("." or "," as decimal separator). Otherwise nullopt and error holds the French reason.
    static constexpr int MaxBoxes = 999;
    static constexpr int MaxPoints = 100000;
    struct ExtraReading
    {
        std::optional<double> value;
        QString error;
    };
    static ExtraReading readExtra(const NameList &list, const QString &text);
    // The number as the extra field shows it: "12", "2.5".
    static QString extraText(double value);

private:
    QVariant extraValue(const NameList &list, double extra) const;
    void announce() const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
