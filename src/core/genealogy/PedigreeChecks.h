#pragma once

#include "core/printing/Report.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <utility>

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
// numbers held by several records. A few queries over whole tables, whatever the size, each
// table read once: the records (births and sexes), the product links, the couples; the engine
// finds the links to missing matings and the shared ring numbers; only the records a problem
// names are read for their ring numbers.
class PedigreeChecks
{
public:
    explicit PedigreeChecks(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every problem, grouped by kind in the order above, then by ring number.
    QList<PedigreeProblem> run() const;

    // The list on paper: one line per problem.
    static Report report(const QList<PedigreeProblem> &problems, const QString &breed);

private:
    // What the checks need of a record: its birth as stored (0 for a part not given), whether
    // it has a ring number, and its sex.
    struct Bird
    {
        int year = 0, month = 0, day = 0;
        bool ringed = false;
        bool male = false, female = false;
    };
    // One product link: its key, the product, the couple's birds (0 when not known) and its faults.
    struct Link
    {
        qint64 key = 0, child = 0, male = 0, female = 0;
        int faults = 0;    // Fault flags
        qint64 number = 0; // the missing couple's or mating's key, for the fault's text
    };
    enum Fault {
        NoRecord = 1,    // the product's record is not there
        NoCouple = 2,    // nor the couple
        NoMating = 4,    // nor the mating
        OtherCouple = 8, // the mating is another couple's
        LateFather = 16, // the father is born after the product
        LateMother = 32, // the mother too
    };
    QHash<qint64, Bird> birds() const;
    QList<Link> links(const QHash<qint64, Bird> &birds) const;
    static QList<qint64> ownAncestors(const QList<Link> &links);
    // The male and female of every couple, in the order the couples were made.
    QList<std::pair<qint64, qint64>> couples() const;
    QHash<qint64, QString> rings(const QList<qint64> &keys) const;
    void orphanMatings(QList<PedigreeProblem> &out) const;
    void sharedRings(QList<PedigreeProblem> &out) const;

    QSqlDatabase m_db;
};
