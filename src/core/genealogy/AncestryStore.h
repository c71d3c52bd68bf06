#pragma once

#include "core/genealogy/Pedigree.h"

#include <QSqlDatabase>

// Reads the pedigree of a record: one query for the record, one per generation of parents and
// one for the hands beside the great-grandparents, whatever the tree holds.
class AncestryStore
{
public:
    explicit AncestryStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The tree of the record with this ring number. When no single record has it, the tree is
    // empty and messages say why. A record with several parent links keeps its parents empty;
    // a ring number shared by several records leaves its position empty.
    // generations: 4 for the screen's tree, 5 for the printed one.
    Pedigree tree(const QString &ring, int generations = Pedigree::kGenerations) const;

private:
    QSqlDatabase m_db;
};
