/*
 * Builds the table view that lists matings from a MatingTableModel, with CSV saving installed, the
 * two reference columns hidden and every column from Jour onwards fixed at 128 pixels.
 */
#include "ui/reproduction/MatingGrid.h"

#include "core/reproduction/MatingTableModel.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ScreenParts.h"

#include <QHeaderView>
#include <QTableView>

namespace MatingGrid {

QTableView *make(Prompter &prompter, MatingTableModel *model, QWidget *parent)
{
    constexpr int columnWidth = 128;
    QTableView *grid = ScreenParts::grid(QStringLiteral("MSHFlexGrid1"), model, parent);
    grid->setAccessibleName(QStringLiteral("Accouplements"));
    CsvSaving::install(prompter, grid, QStringLiteral("Accouplements"));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The reference columns stay in the model for lookups but are not shown.
    grid->setColumnHidden(MatingTableModel::RefLiaisonCouple, true);
    grid->setColumnHidden(MatingTableModel::RefCouple, true);
    for (int c = MatingTableModel::Jour; c < MatingTableModel::ColumnCount; ++c)
        grid->setColumnWidth(c, columnWidth);
    // The minimum width fits five fixed columns plus 4 pixels: 5 × 128 + 4 = 644.
    grid->setMinimumSize(5 * columnWidth + 4, 170);
    return grid;
}

} // namespace MatingGrid
