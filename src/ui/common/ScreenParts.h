#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// Small pieces that most screens build the same way.
namespace ScreenParts {

// The big bold title "lblTitre", pointGrowth points above the default font. Its "Tag" is "0":
// a screen clear leaves it alone.
QLabel *title(QWidget *parent, const QString &text = {}, int pointGrowth = 6);

// A caption that a screen clear leaves alone ("Tag" "0").
QLabel *fixedCaption(const QString &text, QWidget *parent);

// The small "X" button "cmdCroix" in the top right corner; never taken by the Enter key.
QPushButton *closeCross(QWidget *parent);

// A value read from a record, framed like a read-only box; a screen clear empties it.
// width 0 lets it grow.
QLabel *valueBox(const QString &name, const QString &accessibleName, QWidget *parent, int width = 0);

// A label showing a value (a date, a result, a count): screen readers read the caption as
// its name and what it shows now as its value. Call it before anything else names the label.
void readAsValue(QLabel *label, const QString &caption);

// A characteristic's chart colour mark "couleur(i)": a small framed square, grey until the
// breed's chart preferences paint it.
QWidget *colourMark(int characteristic, QWidget *parent);

// A read-only grid of whole rows, one selected at a time, without row numbers, whose column
// captions stay plain whatever is selected.
QTableView *grid(const QString &name, QAbstractItemModel *model, QWidget *parent);
// The same for a grid of a screen's own class (SearchGridView).
void shapeGrid(QTableView *view, const QString &name, QAbstractItemModel *model);

// Tab visits these controls one after the other, in the order given (the order the screen
// reads in), whatever order they were made in.
void tabOrder(const QList<QWidget *> &controls);

} // namespace ScreenParts
