/*
 * Works out withdrawal periods from treatments and turns the one that matters into a question.
 * lastDose finds the dose a period counts from, through TreatmentRecall and the periodicity parsed
 * from the treatment's code. endOf adds the care's delay to that dose, and weigh does the same for
 * concern, keeping the treatment that ends last. readTyped reads the delay box, and question words
 * a concern for the screen.
 */
#include "core/care/Withdrawal.h"

#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"

namespace Withdrawal {

namespace {
// The dose the period counts from (see endOf); nullopt when a finished treatment had none.
std::optional<QDate> lastDose(const Treatment &t, const QDate &today)
{
    const Periodicity p = Periodicity::parse(t.periodicite);
    if (t.fini) {
        // A finished treatment counts doses only up to its end day, or up to today when that day
        // is unknown or still to come.
        const QDate until = t.dateFin.isValid() ? std::min(t.dateFin, today) : today;
        return TreatmentRecall::lastAdministration(t.dateAdministration, p.number, p.unit, until);
    }
    // An unfinished treatment with no dose due yet falls back to its start, so this branch never
    // gives nullopt.
    return TreatmentRecall::lastAdministration(t.dateAdministration, p.number, p.unit, today)
        .value_or(t.dateAdministration);
}

// Keeps in found the treatment's concern when it ends after the one found so far.
void weigh(const Treatment &t, const QString &aviary, const QDate &today, std::optional<Concern> *found)
{
    if (!t.dateAdministration.isValid())
        return;
    const std::optional<QDate> dose = lastDose(t, today);
    if (!dose)
        return;
    // Running means more doses are coming: the treatment is not finished and its periodicity has a
    // recall. Such a treatment concerns the animal even when its period has already ended.
    const bool running = !t.fini && Periodicity::parse(t.periodicite).hasRecall();
    // A care without a delay ends on the dose day itself, unlike endOf, which gives nullopt for
    // it.
    const QDate ends = dose->addDays(t.delaiAttente.value_or(0));
    // For example, a last dose on day D with a delay of 5 ends on D+5. Checked on D+5 it still
    // counts; on D+6 it is dropped unless it is running.
    if (!running && ends < today)
        return;
    // Only a strictly later end replaces the one found. On a tie the first one weighed stays,
    // which is why own treatments are weighed before collective ones.
    if (!*found || ends > (*found)->ends)
        *found = Concern{t.nomSoin, ends, running, aviary};
}
} // namespace

Checked<std::optional<int>> readTyped(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return std::optional<int>();
    // At most four characters, each an ASCII digit. A sign, an inner blank or a decimal point is
    // refused, and toInt cannot overflow.
    bool digits = typed.size() <= 4;
    for (const QChar c : typed)
        digits = digits && c.isDigit() && c.unicode() < 128;
    // For example, "3651" passes the digit test but exceeds MaxDays and is refused. "0" is kept as
    // a period of zero days, which is distinct from an empty box.
    if (!digits || typed.toInt() > MaxDays)
        return Checked<std::optional<int>>::refused(
            QStringLiteral("Le délai d'attente s'écrit en jours, de 0 à %1 (laissez la case vide s'il n'y en a pas).")
                .arg(MaxDays));
    return std::optional<int>(typed.toInt());
}

std::optional<QDate> endOf(const Treatment &treatment, const QDate &today)
{
    if (!treatment.delaiAttente || !treatment.dateAdministration.isValid())
        return std::nullopt;
    const std::optional<QDate> dose = lastDose(treatment, today);
    return dose ? std::optional<QDate>(dose->addDays(*treatment.delaiAttente)) : std::nullopt;
}

std::optional<Concern> concern(const QList<Treatment> &own, const QList<Treatment> &collective, const QDate &today)
{
    std::optional<Concern> found;
    for (const Treatment &t : own)
        weigh(t, QString(), today, &found);
    for (const Treatment &t : collective)
        if (t.delaiAttente)
            weigh(t, t.targetName, today, &found);
    return found;
}

QString question(const Concern &concern)
{
    const QString date = TreatmentRecall::shortDate(concern.ends);
    // There are four wordings, collective or own, each either running or not. The running ones say
    // the period lasts at least until the date.
    if (!concern.aviary.isEmpty() && concern.running)
        return QStringLiteral("Le soin collectif « %1 » est en cours pour « %2 » : son délai d'attente court au moins "
                              "jusqu'au %3, et ce sujet a pu le recevoir. Voulez-vous quand même le déclarer "
                              "consommé ?")
            .arg(concern.care, concern.aviary, date);
    if (!concern.aviary.isEmpty())
        return QStringLiteral("Le soin collectif « %1 » donné à « %2 » a un délai d'attente qui court jusqu'au %3, et "
                              "ce sujet a pu le recevoir. Voulez-vous quand même le déclarer consommé ?")
            .arg(concern.care, concern.aviary, date);
    if (concern.running)
        return QStringLiteral("Ce sujet est en cours de traitement avec le soin « %1 » : son délai d'attente court "
                              "au moins jusqu'au %2. Voulez-vous quand même le déclarer consommé ?")
            .arg(concern.care, date);
    return QStringLiteral("Ce sujet a reçu le soin « %1 » : son délai d'attente court jusqu'au %2. Voulez-vous quand "
                          "même le déclarer consommé ?")
        .arg(concern.care, date);
}

} // namespace Withdrawal
