/*
 * Presents a list of CoupleStore::Mating as a flat, read-only Qt table, with one row per mating
 * and seven columns in the order of the Column enum. setMatings replaces the whole list inside a
 * model reset. data renders each field as display text, and headerData takes its titles from
 * kHeaders.
 */
#include "core/reproduction/MatingTableModel.h"

namespace {
// Sized by ColumnCount, so the entries must stay in the same order as the Column enum.
const char *const kHeaders[MatingTableModel::ColumnCount] = {
    "refLiaisonCouple", "refCouple", "jourAccouplement", "moisAccouplement", "Annee", "nomVoliere", "numeroCase"};
}

void MatingTableModel::setMatings(const QList<CoupleStore::Mating> &matings)
{
    // The reset brackets make attached views drop every cached row before the list is swapped.
    beginResetModel();
    m_matings = matings;
    endResetModel();
}

qint64 MatingTableModel::refLiaisonCouple(int row) const
{
    // Gives 0 for a negative row or a row past the end, so callers can pass a row taken from an
    // empty selection.
    return row >= 0 && row < m_matings.size() ? m_matings[row].refLiaisonCouple : 0;
}

int MatingTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child level, and this flat table has none.
    return parent.isValid() ? 0 : int(m_matings.size());
}

int MatingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MatingTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_matings.size() || role != Qt::DisplayRole)
        return {};
    const CoupleStore::Mating &m = m_matings[index.row()];
    switch (index.column()) {
    case RefLiaisonCouple:
        return QString::number(m.refLiaisonCouple);
    case RefCouple:
        return QString::number(m.refCouple);
    case Jour:
        return QString::number(m.jourAccouplement);
    case Mois:
        return QString::number(m.moisAccouplement);
    case Annee:
        return m.annee;
    case NomVoliere:
        return m.nomVoliere;
    case NumeroCase:
        return QString::number(m.numeroCase);
    default:
        return {};
    }
}

QVariant MatingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
