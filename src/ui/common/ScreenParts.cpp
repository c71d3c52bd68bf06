/*
 * Builds the small widgets most screens share and gives each a fixed object name, size and look:
 * read-only grids that select one whole row, bold titles and fixed captions tagged "0", framed
 * value boxes that screen readers read through ValueBoxAccessible, a grey colour square, the "X"
 * close button and a record's identity grid. identityGrid only places controls that the caller has
 * already made. tabOrder chains any list of controls.
 */
#include "ui/common/ScreenParts.h"

#include "ui/common/ValueBoxAccessible.h"

#include <QFrame>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace ScreenParts {

// The view is shaped by shapeGrid, so a plain grid and a grid of a screen's own class come out the
// same.
QTableView *grid(const QString &name, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    shapeGrid(view, name, model);
    return view;
}

void shapeGrid(QTableView *view, const QString &name, QAbstractItemModel *model)
{
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // No row numbers down the left side.
    view->verticalHeader()->setVisible(false);
    // Without this, the column captions of a selected row's cells would turn bold.
    view->horizontalHeader()->setHighlightSections(false);
}

QLabel *title(QWidget *parent, const QString &text, int pointGrowth)
{
    QLabel *label = fixedCaption(text, parent);
    label->setObjectName(QStringLiteral("lblTitre"));
    QFont font = label->font();
    font.setBold(true);
    // The growth is added to the label's own point size, so a 9-point font with the default growth
    // of 6 gives a 15-point title.
    font.setPointSize(font.pointSize() + pointGrowth);
    label->setFont(font);
    return label;
}

QLabel *fixedCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("Tag", QStringLiteral("0"));
    return label;
}

QWidget *colourMark(int characteristic, QWidget *parent)
{
    auto *mark = new QFrame(parent);
    // The characteristic's index goes into the name, so characteristic 3 gives "couleur(3)", one
    // distinct name per mark.
    mark->setObjectName(QStringLiteral("couleur(%1)").arg(characteristic));
    mark->setFixedSize(14, 14);
    mark->setFrameShape(QFrame::Box);
    // Without autoFillBackground the frame does not paint the palette's Window colour, and the
    // grey would not show.
    mark->setAutoFillBackground(true);
    QPalette neutral = mark->palette();
    neutral.setColor(QPalette::Window, QColor(128, 128, 128));
    mark->setPalette(neutral);
    return mark;
}

QPushButton *closeCross(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("X"), parent);
    button->setObjectName(QStringLiteral("cmdCroix"));
    button->setFixedSize(26, 24);
    // A button that is not auto-default never becomes a dialog's default button when it has the
    // focus.
    button->setAutoDefault(false);
    return button;
}

QLabel *valueBox(const QString &name, const QString &accessibleName, QWidget *parent, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    readAsValue(label, accessibleName);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The pale fill and the sunken panel make the label look like a read-only box.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 245));
    label->setPalette(palette);
    label->setMinimumHeight(22);
    // A width of 0 or below leaves the width free, so the box grows with its column.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

void readAsValue(QLabel *label, const QString &caption)
{
    ValueBoxAccessible::mark(label); // before naming it: naming already asks for its interface
    label->setAccessibleName(caption);
}

QGridLayout *identityGrid(QWidget *frame, const IdentityRows &rows)
{
    // Day, "/", month, "/", year on one row, pushed to the left by the stretch.
    auto *date = new QHBoxLayout;
    date->addWidget(rows.jour);
    date->addWidget(fixedCaption(QStringLiteral("/"), frame));
    date->addWidget(rows.mois);
    date->addWidget(fixedCaption(QStringLiteral("/"), frame));
    date->addWidget(rows.annee);
    date->addStretch();

    auto *grid = new QGridLayout(frame);
    // Captions go in column 0, which is at least 130 px wide; column 1 takes all spare width.
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // The breed row is only added when a control is given, so the variety lands on row 1 with a
    // breed and on row 0 without one. The grid then has 5 or 4 rows, and rowCount() is the first
    // row left free.
    if (rows.race) {
        grid->addWidget(fixedCaption(QStringLiteral("Race"), frame), row, 0);
        grid->addWidget(rows.race, row++, 1);
    }
    grid->addWidget(fixedCaption(QStringLiteral("Variété"), frame), row, 0);
    grid->addWidget(rows.variete, row++, 1);
    // The ring number's caption and the strain's caption are labels the caller supplies, not fixed
    // captions, so the caller can change their text later.
    grid->addWidget(rows.bague, row, 0);
    grid->addWidget(rows.numero, row++, 1);
    grid->addWidget(fixedCaption(QStringLiteral("Date de Naissance"), frame), row, 0);
    grid->addLayout(date, row++, 1);
    grid->addWidget(rows.soucheCaption, row, 0);
    grid->addWidget(rows.souche, row++, 1);
    return grid;
}

void tabOrder(const QList<QWidget *> &controls)
{
    // Each pair is linked in turn: {a, b, c} sets a→b and then b→c. A list with fewer than two
    // controls changes nothing.
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace ScreenParts
