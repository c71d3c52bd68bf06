#pragma once

#include "core/settings/RuleTerms.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class BreedingEvents;

// Couples (Couples) and their matings (DetailAccouplements). Every write is announced as
// couplesChanged. A mating is written only as CoupleRules::checkMating allows (in the year
// lists of terms' year): otherwise createCouple and addMating raise RuleRefusal with its reason.
class CoupleStore
{
public:
    // A mating as the mating grids show it: with its aviary's name.
    struct Mating
    {
        qint64 refLiaisonCouple = 0;
        qint64 refCouple = 0;
        int jourAccouplement = 0;
        int moisAccouplement = 0;
        QString annee;
        QString nomVoliere;
        int numeroCase = 0;
    };

    // A mating to write (DetailAccouplements); day and month 0 when not given.
    struct NewMating
    {
        qint64 refCouple = 0;
        int jourAccouplement = 0;
        int moisAccouplement = 0;
        QString annee;
        qint64 refVoliere = 0;
        int numeroCase = 0;
    };

    // An aviary (Volieres) with its number of boxes.
    struct Aviary
    {
        qint64 refVoliere = 0;
        QString nomVoliere;
        int nombreMaxCase = 0;
    };

    // A couple placed in a box: its mating and both ring numbers.
    struct PlacedCouple
    {
        qint64 refLiaisonCouple = 0;
        QString annee;
        qint64 refVoliere = 0;
        QString nomVoliere;
        int numeroCase = 0;
        QString maleRing;
        QString femaleRing;
    };

    explicit CoupleStore(QSqlDatabase db, BreedingEvents *events = nullptr, RuleTerms terms = {})
        : m_db(std::move(db)), m_events(events), m_terms(std::move(terms))
    {}

    // Keys of the couples of this male and this female, in that order.
    QList<qint64> couplesOf(qint64 male, qint64 female) const;
    // Keys of the couples the record belongs to, as male or as female.
    QList<qint64> couplesOfRecord(qint64 refFiche) const;
    // Deletes these Couples rows only: their matings, layings and product links stay.
    void deleteCouples(const QList<qint64> &refCouples);

    // The couple's matings placed in an existing aviary, for one year (compared as text)
    // or for every year when year is nullopt, in storage order.
    QList<Mating> matings(qint64 refCouple, const std::optional<QString> &year) const;
    // The keys (refLiaisonCouple) of a couple's matings of a year, whatever their aviary.
    QList<qint64> matingKeys(qint64 refCouple, const QString &year) const;

    // Every aviary, in storage order.
    QList<Aviary> aviaries() const;
    // The first aviary of that exact name.
    std::optional<Aviary> aviaryNamed(const QString &name) const;
    std::optional<Aviary> aviary(qint64 refVoliere) const;

    // Creates the couple (male, female) and its first mating in one transaction; the new
    // couple's key. mating.refCouple is ignored.
    qint64 createCouple(qint64 male, qint64 female, NewMating mating);
    // Adds a mating to an existing couple; the new mating's key.
    qint64 addMating(const NewMating &mating);
    // The year of the couple's most recent mating (greatest year), empty when it has none.
    QString lastMatingYear(qint64 refCouple) const;
    // The couples mated in that box of that aviary (by name) for that year, in storage order.
    QList<PlacedCouple> couplesInBox(const QString &year, const QString &aviaryName, int box) const;
    // Number of matings of a couple, whatever their aviary.
    int matingCount(qint64 refCouple) const;
    // Deletes one mating (its layings and product links stay); false when there is no such row.
    bool deleteMating(qint64 refLiaisonCouple);
    // Deletes one Couples row only; false when there is no such row.
    bool deleteCouple(qint64 refCouple);

private:
    void announce() const;
    void refuseUnlessValid(const NewMating &mating) const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
    RuleTerms m_terms;
};
