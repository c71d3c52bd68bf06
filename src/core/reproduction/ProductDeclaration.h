#pragma once

#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleStore.h"

#include <QString>
#include <functional>
#include <optional>

// Declaring a record a product of a couple's mating of its birth year (the new-record screen
// with "Je veux enregistrer la fiche parents"). The screen first checks the birth date and the
// two parents (its panels); this operation then finds the couple, has the record saved, and
// links it to the mating, in this order. Each outcome has its message (message()), which the
// screen shows. Database failures arrive as NidarelError; the steps already done stay done.
class ProductDeclaration
{
public:
    enum class Outcome {
        NoCouple,         // the male and the female form no couple
        RecordNotSaved,   // saving the record itself failed (it said why)
        AlreadyProduct,   // the record is already some couple's product
        NoMatingThatYear, // the couple has no mating in the birth year: the record stays without parents
        RecordMissing,    // the record's ring number does not lead to exactly one record
        MatingNotChosen,  // several matings and none was chosen
        Declared          // the product link is written
    };

    struct Request
    {
        QString maleRing;
        QString femaleRing;
        QString childRing;
        QString year; // the birth year as typed (trimmed)
    };

    // Said on the way, as the program always said them, without stopping: a ring number that
    // leads to several records, a male and a female that form several couples.
    using Notify = std::function<void(const QString &message)>;
    // Saves the record itself; false when it could not be saved (after saying why).
    using SaveRecord = std::function<bool()>;
    // Asks which of the couple's matings of that year the record comes from; nullopt or 0 when
    // none is chosen (the hand-off to the mating choice).
    using ChooseMating = std::function<std::optional<qint64>(qint64 couple, const QString &year)>;

    ProductDeclaration(RecordStore records, CoupleStore couples, Notify notify = {})
        : m_records(std::move(records)), m_couples(std::move(couples)), m_notify(std::move(notify))
    {}

    Outcome declare(const Request &request, const SaveRecord &saveRecord, const ChooseMating &chooseMating);

    // What the screen says of an outcome: year is the birth year asked, ringLabel the breeder's
    // word for a ring number.
    static QString message(Outcome outcome, const QString &year, const QString &ringLabel);

private:
    // The key of the only couple of this male and female; 0 when none or several (said).
    qint64 onlyCouple(qint64 male, qint64 female);

    RecordStore m_records;
    CoupleStore m_couples;
    Notify m_notify;
};
