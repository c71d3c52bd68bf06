#pragma once

#include "core/genealogy/Kinship.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// A coefficient of inbreeding with the common ancestors it comes from.
struct Inbreeding
{
    struct CommonAncestor
    {
        qint64 refFiche = 0;
        QString ring;
        double contribution = 0; // part of the coefficient coming through this ancestor
    };

    double coefficient = 0; // a fraction: 0.0625 for 6.25 %
    QList<CommonAncestor> commonAncestors;

    // "Consanguinité : 6,25 %"
    QString text() const;
    // "Ancêtres communs : P1 (3,13 %), M1 (3,13 %)", or "Aucun ancêtre commun connu".
    QString commonAncestorsText() const;
    // A fraction as a French percentage with at most two decimals: "6,25 %", "12,5 %", "0 %".
    static QString percent(double fraction);
};

// A bird of the other sex that could be mated with a given one, with the coefficient of
// their product.
struct MatingCandidate
{
    qint64 refFiche = 0;
    QString ring;
    QString variety;
    QString strain;
    qint64 points = 0;
    double coefficient = 0;
};

// The partners as the grid shows them: ring, variety, strain, points, product's coefficient.
namespace MatingCandidates {
QStringList headers(const QString &ringLabel, const QString &strainLabel);
// The rows of the candidates of that variety (all when empty), in their order.
QList<QVariantList> rows(const QList<MatingCandidate> &candidates, const QString &variety);
// The varieties the candidates have, sorted, without the empty one.
QStringList varieties(const QList<MatingCandidate> &candidates);
} // namespace MatingCandidates

// Reads the parent links a coefficient needs (one query per generation, whatever the number of
// birds) and works the coefficients out with Kinship.
class InbreedingStore
{
public:
    explicit InbreedingStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The parents of these birds and of their ancestors, that many generations back. A bird
    // with several parent links, or a parent without record, counts as unknown.
    ParentMap ancestry(const QList<qint64> &birds, int generations) const;

    // The coefficient of the record with this ring number; nullopt when no single record has it.
    std::optional<Inbreeding> ofRing(const QString &ring, int generations = Kinship::kDefaultGenerations) const;
    Inbreeding ofRecord(qint64 refFiche, int generations = Kinship::kDefaultGenerations) const;
    // The same from its ancestry read already (that many generations of it, as ancestry gives them).
    Inbreeding ofRecord(qint64 refFiche, const ParentMap &ancestry, int generations) const;
    // The coefficient the product of this father and mother would have.
    Inbreeding ofProduct(qint64 father, qint64 mother, int generations = Kinship::kDefaultGenerations) const;

    // The living, unsold birds of the other sex than `bird` ("Male" or "Femelle" given as the
    // partners' sex), lowest product coefficient first, then highest points total, then ring.
    QList<MatingCandidate> candidates(qint64 bird, const QString &partnerSex,
                                      int generations = Kinship::kDefaultGenerations) const;

private:
    Inbreeding withRings(double coefficient, const QList<Kinship::Share> &shares) const;

    QSqlDatabase m_db;
};
