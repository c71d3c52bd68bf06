/*
 * Applies the ring-number rules to records the caller has already fetched, without touching the
 * database. It returns either the accepted value or a refusal in the wording of the given screen.
 */
#include "core/records/RecordRules.h"

#include "core/records/RingNumber.h"

namespace RecordRules {

namespace {
QString forgotten(const QString &ringLabel)
{
    return QStringLiteral("Vous Avez oublié de saisir un numero de ") + ringLabel;
}
} // namespace

Checked<QString> ringNumber(const QString &typed, const QList<Record> &holders, qint64 self, const QString &kept,
                            const QString &ringLabel, Screen screen)
{
    const QString ring = RingNumber::normalized(typed);
    if (ring.isEmpty())
        return Checked<QString>::refused(forgotten(ringLabel));
    // The typed value is compared after normalization, so blanks around it do not defeat the match
    // with the kept number.
    if (self != 0 && ring == kept)
        return ring;
    // The record being saved is skipped. The first other holder returns at once, so any other
    // holder means a refusal.
    for (const Record &other : holders) {
        if (other.refFiche == self)
            continue;
        if (screen == Screen::NewRecord)
            return Checked<QString>::refused(QStringLiteral(" Cette fiche éxiste déja "));
        return Checked<QString>::refused(
            QStringLiteral("Le numéro de %1 « %2 » appartient déjà à une autre fiche : choisissez-en un autre.")
                .arg(ringLabel, ring));
    }
    return ring;
}

Checked<Record> existingRecord(const QString &typed, const QList<Record> &holders, const QString &ringLabel)
{
    if (RingNumber::normalized(typed).isEmpty())
        return Checked<Record>::refused(forgotten(ringLabel));
    // Several holders are not an error: the first one is returned.
    if (holders.isEmpty())
        return Checked<Record>::refused(QStringLiteral(" Cette fiche n'éxiste pas "));
    return holders.first();
}

} // namespace RecordRules
