#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the breeding book and the aviary diagram read, in a bounded number of queries per
// page: the matings of an aviary and year once, the layings and the products of a range of
// boxes in one query each. Reads only: the validations the book asks are LayingStore's.
class BreedingBookStore
{
public:
    // A mating of the aviary and year, with both partners.
    struct Mating
    {
        qint64 refLiaisonCouple = 0;
        qint64 refCouple = 0;
        int numeroCase = 0;
        QString maleRing;
        QString maleVariety;
        QString femaleRing;
        QString femaleVariety;
        std::optional<int> maleBirthYear;
        std::optional<int> femaleBirthYear;
    };

    // A laying whose hatching is not validated yet.
    struct PendingLaying
    {
        qint64 refPonte = 0;
        int numeroCase = 0;
        QDate datePonte; // invalid when the stored text is not a date
    };

    // A product (EnfantsParents joined to its record) of a mating of the aviary and year.
    struct Product
    {
        qint64 refDetailAccouplement = 0;
        qint64 refCouple = 0; // the couple named by the product link
        int numeroCase = 0;
        QString ring;
        QString variety;
        QString sex;
        std::optional<int> birthMonth;
    };

    explicit BreedingBookStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The matings of an aviary for a year (compared as text), in storage order.
    QList<Mating> matings(qint64 refVoliere, const QString &year) const;
    // The layings not validated of boxes firstBox..lastBox of the aviary whose mating belongs
    // to the year or to the year before, in storage order.
    QList<PendingLaying> pendingLayings(qint64 refVoliere, const QString &year, int firstBox, int lastBox) const;
    // The products of the matings of the year in boxes firstBox..lastBox of the aviary, in
    // link order.
    QList<Product> products(qint64 refVoliere, const QString &year, int firstBox, int lastBox) const;
    // The products of every mating of the aviary and year, in link order.
    QList<Product> products(qint64 refVoliere, const QString &year) const;

    // The key of the first couple whose male and female carry these ring numbers; 0 when none.
    qint64 TrouveRefCouple(const QString &maleRing, const QString &femaleRing) const;

private:
    QSqlDatabase m_db;
};
