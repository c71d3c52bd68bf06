#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The ancestors of one record over four generations. Position 0 is the record; the father of
// position k is at 2k + 1 and the mother at 2k + 2 (1-2 parents, 3-6 grandparents, 7-14
// great-grandparents).
struct Pedigree
{
    static constexpr int kPositions = 15;
    static constexpr int kFirstGreatGrandparent = 7;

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

    std::array<Position, kPositions> positions;
    // Beside great-grandparent 7 + j: it has parents of its own, the tree can go further back.
    std::array<bool, 8> further{};
    // The messages the search gave, in order (French, as shown to the user).
    QStringList messages;

    bool found() const { return positions[0].filled(); }
};
