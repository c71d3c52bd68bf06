#pragma once

class MatingTableModel;
class Prompter;
class QTableView;
class QWidget;

// The grid of a couple's matings that the couple confirmation and the couple detail show
// ("MSHFlexGrid1", "Accouplements"): the two keys carried but hidden, the five fields at one
// width, all five in view.
namespace MatingGrid {
QTableView *make(Prompter &prompter, MatingTableModel *model, QWidget *parent);
}
