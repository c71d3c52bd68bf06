#pragma once

#include "core/genealogy/InbreedingStore.h"
#include "core/genealogy/Pedigree.h"

#include <QSqlDatabase>
#include <optional>

// Reads the pedigree of a record: one query for the record and one per generation of parents,
// the hands beside the great-grandparents coming with the parents of the next generation,
// whatever the tree holds.
class AncestryStore
{
public:
    explicit AncestryStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The tree of the record with this ring number. When no single record has it, the tree is
    // empty and messages say why. A record with several parent links keeps its parents empty;
    // a ring number shared by several records leaves its position empty.
    // generations: 4 for the screen's tree, 5 for the printed one.
    Pedigree tree(const QString &ring, int generations = Pedigree::kGenerations) const;

    // The tree with the record's coefficient of inbreeding over `inbreedingGenerations`, from
    // one reading of its ancestry: the generations the tree shows are read once for both. No
    // coefficient when no single record has the ring number.
    struct TreeAndInbreeding
    {
        Pedigree tree;
        std::optional<Inbreeding> inbreeding;
    };
    TreeAndInbreeding treeAndInbreeding(const QString &ring, int generations = Pedigree::kGenerations,
                                        int inbreedingGenerations = Kinship::kDefaultGenerations) const;

private:
    TreeAndInbreeding read(const QString &ring, int generations, int inbreedingGenerations) const;

    QSqlDatabase m_db;
};
