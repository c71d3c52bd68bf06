#include "ui/statistics/SearchGridView.h"

#include "core/statistics/SearchGridModel.h"
#include "ui/common/ScreenParts.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>

SearchGridView::SearchGridView(const QString &name, SearchGridModel *model, QWidget *parent) : QTableView(parent)
{
    ScreenParts::shapeGrid(this, name, model);
    verticalHeader()->setDefaultSectionSize(22);
    // New records or characteristic names: the columns fit them again.
    connect(model, &QAbstractItemModel::modelReset, this, &SearchGridView::fitColumns);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &SearchGridView::fitColumns);
    fitColumns();
}

void SearchGridView::pairWith(SearchGridView *other)
{
    m_partner = other;
    other->m_partner = this;
    for (auto [from, to] : {std::pair{this, other}, std::pair{other, this}}) {
        connect(from->horizontalHeader(), &QHeaderView::sectionResized, to, [to](int column, int, int width) {
            if (to->columnWidth(column) != width)
                to->setColumnWidth(column, width);
        });
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, to->horizontalScrollBar(),
                &QScrollBar::setValue);
    }
    fitColumns();
}

int SearchGridView::contentWidth(int column) const
{
    // A hidden grid would measure every one of its thousands of rows: it measures the rows it
    // shows once it is shown.
    const int values = isVisible() ? sizeHintForColumn(column) : 0;
    return std::max(values, horizontalHeader()->sectionSizeHint(column));
}

void SearchGridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitColumns();
}

void SearchGridView::fitColumns()
{
    for (int column = 0; column < model()->columnCount(); ++column) {
        const int width = std::max(contentWidth(column), m_partner ? m_partner->contentWidth(column) : 0);
        setColumnWidth(column, width);
        if (m_partner)
            m_partner->setColumnWidth(column, width);
    }
    updateGeometry();
    widenWindow();
}

void SearchGridView::widenWindow()
{
    const int missing = horizontalHeader()->length() - viewport()->width();
    if (missing <= 0 || !isVisible())
        return;
    QMdiSubWindow *frame = nullptr;
    for (QWidget *w = parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow *>(w);
    if (!frame || !frame->parentWidget() || frame->isMaximized())
        return;
    const int area = frame->parentWidget()->width();
    const int width = std::min(frame->width() + missing, area);
    frame->setGeometry(std::min(frame->x(), area - width), frame->y(), width, frame->height());
}

QSize SearchGridView::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    const int columns = horizontalHeader()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    hint.setWidth(std::max(hint.width(), columns));
    return hint;
}
