/*
 * Shows found records in a table model of 16 fixed columns. setRecords resets the model to a new
 * list, setCharacteristicNames fills the headers of the value columns, and data and headerData
 * read from those two lists.
 */
#include "core/statistics/SearchGridModel.h"

#include "core/common/Text.h"

void SearchGridModel::setCharacteristicNames(const QStringList &names)
{
    // The preference file pads each name with blanks: a header is as wide as the name itself.
    m_names.clear();
    for (const QString &name : names)
        m_names << Text::trimmedRight(name);
    // Emits over every column from 0 to 15, though only columns 3 onward depend on the names.
    emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
}

void SearchGridModel::setRecords(QList<FoundRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

int SearchGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With no records one row is still reported; data returns nothing for it, so it shows empty.
    return m_records.isEmpty() ? 1 : int(m_records.size());
}

int SearchGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QString SearchGridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_records.size())
        return {};
    const FoundRecord &found = m_records[row];
    switch (column) {
    case 0:
        return found.record.numeroBague;
    case 1:
        return found.record.sexe;
    case 2:
        return found.record.variete;
    default:
        // Columns 3 to 15 map to values 0 to 12; column 5, for example, shows Car3.
        return column < Columns ? found.values.values[column - 3] : QString();
    }
}

QVariant SearchGridModel::data(const QModelIndex &index, int role) const
{
    // The row check covers the placeholder row of an empty search.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_records.size())
        return {};
    return text(index.row(), index.column());
}

QVariant SearchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Numéro de Bague");
    case 1:
        return QStringLiteral("Sexe");
    case 2:
        return QStringLiteral("Variété");
    default:
        // Fewer than 13 names leave the later headers blank.
        return section - 3 < m_names.size() ? m_names[section - 3] : QString();
    }
}
