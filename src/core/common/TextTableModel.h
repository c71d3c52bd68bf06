#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantList>

// Rows of values under column headers, read-only, for the grids that show a query's columns
// with their field names as headers. Values are shown as text; an empty value as nothing.
// Qt::EditRole gives the value as it was set.
class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TextTableModel(const QStringList &headers, QObject *parent = nullptr);

    void setRows(const QList<QVariantList> &rows);
    void clear() { setRows({}); }
    const QList<QVariantList> &rows() const { return m_rows; }
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<QVariantList> m_rows;
};
