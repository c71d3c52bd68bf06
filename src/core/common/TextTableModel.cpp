/*
 * Holds a fixed list of headers and a list of value rows, and exposes them to Qt views as a flat
 * read-only table. setRows replaces every row at once inside a model reset. value is the
 * bounds-checked accessor that data uses for each role.
 */
#include "core/common/TextTableModel.h"

TextTableModel::TextTableModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{}

void TextTableModel::setRows(const QList<QVariantList> &rows)
{
    // The reset makes attached views drop their state and read every row and column count again.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariant TextTableModel::value(int row, int column) const
{
    // Rows may differ in length. A cell past a row's end, or any out-of-range index, reads as an
    // invalid QVariant and shows as an empty cell.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

int TextTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextTableModel::columnCount(const QModelIndex &parent) const
{
    // The column count comes from the headers, so values past the last header are never shown.
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    // The value itself for whoever needs more than its text (a CSV export writes decimals its own way).
    if (role == Qt::EditRole)
        return value(index.row(), index.column());
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    return value(index.row(), index.column()).toString();
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers[section];
}
