#include "genealogy/PedigreeView.h"

#include <QPainter>

namespace {
constexpr int kColumns = 4;
constexpr int kHandWidth = 34;
constexpr int kGap = 26; // room for the joining lines between two columns

int generationOf(int position)
{
    int generation = 0;
    while (position >= (2 << generation) - 1)
        ++generation;
    return generation;
}
} // namespace

PedigreeView::PedigreeView(QWidget *parent) : QWidget(parent), m_line(Qt::white) {}

void PedigreeView::setParts(const QList<QWidget *> &blocks, const QList<QWidget *> &hands)
{
    m_blocks = blocks;
    m_hands = hands;
    update();
}

void PedigreeView::setLineColour(const QColor &colour)
{
    m_line = colour;
    update();
}

QRect PedigreeView::blockRect(int position) const
{
    const int generation = generationOf(position);
    const int count = 1 << generation;
    const int index = position - (count - 1);
    const int columnWidth = (width() - kHandWidth - (kColumns - 1) * kGap) / kColumns;
    const double slotHeight = double(height()) / count;
    const int blockHeight = m_blocks.isEmpty() ? 60 : m_blocks[position]->sizeHint().height();
    const int top = int(slotHeight * (index + 0.5) - blockHeight / 2.0);
    return {generation * (columnWidth + kGap), top, columnWidth, blockHeight};
}

void PedigreeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int k = 0; k < m_blocks.size(); ++k)
        m_blocks[k]->setGeometry(blockRect(k));
    for (int j = 0; j < m_hands.size(); ++j) {
        const QRect block = blockRect(7 + j);
        m_hands[j]->setGeometry(block.right() + 4, block.center().y() - 14, kHandWidth - 6, 28);
    }
}

void PedigreeView::paintEvent(QPaintEvent *)
{
    if (m_blocks.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_line, 1.5));
    // From the middle of a child's right edge, an elbow to the middle of each parent's left edge.
    for (int child = 0; child < 7; ++child) {
        const QRect c = blockRect(child);
        const QPoint from(c.right() + 2, c.center().y());
        const int elbow = from.x() + kGap / 2;
        for (int parent : {2 * child + 1, 2 * child + 2}) {
            const QRect p = blockRect(parent);
            const QPoint to(p.left() - 2, p.center().y());
            painter.drawLine(from, QPoint(elbow, from.y()));
            painter.drawLine(QPoint(elbow, from.y()), QPoint(elbow, to.y()));
            painter.drawLine(QPoint(elbow, to.y()), to);
        }
    }
}
