/*
 * Checks a treatment before it is saved. The answer is either what to write or the first French
 * reason to refuse. checkChange tests the record's boxes in a fixed order and stops at the first
 * fault, while check tests a Treatment as the store gets it. Both share the no-care and bad-start
 * messages, so the two paths word those refusals alike.
 */
#include "core/care/TreatmentRules.h"

#include "core/care/Periodicity.h"

namespace TreatmentRules {

namespace {
const QString kNoCare = QStringLiteral("vous avez oublié de séléctionner un soin !");
const QString kBadStart = QStringLiteral("La date de debut du traitement n'est pas correcte !");
} // namespace

Checked<Schedule> checkChange(const Change &change)
{
    using Checking = Checked<Schedule>;
    if (change.treatment == 0)
        return Checking::refused(QStringLiteral("vous avez oublié de séléctionner un traitement!"));
    if (change.care == 0)
        return Checking::refused(kNoCare);
    // Blank boxes are refused here, ahead of the start test, so they get the incomplete-date
    // wording rather than kBadStart.
    if (change.day.trimmed().isEmpty() || change.month.trimmed().isEmpty() || change.year.trimmed().isEmpty())
        return Checking::refused(QStringLiteral(" Vous devez séléctionner une date de traitement complète "));
    if (!change.start.isValid())
        return Checking::refused(kBadStart);
    if (change.periodicity.trimmed().isEmpty())
        return Checking::refused(QStringLiteral("Vous devez choisir la périodicité des rappels !"));
    const Checked<int> number = Periodicity::readTyped(change.periodicity, change.unit);
    if (!number)
        return Checking::refused(number.reason(), int(Box::Periodicity));
    return Schedule{change.care, change.start, Periodicity{change.unit, number.value()}.code()};
}

Verdict check(const Treatment &treatment)
{
    if (treatment.refSoin <= 0)
        return Verdict::refused(kNoCare);
    if (!treatment.dateAdministration.isValid())
        return Verdict::refused(kBadStart);
    const Checked<Periodicity> periodicity = Periodicity::checkCode(treatment.periodicite);
    if (!periodicity)
        return Verdict::refusedAs(periodicity);
    return Accepted{};
}

} // namespace TreatmentRules
