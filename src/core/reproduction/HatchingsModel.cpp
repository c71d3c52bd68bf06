/*
 * Table model over a list of layings: setLayings resets the whole model, setHeaders only signals a
 * header change, and data writes each laying's aviary, box and expected date, display role only.
 */
#include "core/reproduction/HatchingsModel.h"

#include "core/reproduction/HatchingDate.h"

void HatchingsModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    // Every column is signalled, whatever the number of headers given.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void HatchingsModel::setLayings(const QList<LayingStore::Laying> &layings)
{
    beginResetModel();
    m_layings = layings;
    endResetModel();
}

int HatchingsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_layings.size());
}

int HatchingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HatchingsModel::data(const QModelIndex &index, int role) const
{
    // The row bound guards against an index kept from before a reset.
    if (!index.isValid() || index.row() >= m_layings.size() || role != Qt::DisplayRole)
        return {};
    const LayingStore::Laying &l = m_layings.at(index.row());
    switch (index.column()) {
    case Aviary:
        return l.aviary;
    case Box:
        return QString::number(l.box);
    case Expected:
        // An invalid expected date shows as an empty cell.
        return HatchingDate::longText(l.expected);
    default:
        return {};
    }
}

QVariant HatchingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections with no header given fall back to the base class's default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
