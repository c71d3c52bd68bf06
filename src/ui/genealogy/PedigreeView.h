#pragma once

#include "genealogy/Pedigree.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The canvas of a left-to-right pedigree: places the fifteen position blocks in four columns
// (the record on the left, the great-grandparents on the right), the hands beside the last
// column, and draws the lines joining each position to its two parents.
class PedigreeView : public QWidget
{
public:
    explicit PedigreeView(QWidget *parent = nullptr);

    // The labels of the fifteen positions, made by makeBlocks.
    struct Labels
    {
        QList<QPushButton *> ring; // LblBague(k): a flat button, clicked to walk the tree
        QList<QLabel *> variety;   // lblVariete(k)
        QList<QLabel *> birthYear; // lblAnneeNaissance(k)
        QList<QLabel *> strain;    // lblSouche(k)
    };
    // Makes the blocks of positions 0..14 (each "_" at first) and places them with the hands.
    // subject: who position 0 is, for screen readers ("Sujet", "Produit envisagé").
    Labels makeBlocks(const QString &subject);
    // The pictures beside positions 7..14, children of this view.
    void setHands(const QList<QWidget *> &hands);
    // Shows a tree in those blocks, "_" in the four labels of an empty position.
    void showTree(const Pedigree &tree);
    // Who a position is to the bird at position 0 ("Père", "Grand-mère", ...).
    QString role(int position) const;

    // Blocks of positions 0..14 and the hands beside positions 7..14, children of this view.
    void setParts(const QList<QWidget *> &blocks, const QList<QWidget *> &hands);
    void setLineColour(const QColor &colour);

    QSize minimumSizeHint() const override { return {700, 520}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect blockRect(int position) const;

    QList<QWidget *> m_blocks;
    QList<QWidget *> m_hands;
    QColor m_line;
    Labels m_labels;
    QString m_subject;
};
