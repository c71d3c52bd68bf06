#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class BreedingEvents;

// Couples (Couples) and their matings (DetailAccouplements). Every write is announced as
// couplesChanged.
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

    explicit CoupleStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events) {}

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

private:
    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
