/*
 * Checks a typed year. fourDigits accepts exactly four digits once the blanks around them are
 * trimmed. listedYear also requires the year to lie in the span the year lists offer around
 * currentYear. Otherwise it refuses with a reason naming the subject, the trimmed text and the
 * span.
 */
#include "core/common/YearRule.h"

namespace YearRule {

std::optional<int> fourDigits(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.size() != 4)
        return std::nullopt;
    // Only '0' to '9' pass: a sign, an inner blank or a digit from another script is refused.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

Checked<int> listedYear(const QString &typed, int currentYear, const QString &subject)
{
    // For a current year Y the span runs from Y - 29 to Y + 1 with both ends accepted, which is 31
    // years.
    const int first = currentYear - ListedBack;
    const int last = currentYear + ListedAhead;
    const std::optional<int> year = fourDigits(typed);
    if (year && *year >= first && *year <= last)
        return *year;
    return Checked<int>::refused(subject + QStringLiteral(" « %1 » n'est pas valable : choisissez-la dans la liste ou "
                                                          "tapez-la avec quatre chiffres, de %2 à %3.")
                                               .arg(typed.trimmed())
                                               .arg(first)
                                               .arg(last));
}

} // namespace YearRule
