#pragma once

#include "core/reproduction/BreedingBookStore.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printable diagram of one aviary for one year: one frame per mating in box order,
// eight frames a page, each with the couple and the products of that mating.
class AviaryDiagram
{
public:
    static constexpr int FramesPerPage = 8;

    struct Frame
    {
        qint64 refLiaisonCouple = 0;
        QString caption; // "Case 3", or "Case 3 BIS" after a frame of the same box
        QString maleVariety;
        QString maleRing;
        QString maleBorn;
        QString femaleVariety;
        QString femaleRing;
        QString femaleBorn;
        QStringList products; // ring + 3 blanks + variety + 4 blanks + sex
    };

    // Reads the matings and products of the aviary and year (two queries).
    AviaryDiagram(const BreedingBookStore &store, qint64 refVoliere, const QString &year);

    bool isEmpty() const { return m_matings.isEmpty(); }
    int matingCount() const { return int(m_matings.size()); }
    int pageCount() const;
    // The frames of page n (from 1); empty past the last page.
    QList<Frame> page(int n) const;
    // More matings follow page n.
    bool hasPageAfter(int n) const { return n * FramesPerPage < m_matings.size(); }

private:
    QList<BreedingBookStore::Mating> m_matings;
    QList<BreedingBookStore::Product> m_products;
};
