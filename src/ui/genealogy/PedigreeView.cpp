/*
 * Lays out a pedigree in four columns, one per generation, with positions numbered so that
 * position k's father is 2k+1 and its mother 2k+2; odd positions are males. makeBlocks builds one
 * block per position: a flat ring-number button over variety, birth year and strain. showTree
 * fills those blocks and must come after makeBlocks. resizeEvent places each block centred in its
 * share of its column's height, paintEvent joins each child to its two parents with elbow lines,
 * and the caller's "hands" sit beside the blocks of the last column.
 */
#include "ui/genealogy/PedigreeView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kColumns = 4;
constexpr int kHandWidth = 34;
constexpr int kGap = 26; // room for the joining lines between two columns
const QString kEmpty = QStringLiteral("_");

// indexed("LblBague", 3) gives "LblBague(3)".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Generation g holds positions 2^g − 1 to 2^(g+1) − 2. For position 5: 5 ≥ 1 gives 1, 5 ≥ 3 gives
// 2, and 5 < 7 stops at generation 2.
int generationOf(int position)
{
    int generation = 0;
    while (position >= (2 << generation) - 1)
        ++generation;
    return generation;
}
} // namespace

// Ring numbers and joining lines start in the palette's text colour until setColours changes them.
PedigreeView::PedigreeView(QWidget *parent)
    : QWidget(parent), m_ring(palette().color(QPalette::WindowText)), m_line(palette().color(QPalette::WindowText))
{
}

// The blocks' geometry is only set in resizeEvent; this call just replaces the lists and repaints.
void PedigreeView::setParts(const QList<QWidget *> &blocks, const QList<QWidget *> &hands)
{
    m_blocks = blocks;
    m_hands = hands;
    update();
}

// Position 0 is the subject's caption given to makeBlocks; 1 and 2 are parents, 3 to 6
// grandparents, and 7 onwards great-grandparents.
QString PedigreeView::role(int position) const
{
    if (position == 0)
        return m_subject;
    const bool male = position % 2 == 1;
    if (position <= 2)
        return male ? QStringLiteral("Père") : QStringLiteral("Mère");
    if (position <= 6)
        return male ? QStringLiteral("Grand-père") : QStringLiteral("Grand-mère");
    return male ? QStringLiteral("Arrière-grand-père") : QStringLiteral("Arrière-grand-mère");
}

PedigreeView::Labels PedigreeView::makeBlocks(const QString &subject)
{
    m_subject = subject;
    QList<QWidget *> blocks;
    for (int k = 0; k < Pedigree::kPositions; ++k) {
        auto *block = new QWidget(this);
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(2, 0, 2, 0);
        lines->setSpacing(0);
        // A flat button rather than a label, so the ring number can take the focus and be clicked;
        // its spoken name starts as the role and "_".
        auto *ring = new QPushButton(kEmpty, block);
        ring->setObjectName(indexed("LblBague", k));
        ring->setFlat(true);
        ring->setCursor(Qt::PointingHandCursor);
        ring->setAutoDefault(false);
        ring->setAccessibleName(role(k) + QStringLiteral(" : ") + kEmpty);
        m_labels.ring << ring;
        lines->addWidget(ring);
        // Every block appends to each list, so index k in each of the four lists is position k.
        for (auto [list, name] : {std::pair{&m_labels.variety, "lblVariete"},
                                  std::pair{&m_labels.birthYear, "lblAnneeNaissance"},
                                  std::pair{&m_labels.strain, "lblSouche"}}) {
            auto *label = new QLabel(kEmpty, block);
            label->setObjectName(indexed(name, k));
            lines->addWidget(label);
            *list << label;
        }
        blocks << block;
    }
    // Comes after the loop because it styles the ring buttons just made.
    styleRings();
    // The hands already set are kept.
    setParts(blocks, m_hands);
    return m_labels;
}

void PedigreeView::setHands(const QList<QWidget *> &hands)
{
    setParts(m_blocks, hands);
}

void PedigreeView::showTree(const Pedigree &tree)
{
    // The loop runs over the labels, so tree.positions needs at least as many entries as
    // makeBlocks made.
    for (int k = 0; k < m_labels.ring.size(); ++k) {
        const Pedigree::Position &p = tree.positions[k];
        m_labels.ring[k]->setText(p.filled() ? p.ring : kEmpty);
        // The spoken name follows the shown ring, so an empty father position is read as "Père :
        // _".
        m_labels.ring[k]->setAccessibleName(role(k) + QStringLiteral(" : ") + m_labels.ring[k]->text());
        m_labels.variety[k]->setText(p.filled() ? p.variety : kEmpty);
        m_labels.birthYear[k]->setText(p.filled() ? p.birthYear : kEmpty);
        // A filled position with no strain also shows "_".
        m_labels.strain[k]->setText(p.filled() && !p.strain.isEmpty() ? p.strain : kEmpty);
    }
    // The hands are placed again because a block's width hint changes with its text.
    placeHands();
}

