#pragma once

#include "core/reproduction/LayingRules.h"
#include "core/settings/RuleTerms.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class BreedingEvents;

// Layings (Pontes) and their hatching outcomes. Expected hatching dates follow HatchingDate
// with the delay the caller gives. Every write is announced as layingsChanged. A laying and an
// outcome are written only as LayingRules allows (with terms' year and laying label):
// otherwise addLaying and saveOutcome raise RuleRefusal with its reason.
class LayingStore
{
public:
    // One parent as the laying and hatching panels show it.
    struct Parent
    {
        QString ring;
        QString variety;
        QString strain;
        std::optional<int> day;
        std::optional<int> month;
        std::optional<int> year;
    };

    // A laying with its place and outcome.
    struct Laying
    {
        qint64 refPonte = 0;
        qint64 refMating = 0;
        QString aviary;
        int box = 0;
        QDate laid;
        QDate expected; // laid + the delay asked with
        std::optional<int> eggs;
        std::optional<int> alive;
        std::optional<int> dead;
        std::optional<int> clear;
        bool validated = false;
    };

    // A laying shown in full on the hatchings screen.
    struct Detail
    {
        Laying laying;
        Parent male;
        Parent female;
    };

    explicit LayingStore(QSqlDatabase db, BreedingEvents *events = nullptr, RuleTerms terms = {})
        : m_db(std::move(db)), m_events(events), m_terms(std::move(terms))
    {}

    // Matings (refLiaisonCouple) of that year, aviary and box whose couple has these rings.
    QList<qint64> matingsInBox(const QString &year, qint64 refVoliere, int box, const QString &maleRing,
                               const QString &femaleRing) const;
    // The two parents of a mating; nullopt when the mating or one of its records is missing.
    std::optional<std::pair<Parent, Parent>> parentsOf(qint64 refMating) const;

    // A new laying, not yet validated, its outcome left unset.
    qint64 addLaying(qint64 refMating, const QDate &laid, int eggs);

    // Layings of an aviary (by name) expected to hatch in that month, validated or not, in
    // laying-date order.
    QList<Laying> expectedInMonth(const QString &aviary, int year, int month, bool validated, int delay) const;
    // The layings of a box expected on that day with that validation, with their parents.
    QList<Detail> expectedOn(const QString &aviary, int box, const QDate &expected, bool validated, int delay) const;
    // Hatchings not validated, in laying-date order: every one, or those expected from a day on,
    // or those expected on one day.
    enum class Span { All, FromDay, OnDay };
    QList<Laying> pending(int delay, Span span = Span::All, const QDate &day = {}) const;
    // Whether a hatching not validated, of a mating that exists, is expected on that day
    // (whatever its aviary, as the opening reminder asks).
    bool hatchingDueOn(const QDate &day, int delay) const;

    // Writes a laying's outcome and validation. asRead, when given, is the laying as the screen
    // showed it: when another workstation saved its outcome since, the save is refused with
    // EditConflict<Laying> (RuleRefusal when it was deleted).
    void saveOutcome(qint64 refPonte, const LayingRules::Outcome &outcome,
                     const std::optional<Laying> &asRead = std::nullopt);
    // Deletes one laying; false when there was none.
    bool deleteLaying(qint64 refPonte);
    // Validates the hatching expected on that day in that box of the aviary (refVoliere); the
    // layings found, validated only when there is exactly one.
    QList<qint64> validateHatching(qint64 refVoliere, int box, const QDate &expected, int delay);
    // Validates every hatching not validated of a mating that exists; how many were.
    int validateAll();
    // Un-validates every validated hatching of a mating that exists laid in that calendar year;
    // how many were.
    int unvalidateYear(int year);

private:
    void announce() const;
    // A laying's outcome as stored now (counts and validation only); nullopt when it is gone.
    std::optional<Laying> outcomeOf(qint64 refPonte) const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
    RuleTerms m_terms;
};
