#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The matings of one couple as the mating grids show them: each with its aviary's name.
class CoupleMatingStore
{
  public:
    struct Mating {
        qint64 refLiaisonCouple = 0;
        qint64 refCouple = 0;
        int jourAccouplement = 0;
        int moisAccouplement = 0;
        QString annee;
        QString nomVoliere;
        int numeroCase = 0;
    };

    explicit CoupleMatingStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The couple's matings placed in an existing aviary, for one year (compared as text)
    // or for every year when year is nullopt, in storage order.
    QList<Mating> matings(qint64 refCouple, const std::optional<QString> &year) const;

  private:
    QSqlDatabase m_db;
};
