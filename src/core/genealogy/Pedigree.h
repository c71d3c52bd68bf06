#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The ancestors of one record over four generations (the screen's tree) or more (a printed
// one). Position 0 is the record; the father of position k is at 2k + 1 and the mother at
// 2k + 2 (1-2 parents, 3-6 grandparents, 7-14 great-grandparents, 15-30 the fifth generation).
struct Pedigree
{
    static constexpr int kGenerations = 4;
    static constexpr int kPositions = 15;
    static constexpr int kFirstGreatGrandparent = 7;

    explicit Pedigree(int generations = kGenerations) : positions((1 << generations) - 1) {}

    struct Position
    {
        qint64 refFiche = 0; // 0: nobody shown here
        QString ring;
        QString variety;   // "Indefini" when the record has none
        QString birthYear; // "Indefini" when the record has none
        QString strain;    // empty when the record has none
        // The record is already below it in the tree (a loop in the parent links): its
        // ancestors are not walked again.
        bool repeat = false;

        bool filled() const { return refFiche != 0; }
    };

    QList<Position> positions;
    int generations() const
    {
        int g = 0;
        while ((1 << g) - 1 < positions.size())
            ++g;
        return g;
    }
    // Beside great-grandparent 7 + j: it has parents of its own, the tree can go further back
    // (worked out for a tree of four generations).
    std::array<bool, 8> further{};
    // The messages the search gave, in order (French, as shown to the user).
    QStringList messages;

    bool found() const { return positions[0].filled(); }

    // The tree of a would-be product: position 0 left empty, the father's tree (three
    // generations of it) on the father's side and the mother's on the mother's side.
    static Pedigree ofProduct(const Pedigree &father, const Pedigree &mother)
    {
        Pedigree product;
        for (int k = 0; k < kFirstGreatGrandparent; ++k) {
            int generation = 0;
            while (k >= (2 << generation) - 1)
                ++generation;
            const int index = k - ((1 << generation) - 1);
            const int first = (2 << generation) - 1; // first position of the next generation
            product.positions[first + index] = father.positions[k];
            product.positions[first + (1 << generation) + index] = mother.positions[k];
        }
        product.messages = father.messages + mother.messages;
        return product;
    }
};
