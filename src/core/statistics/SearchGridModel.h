#pragma once

#include "core/statistics/FoundRecord.h"

#include <QAbstractTableModel>
#include <QStringList>

// The records of a search as a grid: ring number, sex, variety, then the 13 characteristic
// values. An empty search shows one empty row under the headers.
class SearchGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int Columns = 16;

    using QAbstractTableModel::QAbstractTableModel;

    // The 13 characteristic names, for the headers of columns 3 to 15 (trailing blanks dropped).
    void setCharacteristicNames(const QStringList &names);
    void setRecords(QList<FoundRecord> records);
    const QList<FoundRecord> &records() const { return m_records; }
    // What a cell shows; empty beyond the records.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_names;
    QList<FoundRecord> m_records;
};
