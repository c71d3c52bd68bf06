/*
 * Feeds a table view with running treatments. setTreatments filters the rows and works out every
 * row's texts and dates through TreatmentRecall once, and data then only reads those stored cells.
 * The row count stays the number of treatments given even when the today-only filter keeps fewer,
 * so rows past m_shown are blank, and treatmentAt is the bounds check that tells them apart.
 * Individual and collective grids share this model and differ only in column count, headers and
 * the column mapping done in data.
 */
#include "core/care/TreatmentFollowUpModel.h"

#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"

TreatmentFollowUpModel::TreatmentFollowUpModel(Kind kind, QObject *parent) : QAbstractTableModel(parent), m_kind(kind)
{}

void TreatmentFollowUpModel::setTreatments(const QList<Treatment> &treatments, bool todayOnly, const QDate &today)
{
    beginResetModel();
    // Counted before filtering: with 5 treatments of which 2 are due today, the grid has 5 rows,
    // rows 2 to 4 blank.
    m_rows = int(treatments.size());
    m_shown.clear();
    m_cells.clear();
    for (const Treatment &t : treatments) {
        // The stored code is split once; an unreadable code gives number 0, so the recall
        // functions treat the treatment as having no recall.
        const Periodicity p = Periodicity::parse(t.periodicite);
        if (todayOnly && !TreatmentRecall::EstAAdministrerAujourdhui(t.dateAdministration, p.number, p.unit, today))
            continue;
        m_shown << t;
        // m_cells is filled in step with m_shown, so both share the same row index.
        m_cells << Cells{periodicityText(t.periodicite),
                         TreatmentRecall::nextAdministrationText(t.dateAdministration, p.number, p.unit, today),
                         TreatmentRecall::lastAdministrationText(t.dateAdministration, p.number, p.unit, today),
                         TreatmentRecall::CalculeProchaineAdministration(t.dateAdministration, p.number, p.unit, today),
                         TreatmentRecall::lastAdministration(t.dateAdministration, p.number, p.unit, today)};
    }
    endResetModel();
}

const Treatment *TreatmentFollowUpModel::treatmentAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? &m_shown.at(row) : nullptr;
}

int TreatmentFollowUpModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TreatmentFollowUpModel::columnCount(const QModelIndex &parent) const
{
    // The collective grid adds the hidden key column in front, hence 6 columns against 5.
    return parent.isValid() ? 0 : (m_kind == Kind::Individual ? 5 : 6);
}

QString TreatmentFollowUpModel::periodicityText(const QString &code)
{
    // For "J15" this gives "15"; a "0" code matches neither letter and shows an empty text.
    const QString number = code.mid(1);
    if (code.startsWith(u'J'))
        return QStringLiteral("Tout les ") + number + QStringLiteral(" Jours ");
    if (code.startsWith(u'M'))
        return QStringLiteral("Tout les ") + number + QStringLiteral(" Mois ");
    return {};
}

QVariant TreatmentFollowUpModel::data(const QModelIndex &index, int role) const
{
    // Any other role gets an invalid variant; blank rows below answer an empty string so the cells
    // show nothing.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
        return {};
    const Treatment *t = treatmentAt(index.row());
    if (!t)
        return QString();
    const Cells &cells = m_cells.at(index.row());
    // Columns 4 and 5 show the administrations as text; they hold them as dates, for a copy
    // into a spreadsheet.
    if (role == Qt::EditRole && (index.column() == 4 || index.column() == 5)) {
        // When the date is nullopt (no recall, or not yet started) the edit role falls through to
        // the same text the display shows.
        if (const std::optional<QDate> &date = index.column() == 4 ? cells.nextDate : cells.lastDate)
            return *date;
    }
    // Both grids share columns 2 to 4; the collective one has the hidden key first and the
    // aviary in place of ring number and variety.
    int column = index.column();
    if (m_kind == Kind::Collective) {
        // The key is shown as text in the hidden column so it can be read back from the grid.
        if (column == 0)
            return QString::number(t->key);
        // In the collective grid, column 1 (aviary) reuses case 0 (targetName), and the variety
        // case is never reached.
        if (column == 1)
            column = 0;
    }
    switch (column) {
    case 0:
        return t->targetName;
    case 1:
        return t->variete;
    case 2:
        return t->nomSoin;
    case 3:
        return cells.period;
    case 4:
        return cells.next;
    case 5:
        return cells.last;
    }
    return {};
}

QVariant TreatmentFollowUpModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList individual = {
        QStringLiteral("Numero de bague"), QStringLiteral("Variété "), QStringLiteral("Traitement en cour"),
        QStringLiteral("Périodicité du rappel"), QStringLiteral("Date de la prochaine administration")};
    static const QStringList collective = {QString(),
                                           QStringLiteral("Voliere"),
                                           QStringLiteral("Traitement en cour"),
                                           QStringLiteral("Périodicité du rappel"),
                                           QStringLiteral("Date de la prochaine administration"),
                                           QStringLiteral("Dernière administration")};
    const QStringList &headers = m_kind == Kind::Individual ? individual : collective;
    // A section past the list, such as 5 in the individual grid, has no header.
    return section >= 0 && section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}
