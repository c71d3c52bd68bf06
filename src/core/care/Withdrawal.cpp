#include "care/Withdrawal.h"

#include "care/Periodicity.h"
#include "care/TreatmentRecall.h"

namespace Withdrawal {

namespace {
// The administration the period counts from: the last so far, or the start not yet reached.
QDate countedFrom(const Treatment &t, const QDate &today)
{
    const Periodicity p = Periodicity::parse(t.periodicite);
    return TreatmentRecall::lastAdministration(t.dateAdministration, p.number, p.unit, today)
        .value_or(t.dateAdministration);
}
} // namespace

bool readTyped(const QString &text, std::optional<int> *days, QString *error)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        *days = std::nullopt;
        return true;
    }
    bool digits = typed.size() <= 4;
    for (const QChar c : typed)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits || typed.toInt() > MaxDays) {
        *error = QStringLiteral("Le délai d'attente s'écrit en jours, de 0 à %1 (laissez la case vide s'il n'y en a "
                                "pas).")
                     .arg(MaxDays);
        return false;
    }
    *days = typed.toInt();
    return true;
}

std::optional<QDate> endOf(const Treatment &treatment, const QDate &today)
{
    if (!treatment.delaiAttente || !treatment.dateAdministration.isValid())
        return std::nullopt;
    return countedFrom(treatment, today).addDays(*treatment.delaiAttente);
}

std::optional<Concern> concern(const QList<Treatment> &treatments, const QDate &today)
{
    std::optional<Concern> found;
    for (const Treatment &t : treatments) {
        if (!t.dateAdministration.isValid())
            continue;
        const bool running = !t.fini && Periodicity::parse(t.periodicite).hasRecall();
        const QDate ends = endOf(t, today).value_or(countedFrom(t, today));
        if (!running && ends < today)
            continue;
        if (!found || ends > found->ends)
            found = Concern{t.nomSoin, ends, running};
    }
    return found;
}

QString question(const Concern &concern)
{
    const QString date = TreatmentRecall::shortDate(concern.ends);
    if (concern.running)
        return QStringLiteral("Ce sujet est en cours de traitement avec le soin « %1 » : son délai d'attente court "
                              "au moins jusqu'au %2. Voulez-vous quand même le déclarer consommé ?")
            .arg(concern.care, date);
    return QStringLiteral("Ce sujet a reçu le soin « %1 » : son délai d'attente court jusqu'au %2. Voulez-vous quand "
                          "même le déclarer consommé ?")
        .arg(concern.care, date);
}

} // namespace Withdrawal
