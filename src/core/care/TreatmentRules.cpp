#include "core/care/TreatmentRules.h"

#include "core/care/Periodicity.h"
#include "core/common/DateRule.h"

namespace TreatmentRules {

namespace {
const QString kNoCare = QStringLiteral("vous avez oublié de séléctionner un soin !");
const QString kBadStart = QStringLiteral("La date de debut du traitement n'est pas correcte !");
const QString kIncomplete = QStringLiteral(" Vous devez séléctionner une date de traitement complète ");
const QString kCareGone = QStringLiteral("Le soin à du être supprimé !, vous devez donc le creer");

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}
} // namespace

Checked<Schedule> checkChange(const Change &change)
{
    using Checking = Checked<Schedule>;
    if (change.treatment == 0)
        return Checking::refused(QStringLiteral("vous avez oublié de séléctionner un traitement!"));
    if (change.care == 0)
        return Checking::refused(kNoCare);
    if (blank(change.day) || blank(change.month) || blank(change.year))
        return Checking::refused(kIncomplete);
    if (!change.start.isValid())
        return Checking::refused(kBadStart);
    if (change.periodicity.trimmed().isEmpty())
        return Checking::refused(QStringLiteral("Vous devez choisir la périodicité des rappels !"));
    const Checked<int> number = Periodicity::readTyped(change.periodicity, change.unit);
    if (!number)
        return Checking::refused(number.reason(), int(Box::Periodicity));
    return Schedule{change.care, change.start, Periodicity{change.unit, number.value()}.code()};
}

QString careGone()
{
    return kCareGone;
}

Checked<Treatment> checkStart(const Start &start, int currentYear)
{
    using Checking = Checked<Treatment>;
    if (blank(start.day) || blank(start.month) || blank(start.year))
        return Checking::refused(kIncomplete);
    if (start.care == 0)
        return Checking::refused(kNoCare);
    if (blank(start.periodicity))
        return Checking::refused(QStringLiteral("Vous devez choisir la périodicités des rappels !"));
    const Checked<int> number = Periodicity::readTyped(start.periodicity, start.unit);
    if (!number)
        return Checking::refused(number.reason(), int(Box::Periodicity));
    const Checked<QDate> date = DateRule::typed(start.day, start.month, start.year, currentYear);
    if (!date)
        return Checking::refused(date.reason() + QStringLiteral(" Le traitement n'a pas été enregistré !"));
    // The care may have left the catalogue since it was chosen.
    if (!start.catalogued || start.catalogued->refSoin != start.care)
        return Checking::refused(kCareGone, int(Box::Care));
    Treatment t;
    t.refSoin = start.care;
    t.dateAdministration = date.value();
    t.periodicite = Periodicity{start.unit, number.value()}.code();
    t.prevenir = start.remind;
    t.observation = start.observation;
    t.nomSoin = start.catalogued->nomSoin;
    return t;
}

Verdict check(const Treatment &treatment)
{
    if (treatment.refSoin <= 0)
        return Verdict::refused(kNoCare);
    // A start typed in its boxes has a year of four digits.
    if (!treatment.dateAdministration.isValid() || treatment.dateAdministration.year() < 1 ||
        treatment.dateAdministration.year() > 9999)
        return Verdict::refused(kBadStart);
    const Checked<Periodicity> periodicity = Periodicity::checkCode(treatment.periodicite);
    if (!periodicity)
        return Verdict::refusedAs(periodicity);
    return Accepted{};
}

Verdict checkNew(const Treatment &treatment, bool catalogued)
{
    const Verdict verdict = check(treatment);
    if (verdict && !catalogued)
        return Verdict::refused(kCareGone);
    return verdict;
}

} // namespace TreatmentRules
