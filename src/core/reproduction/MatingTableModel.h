#pragma once

#include "core/reproduction/CoupleStore.h"

#include <QAbstractTableModel>

// The matings grid: one row per mating, one column per field, headed by the field names.
// The first two columns (refLiaisonCouple, refCouple) are keys the views hide.
class MatingTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { RefLiaisonCouple, RefCouple, Jour, Mois, Annee, NomVoliere, NumeroCase, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setMatings(const QList<CoupleStore::Mating> &matings);
    const QList<CoupleStore::Mating> &matings() const { return m_matings; }
    // The mating key of a row; 0 outside the rows.
    qint64 refLiaisonCouple(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CoupleStore::Mating> m_matings;
};
