#pragma once

#include <QList>
#include <QWidget>

// The canvas of a left-to-right pedigree: places the fifteen position blocks in four columns
// (the record on the left, the great-grandparents on the right), the hands beside the last
// column, and draws the lines joining each position to its two parents.
class PedigreeView : public QWidget
{
public:
    explicit PedigreeView(QWidget *parent = nullptr);

    // Blocks of positions 0..14 and the hands beside positions 7..14, children of this view.
    void setParts(const QList<QWidget *> &blocks, const QList<QWidget *> &hands);
    void setLineColour(const QColor &colour);

    QSize minimumSizeHint() const override { return {860, 520}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect blockRect(int position) const;

    QList<QWidget *> m_blocks;
    QList<QWidget *> m_hands;
    QColor m_line;
};
