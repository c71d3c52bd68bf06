/*
 * Turns the catalogue editor's form into a CareEntry, and checks an entry before the store writes
 * it; both refuse with the French reason the user sees. read stops at the first failing box, in
 * the order name, periodicity, withdrawal, and tags the refusal with that Box so the focus can go
 * back there. check applies the same bounds to a stored entry through Periodicity::checkCode and
 * Withdrawal::readTyped, and refuses a duplicate name last.
 */
#include "core/care/CatalogueRules.h"

#include "core/care/Periodicity.h"
#include "core/care/Withdrawal.h"

namespace CatalogueRules {

namespace {
const QString kNoName = QStringLiteral("Vous devez saisir au moins le nom du soin ");
const QString kNothingSaved = QStringLiteral(" Rien n'a été enregistré.");
} // namespace

Checked<CareEntry> read(const Form &form)
{
    using Reading = Checked<CareEntry>;
    // A name of only spaces is refused, but an accepted name is stored untrimmed.
    if (form.name.trimmed().isEmpty())
        return Reading::refused(kNoName, int(Box::Name));
    const Checked<int> number = Periodicity::readTyped(form.periodicity, form.unit);
    if (!number)
        return Reading::refused(number.reason() + kNothingSaved, int(Box::Periodicity));
    const Checked<std::optional<int>> withdrawal = Withdrawal::readTyped(form.withdrawal);
    if (!withdrawal)
        return Reading::refused(withdrawal.reason() + kNothingSaved, int(Box::Withdrawal));
    CareEntry entry;
    entry.nomSoin = form.name;
    // A number of 0 (empty box) makes code() write "0", so unit and number 0 are stored as no
    // recall whatever letter the unit holds.
    entry.nbjourRappel = Periodicity{form.unit, number.value()}.code();
    entry.prevenirTraitement = form.remind;
    entry.detailAdministration = form.administration;
    entry.delaiAttente = withdrawal.value();
    return entry;
}

Verdict check(const CareEntry &entry, bool nameTaken)
{
    if (entry.nomSoin.trimmed().isEmpty())
        return Verdict::refused(kNoName);
    const Checked<Periodicity> periodicity = Periodicity::checkCode(entry.nbjourRappel);
    if (!periodicity)
        return Verdict::refusedAs(periodicity);
    if (entry.delaiAttente) {
        // The stored days are turned back into text so the withdrawal bounds of the box apply
        // unchanged.
        const Checked<std::optional<int>> withdrawal = Withdrawal::readTyped(QString::number(*entry.delaiAttente));
        if (!withdrawal)
            return Verdict::refusedAs(withdrawal);
    }
    // The editor finds an entry by its name: a second entry of that name could never be reached.
    if (nameTaken)
        return Verdict::refused(QStringLiteral("Le soin ") + entry.nomSoin +
                                QStringLiteral(" existe déjà dans la liste des soins."));
    return Accepted{};
}

} // namespace CatalogueRules
