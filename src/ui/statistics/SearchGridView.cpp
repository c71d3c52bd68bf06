#include "ui/statistics/SearchGridView.h"

#include "core/statistics/SearchGridModel.h"
#include "ui/common/ScreenParts.h"
#include "ui/common/TextSizeDelegate.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

SearchGridView::SearchGridView(const QString &name, SearchGridModel *model, QWidget *parent)
    : QTableView(parent), m_model(model)
{
    ScreenParts::shapeGrid(this, name, model);
    verticalHeader()->setDefaultSectionSize(22);
    // The grids are loaded again and again with searches holding the same values.
    setItemDelegate(new TextSizeDelegate(this));
    // New records or characteristic names: the columns fit them again.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_valueWidths.clear();
        fitColumns();
    });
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
    const int values = column < m_valueWidths.size() ? m_valueWidths[column] : 0;
    return std::max(values, horizontalHeader()->sectionSizeHint(column));
}

// Each column's widest value among the rows a fitted column measures, each different text
// measured once: thousands of rows hold a few varieties and characteristic values, and each
// measure lays the text out. A hidden grid waits until it is shown. The partner grid keeps its
// own measures, so loading one grid does not measure the other again.
void SearchGridView::measureValues()
{
    if (!m_valueWidths.isEmpty() || !isVisible())
        return;
    constexpr int kMeasuredRows = 1000; // as many as Qt measures to fit a column to its contents
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int rows = std::min(m_model->rowCount(), kMeasuredRows);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QSet<QString> measured;
        measured.reserve(rows);
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            const qsizetype before = measured.size();
            measured.insert(m_model->text(row, column));
            if (measured.size() == before)
                continue;
            const QModelIndex index = m_model->index(row, column);
            widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        m_valueWidths << widest + (showGrid() ? 1 : 0);
    }
}

void SearchGridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitColumns();
}

void SearchGridView::fitColumns()
{
    measureValues();
    if (m_partner)
        m_partner->measureValues();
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