// The text colour reaches the labels through the palette; the ring colour reaches the buttons
// through their style sheet.
void PedigreeView::setColours(const QColor &ring, const QColor &text)
{
    m_ring = ring;
    m_line = text;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, text);
    setPalette(p);
    styleRings();
    update();
}

void PedigreeView::setFocusMarks(bool shown)
{
    m_focusMarks = shown;
    styleRings();
}

void PedigreeView::styleRings()
{
    // A style sheet rather than a palette: a flat button does not follow the text colour on
    // every style. Left-aligned and without padding, the ring sits on its three lines.
    QString sheet = QStringLiteral("QPushButton { text-align: left; font-weight: bold; border: none; padding: 0px; "
                                   "outline: none; color: %1; }")
                        .arg(m_ring.name());
    // The sheet's "outline: none" hides the usual focus rectangle, so when focus marks are on, the
    // underline is the only sign of focus.
    if (m_focusMarks)
        sheet += QStringLiteral(" QPushButton:hover, QPushButton:focus { text-decoration: underline; }");
    for (QPushButton *ring : std::as_const(m_labels.ring))
        ring->setStyleSheet(sheet);
}

// With a width of 500 and a height of 400, each column is (500 − 34 − 3·26) / 4 = 97 wide.
// Position 4 is in generation 2, index 1, in slots 100 high; a block 60 high gets top 100·1.5 − 30
// = 120 and left 2·(97 + 26) = 246.
QRect PedigreeView::blockRect(int position) const
{
    const int generation = generationOf(position);
    const int count = 1 << generation;
    const int index = position - (count - 1);
    const int columnWidth = (width() - kHandWidth - (kColumns - 1) * kGap) / kColumns;
    const double slotHeight = double(height()) / count;
    // The 60 px default only applies while there are no blocks; otherwise the block's own hint is
    // used.
    const int blockHeight = m_blocks.isEmpty() ? 60 : m_blocks[position]->sizeHint().height();
    const int top = int(slotHeight * (index + 0.5) - blockHeight / 2.0);
    return {generation * (columnWidth + kGap), top, columnWidth, blockHeight};
}

void PedigreeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Blocks are only placed here, so they take their place on the first resize.
    for (int k = 0; k < m_blocks.size(); ++k)
        m_blocks[k]->setGeometry(blockRect(k));
    placeHands();
}

void PedigreeView::placeHands()
{
    // Hand j goes beside position 7 + j, the first position of the last column drawn, stopping at
    // whichever list ends first.
    for (int j = 0; j < m_hands.size() && 7 + j < m_blocks.size(); ++j) {
        const QRect block = blockRect(7 + j);
        // The hand sits 4 px after the block's text, which is capped at the column width; it is 28
        // high, centred on the block, and kHandWidth − 6 wide.
        const int text = std::min(m_blocks[7 + j]->sizeHint().width(), block.width());
        m_hands[j]->setGeometry(block.left() + text + 4, block.center().y() - 14, kHandWidth - 6, 28);
    }
}

void PedigreeView::paintEvent(QPaintEvent *)
{
    // Before makeBlocks or setParts there is nothing to join.
    if (m_blocks.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_line, 1.5));
    // From the middle of a child's right edge, an elbow to the middle of each parent's left edge.
    for (int child = 0; child < 7; ++child) {
        const QRect c = blockRect(child);
        const QPoint from(c.right() + 2, c.center().y());
        // The elbow sits halfway across the gap, 13 px right of where the line leaves the child.
        const int elbow = from.x() + kGap / 2;
        for (int parent : {2 * child + 1, 2 * child + 2}) {
            const QRect p = blockRect(parent);
            const QPoint to(p.left() - 2, p.center().y());
            // Three segments: across to the elbow, up or down to the parent's height, then across
            // to 2 px before the parent's left edge.
            painter.drawLine(from, QPoint(elbow, from.y()));
            painter.drawLine(QPoint(elbow, from.y()), QPoint(elbow, to.y()));
            painter.drawLine(QPoint(elbow, to.y()), to);
        }
    }
}
