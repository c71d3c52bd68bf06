/*
 * Deletes a record once the user agrees, and removes its couples first when it belongs to any.
 * Both remove and removeRing go through mayGo, which calls removeCouples. A record with couples is
 * settled by the couples question alone. A record without couples gets the caller's confirmation
 * instead. Only after that does the record itself go through RecordStore.
 */
#include "core/reproduction/RecordDeletion.h"

namespace {
const QString kConfirmTitle = QStringLiteral("Attention !");
} // namespace

RecordDeletion::Couples RecordDeletion::removeCouples(qint64 refFiche)
{
    const QList<qint64> couples = m_couples.couplesOfRecord(refFiche);
    if (couples.isEmpty())
        return Couples::None;
    if (!m_dialogue.agrees(
            QStringLiteral("Cette fiche fait partie d'un ou plusieurs accouplements, en la supprimant vous effacerez "
                           "ses informations d'ascendance et de descendance, êtes vous sur de vouloir effacer cette "
                           "fiche ?"),
            QStringLiteral("Attention"))) {
        m_dialogue.say(QStringLiteral("couple non supprimé"));
        // Refusing the couples question keeps the record as well: mayGo turns Kept into false and
        // never asks the confirmation.
        return Couples::Kept;
    }
    m_couples.deleteCouples(couples);
    // Set before the message, so couplesDeleted stays true even if a later step throws.
    m_couplesDeleted = true;
    m_dialogue.say(QStringLiteral("couple supprimé"));
    return Couples::Deleted;
}

bool RecordDeletion::mayGo(qint64 refFiche, const QString &confirmation)
{
    switch (removeCouples(refFiche)) {
    case Couples::Deleted:
        return true;
    case Couples::Kept:
        return false;
    case Couples::None:
        break;
    }
    return m_dialogue.agrees(confirmation, kConfirmTitle);
}

bool RecordDeletion::remove(const Record &record)
{
    if (!mayGo(record.refFiche,
               QStringLiteral("Etes Vous certain de vouloir supprimer la fiche ? ") + record.numeroBague))
        return false;
    m_records.remove(record.refFiche);
    return true;
}

void RecordDeletion::removeRing(const QString &ring)
{
    // A ring number held by several records names none: only the confirmation is asked.
    if (!mayGo(m_records.onlyRecord(ring, m_dialogue.tell),
               QStringLiteral("Êtes vous sur de vouloir supprimer la fiche ") + ring + QStringLiteral(" ?")))
        return;
    // The records are looked up again after the questions. Zero, one or several matches choose the
    // message, and only a single match is deleted.
    const QList<Record> found = m_records.recordsWithRing(ring);
    if (found.isEmpty()) {
        m_dialogue.say(QStringLiteral("Cette fiche n'existe plus !"));
    } else if (found.size() == 1) {
        m_records.remove(found.first().refFiche);
        m_dialogue.say(QStringLiteral("La Fiche ") + ring + QStringLiteral(" a été supprimée !"));
    } else {
        m_dialogue.say(QStringLiteral(" 2 fiches portant le meme nom (Veuillez contacter le support technique)"));
    }
}
