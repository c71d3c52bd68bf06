#pragma once

#include "core/genealogy/Kinship.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>

// The parent links of some birds and of their ancestors, read a generation at a time: one
// query per generation for all the birds of it, each bird read once however often it comes
// back in the family. The first generations can be read with what a tree shows of the parents.
class AncestryReading
{
public:
    // One parent as a link gives it: its key (0 when it has no record) and, in the generations
    // read with identities, what a tree shows of it and how many records share its ring number.
    struct Parent
    {
        qint64 refFiche = 0;
        QVariant ring, variety, year, strain;
        int sameRing = 0;
    };
    struct Link
    {
        Parent male, female;
    };

    // Reads that many generations back from the birds: their own links, then their parents',
    // ... A bird with several links, or a parent without record, is not followed further.
    // identified: how many of these generations are read with the parents' identities.
    AncestryReading(const QSqlDatabase &db, const QList<qint64> &birds, int generations, int identified = 0);

    // The links of a bird read; empty when it has none or was not read.
    QList<Link> linksOf(qint64 bird) const { return m_links.value(bird).links; }
    // Father and mother of each bird read in the first `generations` generations, as Kinship
    // takes them: a bird with several links has none, a parent without record counts as unknown.
    ParentMap parents(int generations) const;

private:
    struct Read
    {
        int generation = 0; // 0: one of the birds asked about
        QList<Link> links;
    };

    QHash<qint64, Read> m_links;
};
