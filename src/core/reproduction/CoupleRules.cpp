#include "reproduction/CoupleRules.h"

#include "common/YearRule.h"

#include <QDate>

namespace {
const QString kMale = QStringLiteral("Male");
const QString kFemelle = QStringLiteral("Femelle");

// A whole number written with digits only (blanks around allowed).
std::optional<int> digitsOnly(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}
} // namespace

CoupleRules::MatingReading CoupleRules::readMating(const MatingForm &form, int currentYear)
{
    if (form.aviaryName.isEmpty())
        return {std::nullopt, QStringLiteral("Vous devez choisir une volière !")};
    if (form.box.isEmpty())
        return {std::nullopt, QStringLiteral("Vous devez saisir un numero de case !")};
    if (!form.aviary)
        return {std::nullopt, QStringLiteral("La volière ") + form.aviaryName +
                                  QStringLiteral(" n'existe pas, veuillez la choisir dans la liste.")};
    const std::optional<int> box = digitsOnly(form.box);
    if (!box || *box < 1 || *box > form.aviary->nombreMaxCase)
        return {std::nullopt, QStringLiteral("La case ") + form.box.trimmed() +
                                  QStringLiteral(" n'existe pas dans la volière ") + form.aviary->nomVoliere +
                                  QStringLiteral(" (cases de 1 à %1).").arg(form.aviary->nombreMaxCase)};

    CoupleStore::NewMating mating;
    mating.refVoliere = form.aviary->refVoliere;
    mating.numeroCase = *box;
    const YearRule::Reading year = YearRule::listedYear(form.year, currentYear, QStringLiteral("L'année d'accouplement"));
    if (!year.year)
        return {std::nullopt, year.reason};
    mating.annee = QString::number(*year.year);
    if (!form.day.trimmed().isEmpty() || !form.month.trimmed().isEmpty()) {
        const std::optional<int> day = digitsOnly(form.day);
        const std::optional<int> month = digitsOnly(form.month);
        if (!day || !month || !QDate(*year.year, *month, *day).isValid())
            return {std::nullopt, QStringLiteral("La date d'accouplement ") + form.day.trimmed() + QStringLiteral("/") +
                                      form.month.trimmed() + QStringLiteral("/") + form.year.trimmed() +
                                      QStringLiteral(" n'est pas une date valide.")};
        mating.jourAccouplement = *day;
        mating.moisAccouplement = *month;
    }
    return {mating, QString()};
}

CoupleRules::RingCheck CoupleRules::checkRing(bool male, const QString &typed, const QList<Record> &found,
                                              bool breedingEmpty, const QString &ringLabel)
{
    if (breedingEmpty)
        return {RingVerdict::NoRecord, QStringLiteral("Il n'existe dans cette race aucune fiche existante ,donc pour "
                                                      "l'instant vous ne pouvez pas creer de couples")};
    if (found.isEmpty()) {
        if (!typed.isEmpty())
            return {RingVerdict::NotFound,
                    QStringLiteral("le Numero de ") + ringLabel + QStringLiteral(" ") + typed +
                        (male ? QStringLiteral(" :Male, n'existe pas") : QStringLiteral(" :Femelle, n'existe pas"))};
        return {RingVerdict::NotFound, QStringLiteral("Vous avez oublié de saisir un numero de ") + ringLabel +
                                           (male ? QStringLiteral(" Male!") : QStringLiteral(" femelle !"))};
    }
    const QString sexe = found.first().sexe;
    if (sexe == (male ? kFemelle : kMale))
        return {RingVerdict::OppositeSex, QStringLiteral("Le numéro de ") + ringLabel + QStringLiteral(" ") + typed +
                                              (male ? QStringLiteral(" appartient à une fiche 'Femelle'")
                                                    : QStringLiteral(" appartient a une fiche 'Male'"))};
    if (sexe != (male ? kMale : kFemelle))
        return {RingVerdict::Undeclared,
                QStringLiteral("le sexe de la fiche ") + typed +
                    QStringLiteral(" n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en tant que '") +
                    (male ? kMale : kFemelle) + QStringLiteral("' ?")};
    return {RingVerdict::Accepted, QString()};
}
