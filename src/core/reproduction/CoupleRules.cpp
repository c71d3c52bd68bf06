/*
 * Turns the typed mating fields into a NewMating, re-checks a stored mating by the same rules, and
 * checks one parent's ring number, each returning the first French refusal it meets. readMating
 * and checkMating share the box range, the year rule of YearRule::listedYear and the date check,
 * so the screen and the store refuse the same matings. checkRing looks only at the first record
 * found and, when that record's sex is undeclared, offers to declare it instead of refusing.
 */
#include "core/reproduction/CoupleRules.h"

#include "core/common/YearRule.h"

#include <QDate>

namespace {
const QString kMale = QStringLiteral("Male");
const QString kFemelle = QStringLiteral("Femelle");
const QString kNoAviary = QStringLiteral("Vous devez choisir une volière !");
const QString kYearSubject = QStringLiteral("L'année d'accouplement");

// A whole number written with digits only (blanks around allowed).
std::optional<int> digitsOnly(const QString &text)
{
    const QString t = text.trimmed();
    // Nine digits at most keeps toInt within int range (999999999 is below 2147483647); an empty
    // or blank text gives nullopt.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    // Any sign, inner blank or decimal point refuses the text: " 12 " gives 12, but "1 2", "-3"
    // and "4.0" give nullopt.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

QString boxReason(const QString &box, const CoupleStore::Aviary &aviary)
{
    // The range shown is the aviary's own count, e.g. "(cases de 1 à 12)" for an aviary of 12
    // boxes.
    return QStringLiteral("La case ") + box + QStringLiteral(" n'existe pas dans la volière ") + aviary.nomVoliere +
           QStringLiteral(" (cases de 1 à %1).").arg(aviary.nombreMaxCase);
}

QString dateReason(const QString &day, const QString &month, const QString &year)
{
    // The parts are shown as typed, so the user sees the text they entered, not the numbers read
    // from it.
    return QStringLiteral("La date d'accouplement ") + day + QStringLiteral("/") + month + QStringLiteral("/") + year +
           QStringLiteral(" n'est pas une date valide.");
}
} // namespace

Checked<CoupleStore::NewMating> CoupleRules::readMating(const MatingForm &form, int currentYear)
{
    using Reading = Checked<CoupleStore::NewMating>;
    // The order of checks decides which reason is shown: an empty aviary name wins over an empty
    // box, and both win over an unknown aviary name.
    if (form.aviaryName.isEmpty())
        return Reading::refused(kNoAviary);
    if (form.box.isEmpty())
        return Reading::refused(QStringLiteral("Vous devez saisir un numero de case !"));
    if (!form.aviary)
        return Reading::refused(QStringLiteral("La volière ") + form.aviaryName +
                                QStringLiteral(" n'existe pas, veuillez la choisir dans la liste."));
    const std::optional<int> box = digitsOnly(form.box);
    // With 12 boxes, "0", "13" and "abc" are all refused with the same box reason.
    if (!box || *box < 1 || *box > form.aviary->nombreMaxCase)
        return Reading::refused(boxReason(form.box.trimmed(), *form.aviary));

    CoupleStore::NewMating mating;
    mating.refVoliere = form.aviary->refVoliere;
    mating.numeroCase = *box;
    // The year is checked only once the box is accepted, so a bad box is reported before a bad
    // year.
    const Checked<int> year = YearRule::listedYear(form.year, currentYear, kYearSubject);
    if (!year)
        return Reading::refusedAs(year);
    // The year is stored as the number printed again, so blanks around it are dropped.
    mating.annee = QString::number(year.value());
    // Typing either day or month requires both; day "5" with an empty month is refused.
    if (!form.day.trimmed().isEmpty() || !form.month.trimmed().isEmpty()) {
        const std::optional<int> day = digitsOnly(form.day);
        const std::optional<int> month = digitsOnly(form.month);
        // QDate does the calendar check: 29/2/2023 is refused, 29/2/2024 accepted. The reason
        // quotes the typed year, not the normalised one.
        if (!day || !month || !QDate(year.value(), *month, *day).isValid())
            return Reading::refused(dateReason(form.day.trimmed(), form.month.trimmed(), form.year.trimmed()));
        mating.jourAccouplement = *day;
        mating.moisAccouplement = *month;
    }
    // With day and month both blank, they keep the NewMating defaults of 0/0, meaning an undated
    // mating.
    return mating;
}

Verdict CoupleRules::checkMating(const CoupleStore::NewMating &mating, const std::optional<CoupleStore::Aviary> &aviary,
                                 int currentYear)
{
    if (!aviary)
        return Verdict::refused(kNoAviary);
    // A stored box of 0 is refused here too, since the range starts at 1.
    if (mating.numeroCase < 1 || mating.numeroCase > aviary->nombreMaxCase)
        return Verdict::refused(boxReason(QString::number(mating.numeroCase), *aviary));
    const Checked<int> year = YearRule::listedYear(mating.annee, currentYear, kYearSubject);
    if (!year)
        return Verdict::refusedAs(year);
    // Only 0/0 counts as undated; day 5 with month 0 makes QDate(year, 0, 5), which is invalid, so
    // it is refused.
    const bool dated = mating.jourAccouplement != 0 || mating.moisAccouplement != 0;
    if (dated && !QDate(year.value(), mating.moisAccouplement, mating.jourAccouplement).isValid())
        return Verdict::refused(dateReason(QString::number(mating.jourAccouplement),
                                           QString::number(mating.moisAccouplement), mating.annee.trimmed()));
    return Accepted{};
}

Checked<CoupleRules::Parent> CoupleRules::checkRing(bool male, const QString &typed, const QList<Record> &found,
                                                    bool breedingEmpty, const QString &ringLabel, Screen screen)
{
    using Checking = Checked<Parent>;
    // An empty breeding is refused before the ring number is even looked at.
    if (breedingEmpty)
        return Checking::refused(QStringLiteral("Il n'existe dans cette race aucune fiche existante ,donc pour "
                                                "l'instant vous ne pouvez pas creer de couples"));
    if (found.isEmpty()) {
        // An empty result gives one of two reasons: the typed number does not exist, or nothing
        // was typed at all.
        if (!typed.isEmpty()) {
            // The new-record screen names the ring number by its own word, whatever the label.
            const QString word = screen == Screen::NewRecord ? QStringLiteral("bague") : ringLabel;
            return Checking::refused(
                QStringLiteral("le Numero de ") + word + QStringLiteral(" ") + typed +
                (male ? QStringLiteral(" :Male, n'existe pas") : QStringLiteral(" :Femelle, n'existe pas")));
        }
        return Checking::refused(QStringLiteral("Vous avez oublié de saisir un numero de ") + ringLabel +
                                 (male ? QStringLiteral(" Male!") : QStringLiteral(" femelle !")));
    }
    Parent parent;
    // Only the first record holding the ring number is judged; any others with the same number are
    // ignored.
    parent.record = found.first();
    const QString sexe = parent.record.sexe;
    const QString expected = male ? kMale : kFemelle;
    // A record declared with the opposite sex is refused outright, with no offer to change it.
    if (sexe == (male ? kFemelle : kMale))
        return Checking::refused(QStringLiteral("Le numéro de ") + ringLabel + QStringLiteral(" ") + typed +
                                 (male ? QStringLiteral(" appartient à une fiche 'Femelle'")
                                       : QStringLiteral(" appartient a une fiche 'Male'")));
    // Any other sex text, empty included, counts as undeclared and brings the question instead of
    // a refusal.
    if (sexe != expected) {
        parent.declareAs = expected;
        parent.question =
            QStringLiteral("le sexe de la fiche ") + typed +
            QStringLiteral(" n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en tant que '") + expected +
            QStringLiteral("' ?");
        // A male left undeclared may still be mated; a female may not, nor a parent of a new record.
        parent.acceptedIfDeclined = male && screen == Screen::NewCouple;
    }
    // When the sex already matches, declareAs stays empty and the parent is accepted with no
    // question.
    return parent;
}
