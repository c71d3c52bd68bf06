#pragma once

#include "core/printing/Report.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// One fault found in the family records: the record it concerns (its key, even when the
// record itself is missing), its ring number (empty when there is no such record) and what is
// wrong, in French.
struct PedigreeProblem
{
    qint64 refFiche = 0;
    QString ring;
    QString problem;

    bool operator==(const PedigreeProblem &) const = default;
};

// Looks through the whole breeding for what makes pedigrees wrong: a bird that is its own
// ancestor, several parent links, a parent born after its product, a father recorded as a
// female or a mother as a male, product links and couples pointing at missing rows, and ring
// numbers held by several records. A few queries over whole tables, whatever the size.
class PedigreeChecks
{
public:
    explicit PedigreeChecks(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every problem, grouped by kind in the order above, then by ring number.
    QList<PedigreeProblem> run() const;

    // The list on paper: one line per problem.
    static Report report(const QList<PedigreeProblem> &problems, const QString &breed);

private:
    void ownAncestors(QList<PedigreeProblem> &out) const;
    void parentLinks(QList<PedigreeProblem> &out) const;
    void birthOrder(QList<PedigreeProblem> &out) const;
    void parentSexes(QList<PedigreeProblem> &out) const;
    void missingRows(QList<PedigreeProblem> &out) const;
    void sharedRings(QList<PedigreeProblem> &out) const;

    QSqlDatabase m_db;
};
