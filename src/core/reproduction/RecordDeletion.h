#pragma once

#include "core/common/Dialogue.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleStore.h"

#include <QString>

// Deleting a record: the record screen's "SUPPRIMER" and the breeding book's "Supprimer ce
// produit", with the words each shows. A record that is the male or the female of couples goes
// only with them, once the user agrees: the couples are deleted ("couple supprimé"), then the
// record without another question. A record of no couple goes once the user confirms it. Only
// those Couples rows and the Identites row are deleted: matings, layings, product links and
// values stay. A step done stays done when a later one fails (NidarelError).
class RecordDeletion
{
public:
    RecordDeletion(RecordStore records, CoupleStore couples, Dialogue dialogue)
        : m_records(std::move(records)), m_couples(std::move(couples)), m_dialogue(std::move(dialogue))
    {}

    // The record screen: the record it shows. True when the record is deleted.
    bool remove(const Record &record);
    // The breeding book: the record of the ring number its list shows, said deleted, missing or
    // held by two records.
    void removeRing(const QString &ring);

    // Whether the record's couples went, even when a later step failed.
    bool couplesDeleted() const { return m_couplesDeleted; }

private:
    enum class Couples { None, Deleted, Kept };
    // The record's couples, deleted when the user agrees (SupprimeCouples).
    Couples removeCouples(qint64 refFiche);
    // The record itself: its couples first, else the confirmation asked.
    bool mayGo(qint64 refFiche, const QString &confirmation);

    RecordStore m_records;
    CoupleStore m_couples;
    Dialogue m_dialogue;
    bool m_couplesDeleted = false;
};
