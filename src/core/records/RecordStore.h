#pragma once

#include "core/common/Checked.h"
#include "core/records/Record.h"
#include "core/records/RecordKey.h"
#include "core/records/RecordRules.h"
#include "core/records/RecordSheetData.h"
#include "core/settings/RuleTerms.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class BreedingEvents;
namespace Sql {
class Row;
}

// Records (Identites), their characteristic values (Liaisons) and product links. Every write
// is announced as recordsChanged. A record is written only as its rules allow (RecordRules for
// the ring number, BirthDateRule for the birth date, with terms' year and ring-number label):
// otherwise insert, update and updateIdentity raise RuleRefusal with the rule's reason.
class RecordStore
{
public:
    explicit RecordStore(QSqlDatabase db, BreedingEvents *events = nullptr, RuleTerms terms = {})
        : m_db(std::move(db)), m_events(events), m_terms(std::move(terms))
    {}

    // A record read from columns 0 to 13 of a row, in the order refFiche, numeroBague, sexe,
    // variete, souche, photographie, jourNaissance, moisNaissance, anneeNaissance, vivant, vente,
    // consomation, refPharmacie, MemoIdentites.
    static Record fromRow(const Sql::Row &row);

    // Records born in a year, in storage order or by ring number.
    QList<Record> recordsOfYear(int year, bool byRingNumber = false) const;
    // The keys and ring numbers of the same records, in the same order: what a screen needs
    // to move through a year without reading every row.
    QList<RecordKey> keysOfYear(int year, bool byRingNumber = false) const;
    // The same, from a damaged file: the records of the year that can still be read, each read
    // alone so that a damaged page loses only its own records. Raises NidarelError when even the
    // list of the year's keys cannot be read.
    QList<RecordKey> readableKeysOfYear(int year, bool byRingNumber = false) const;
    std::optional<Record> record(qint64 refFiche) const;
    // Records with this ring number, compared as RingNumber::same does.
    QList<Record> recordsWithRing(const QString &ringNumber) const;
    // The key of the only record with this ring number; 0 when none, or when several: then
    // said through tell ("Plus d'un enregistrement"), as the screens always said it.
    qint64 onlyRecord(const QString &ringNumber, const std::function<void(const QString &)> &tell) const;
    bool isEmpty() const;

    // The ring-number rule (RecordRules::ringNumber) on this breeding's records: the number a
    // record may be saved under; self is the record saved, 0 for a new one.
    Checked<QString> checkRing(const QString &typed, qint64 self, RecordRules::Screen screen) const;
    // The record the new-record screen declares again (RecordRules::existingRecord).
    Checked<Record> existingRecord(const QString &typed) const;

    // A new record with its empty Liaisons row, in one transaction. Returns its key.
    // Ring numbers are stored normalized (RingNumber), here and in update().
    // Birth day and month are written only when given; sexe only when not empty.
    // Checked as the new-record screen checks it.
    qint64 insert(const Record &record);
    // Writes every editable identity field of the record, checked as the edit screen checks it.
    // asRead is the record as the screen read it: when another workstation saved it since, the
    // save is refused with EditConflict<Record> (RuleRefusal when it was deleted).
    void update(const Record &record, const Record &asRead);
    // Declaring an existing record a product: overwrites its birth date, variety, strain and
    // comment; the birth date checked as the new-record screen checks it.
    void updateIdentity(qint64 refFiche, int day, int month, const std::optional<int> &year, const QString &variete,
                        const QString &souche, const QString &memo);
    void setSex(qint64 refFiche, const QString &sexe);
    // Alive status only; the record's treatments follow it through CareStore.
    void setAlive(qint64 refFiche, bool alive);
    // Alive status and the record's individual treatments with it (CareStore::followAliveStatus),
    // in one transaction: a failure leaves both as they were. Announces recordsChanged and
    // careChanged once written. A death ends the running treatments on `today`.
    void setAliveWithTreatments(qint64 refFiche, bool alive, const QDate &today);
    void setSold(qint64 refFiche, bool sold);
    void setEaten(qint64 refFiche, bool eaten);
    // Deletes the Identites row only.
    void remove(qint64 refFiche);

    CharacteristicValues values(qint64 refFiche) const;
    // Writes Car n (1..13), creating the record's Liaisons row when it has none.
    void setValue(qint64 refFiche, int n, const QString &value);

    // The record with its values and its parents' ring numbers, in one query; nullopt when
    // the record does not exist.
    std::optional<RecordSheetData> sheetData(qint64 refFiche) const;

    // Product links (EnfantsParents).
    bool isProduct(qint64 refFiche) const;
    void addProduct(qint64 refFiche, qint64 refCouple, qint64 refDetailAccouplement);

private:
    void announce() const;
    // Raises RuleRefusal when BirthDateRule refuses the date.
    void refuseBirthDate(const std::optional<int> &day, const std::optional<int> &month, const std::optional<int> &year,
                         RecordRules::Screen screen) const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
    RuleTerms m_terms;
};
