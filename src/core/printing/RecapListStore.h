#pragma once

#include "core/printing/Report.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

// The rows of the recap lists and of the upcoming hatchings, named as the report layouts bind
// them. Sort keys always apply in their fixed order; rows equal on every key (or every row,
// with no key) come in key order.
class RecapListStore
{
public:
    // Which animals, or matings, are left out.
    struct Exclusions
    {
        bool dead = false; // "Exclure les non vivants"
        bool sold = false; // "Exclure les Vendus"
    };
    // The animals list: ring number, sex, variety, birth year.
    struct AnimalSort
    {
        bool ring = true, sex = false, variety = false, birthYear = false;
    };
    // The matings list: box, aviary, mating date (month then day).
    struct MatingSort
    {
        bool box = true, aviary = true, date = false;
    };

    explicit RecapListStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // Animals born in that year. Columns: refFiche, numeroBague, sexe, variete, photographie,
    // anneeNaissance, souche, vivant, vente.
    QList<Report::Row> animals(int year, const AnimalSort &sort, const Exclusions &exclude) const;
    // Matings of that year (one row per mating), both partners kept by the exclusions.
    // Columns as prtResumeCouple binds them, with refCouple, refMale, refFemelle, venteMale and
    // venteFemelle.
    QList<Report::Row> matings(const QString &year, const MatingSort &sort, const Exclusions &exclude) const;
    // Layings whose hatching is not confirmed and is expected today or later: the laying date
    // plus the breeding's hatching delay (18 days when the breeding has none), by laying date.
    // Columns as PrtEclosions binds them: eclosion (a date), nomVoliere, numeroCase.
    QList<Report::Row> upcomingHatchings(const QDate &today) const;
    // The same with the delay given.
    QList<Report::Row> upcomingHatchings(const QDate &today, int delay) const;
    // The hatching delay the upcoming hatchings count with.
    int hatchingDelay() const;

private:
    QList<Report::Row> rows(const QString &statement, const QVariantList &values) const;

    QSqlDatabase m_db;
};
