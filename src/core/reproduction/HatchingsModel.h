#pragma once

#include "core/reproduction/LayingStore.h"

#include <QAbstractTableModel>
#include <QStringList>

// The hatchings grid: one row per laying, its aviary, its box and its expected hatching date
// written in full.
class HatchingsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Aviary, Box, Expected, ColumnCount };

    explicit HatchingsModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setHeaders(const QStringList &headers);
    void setLayings(const QList<LayingStore::Laying> &layings);
    const QList<LayingStore::Laying> &layings() const { return m_layings; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<LayingStore::Laying> m_layings;
};
