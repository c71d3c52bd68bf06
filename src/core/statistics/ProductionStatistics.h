#pragma once

#include "core/records/Record.h"
#include "core/statistics/FoundRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// What a couple produced: its two birds and the records declared its products (EnfantsParents),
// or every product of its male, or of its female, with any mate.
class ProductionStatistics
{
public:
    enum class Scope { Couple, Male, Female };

    struct Couple
    {
        qint64 refCouple = 0;
        Record male;
        Record female;
    };

    explicit ProductionStatistics(QSqlDatabase db) : m_db(std::move(db)) {}

    // The first couple of these two ring numbers whose two birds both exist; nullopt when none.
    std::optional<Couple> couple(const QString &maleRing, const QString &femaleRing) const;
    // The products, with their values, in storage order.
    QList<FoundRecord> products(Scope scope, qint64 refMale, qint64 refFemelle) const;

private:
    QSqlDatabase m_db;
};
