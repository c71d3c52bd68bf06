#pragma once

#include "core/genealogy/Pedigree.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The canvas of a left-to-right pedigree, for every screen that shows one: places the fifteen
// position blocks in four columns (the record on the left, the great-grandparents on the
// right), each block's ring number in bold above its three lines, the hands beside the last
// blocks, and draws the lines joining each position to its two parents.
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
    // The ring numbers' colour, and that of the other lines and of the joining lines.
    void setColours(const QColor &ring, const QColor &text);
    // A ring number under the mouse or with the keyboard focus is underlined on screen; a
    // printed tree shows no such mark.
    void setFocusMarks(bool shown);

    QSize minimumSizeHint() const override { return {700, 520}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect blockRect(int position) const;
    // Each hand just after the text of its block.
    void placeHands();
    void styleRings();

    QList<QWidget *> m_blocks;
    QList<QWidget *> m_hands;
    QColor m_ring;
    QColor m_line;
    bool m_focusMarks = true;
    Labels m_labels;
    QString m_subject;
};
