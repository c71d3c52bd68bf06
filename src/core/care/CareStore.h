#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class BreedingEvents;

// A catalogue entry (Soins).
struct CareEntry
{
    qint64 refSoin = 0;
    QString nomSoin;
    QString nbjourRappel; // periodicity code
    bool prevenirTraitement = true;
    QString detailAdministration;
    std::optional<int> delaiAttente; // withdrawal period in days; nullopt when none is set
};

// An individual or collective treatment as written and as read back, with the names its
// screens show (care name; ring number and variety, or aviary name).
struct Treatment
{
    qint64 key = 0; // detailSoinIndividuel or detailSoinCollectif
    qint64 refSoin = 0;
    qint64 target = 0; // refFiche or refVoliere
    QDate dateAdministration;
    QString periodicite;
    bool prevenir = true;
    bool fini = false;
    QString observation;

    QString nomSoin;
    QString targetName; // numeroBague or nomVoliere
    QString variete;    // individual treatments only
    std::optional<int> delaiAttente; // the care's withdrawal period, treatments read whole
    QDate dateFin; // the day an individual treatment was finished; invalid while it runs
};

// Care catalogue and treatments (Soins, SoinIndividuel, SoinCollectif). Every write is
// announced as careChanged. A treatment is written only as TreatmentRules::check allows (a new
// one as TreatmentRules::checkNew), a catalogue entry as CatalogueRules::check allows:
// otherwise startIndividual, updateIndividual, startCollective, addCare and updateCare raise
// RuleRefusal.
class CareStore
{
public:
    explicit CareStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // A record's individual treatments follow its alive status: a dead animal's treatments
    // are finished and no longer announced; alive again, they resume with their reminder.
    // A death on `today` ends the running ones that day; those finished before keep their day.
    void followAliveStatus(qint64 refFiche, bool alive, const QDate &today);

    // Catalogue, in storage order.
    QList<CareEntry> catalogue() const;
    bool catalogueEmpty() const;
    // The first entry of exactly that name.
    std::optional<CareEntry> careNamed(const QString &name) const;
    qint64 addCare(const CareEntry &entry);
    void updateCare(const CareEntry &entry);
    // Treatments made from the care stay; they drop out of the lists that join with Soins.
    void removeCare(qint64 refSoin);

    // Individual treatments.
    qint64 startIndividual(const Treatment &treatment);
    // One treatment per animal, care and start date, finished or not.
    bool individualExists(qint64 refSoin, qint64 refFiche, const QDate &start) const;
    // The treatments of the animals of that ring number, running or finished, newest start first.
    QList<Treatment> treatmentsOfRing(const QString &ring, bool finished) const;
    std::optional<Treatment> individual(qint64 key) const;
    // Every individual treatment of one animal, running or finished, with its care.
    QList<Treatment> treatmentsOf(qint64 refFiche) const;
    // Writes care, start, periodicity, reminder and observation of an existing treatment.
    // asRead, when given, is the treatment as the screen read it: when another workstation saved
    // it since, the save is refused with EditConflict<Treatment> (RuleRefusal when deleted).
    void updateIndividual(const Treatment &treatment, const std::optional<Treatment> &asRead = std::nullopt);
    // Finished on that day: its last dose is the last one due by then.
    void finishIndividual(qint64 key, const QDate &day);
    void removeIndividual(qint64 key);

    // Collective treatments.
    qint64 startCollective(const Treatment &treatment);
    void removeCollective(qint64 key);
    // Every collective treatment whose care and aviary still exist, with the care's name and
    // withdrawal period and the aviary's name.
    QList<Treatment> collectiveTreatments() const;

    // Running treatments whose care and animal (or aviary) still exist, one query each, in
    // storage order: key, start, periodicity and the names (what the follow-up shows).
    QList<Treatment> runningIndividual() const;
    QList<Treatment> runningCollective() const;

    // Whether a running treatment that asks to be reminded has an administration today:
    // individual ones first, collective ones only when no individual one is due.
    bool anyReminderDue(const QDate &today) const;

private:
    void announce() const;
    // Another entry holds the entry's name, and the entry (refSoin 0: a new one) does not hold it already.
    bool nameTaken(const CareEntry &entry) const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
