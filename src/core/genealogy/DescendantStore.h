#pragma once

#include "core/common/TextTableModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <optional>

// The descendants of a record one generation down: the matings it took part in, as male or as
// female, and the products of each mating.
class DescendantStore
{
public:
    // Columns of a mating row, in grid order (the first two are keys the grid hides).
    enum MatingColumn { RefCouple, RefLiaisonCouple, MaleRing, FemaleRing, Day, Month, Year, Aviary, Box };
    // Columns of a product row.
    enum ProductColumn { RefDetailAccouplement, Ring, Sex, Variety, BirthYear, Strain };

    // A partner's identity as its panel shows it; empty values stay empty.
    struct Partner
    {
        QString ring, variety, day, month, year, strain;
    };

    explicit DescendantStore(QSqlDatabase db) : m_db(std::move(db)) {}

    static QStringList matingHeaders();
    static QStringList productHeaders();

    // Matings where the male's or the female's ring number is this one, in key order. A
    // mating whose aviary no longer exists is not listed.
    QList<QVariantList> matings(const QString &ring) const;
    QList<QVariantList> products(qint64 refLiaisonCouple) const;
    // The products of every mating of the record, in the order of matings() then of each
    // mating's products, as (mating key, product row) pairs: one query.
    QList<std::pair<qint64, QVariantList>> productsOfMatings(const QString &ring) const;
    // The first record of this ring number (in key order); nullopt when there is none.
    std::optional<Partner> partner(const QString &ring) const;

private:
    QSqlDatabase m_db;
};
