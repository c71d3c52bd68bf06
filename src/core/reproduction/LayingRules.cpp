#include "reproduction/LayingRules.h"

#include "common/YearRule.h"

#include <QRegularExpression>

namespace LayingRules {

namespace {
const QString kBadCount =
    QStringLiteral("Les nombres d'oeufs et de poussins doivent être des nombres entiers compris entre 0 et %1.")
        .arg(MaxCount);
const QString kTooMany = QStringLiteral("Le total des vivants, des morts et des oeufs clairs (%1) dépasse le nombre "
                                        "d'oeufs (%2) : cette éclosion ne peut pas être validée.");

bool emptyOrZero(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// A whole number typed in a date box; -1 when the box holds anything else.
int wholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    return digits.match(t).hasMatch() ? t.toInt() : -1;
}
} // namespace

QDate typedDate(const QString &day, const QString &month, const QString &year)
{
    if (emptyOrZero(day) || emptyOrZero(month) || emptyOrZero(year))
        return {};
    const int d = wholeNumber(day);
    const int m = wholeNumber(month);
    const std::optional<int> y = YearRule::fourDigits(year);
    if (d < 0 || m < 0 || !y)
        return {};
    return QDate(*y, m, d); // invalid when the three make no date
}

int readCount(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    return digits.match(t).hasMatch() ? t.toInt() : -1;
}

LayingCheck checkLaying(const LayingInput &input, const QString &layingLabel, int currentYear)
{
    LayingCheck check;
    YearRule::Reading year;
    if (input.refMating <= 0)
        check.problem = QStringLiteral(" Le couple est indefini, Impossible d'enregistrer la ") + layingLabel;
    else if (input.day.isEmpty())
        check.problem = QStringLiteral("Vous devez préciser le Jour de ") + layingLabel + QStringLiteral(" !");
    else if (input.month.isEmpty())
        check.problem = QStringLiteral("Vous devez préciser le Mois de ") + layingLabel + QStringLiteral(" !");
    else if (input.year.isEmpty())
        check.problem = QStringLiteral("Vous devez préciser l'Année de ") + layingLabel + QStringLiteral(" !");
    else if (!(year = YearRule::listedYear(input.year, currentYear, QStringLiteral("L'année de ") + layingLabel)).year)
        check.problem = year.reason;
    else if (!(check.date = typedDate(input.day, input.month, input.year)).isValid())
        check.problem = QStringLiteral("La date de ") + layingLabel +
                        QStringLiteral(" n'est pas valide, et ne peut être enregistrée");
    else if ((check.eggs = readCount(input.eggs)) < 0)
        check.problem = kBadCount;
    return check;
}

OutcomeCheck checkOutcome(const OutcomeInput &input)
{
    OutcomeCheck check;
    Outcome &o = check.outcome;
    o.eggs = readCount(input.eggs);
    o.alive = readCount(input.alive);
    o.dead = readCount(input.dead);
    o.clear = readCount(input.clear);
    o.validated = input.validated;
    if (o.eggs < 0 || o.alive < 0 || o.dead < 0 || o.clear < 0)
        check.problem = kBadCount;
    // An egg count left empty at laying time is stored as 0: nothing to compare with then.
    else if (o.validated && o.eggs > 0 && o.alive + o.dead + o.clear > o.eggs)
        check.problem = kTooMany.arg(o.alive + o.dead + o.clear).arg(o.eggs);
    return check;
}

} // namespace LayingRules
