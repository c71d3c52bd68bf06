/*
 * Turns three typed boxes into a date, or gives the first French reason they make none. The checks
 * run from coarse to fine: empty boxes, then non-digits, then the year's length, then whether the
 * calendar has that day.
 */
#include "core/common/DateRule.h"

namespace {
bool allDigits(const QString &text)
{
    // Empty is not all digits. typed has already refused empty boxes before it calls this.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

Checked<QDate> DateRule::typed(const QString &dayText, const QString &monthText, const QString &yearText,
                               int currentYear)
{
    using Reading = Checked<QDate>;
    const QString day = dayText.trimmed();
    const QString month = monthText.trimmed();
    const QString year = yearText.trimmed();
    if (day.isEmpty() || month.isEmpty() || year.isEmpty())
        return Reading::refused(QStringLiteral("La date est incomplète : veuillez saisir le jour, le mois et l'année."));
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return Reading::refused(
            QStringLiteral("La date doit être saisie en chiffres : jour, mois et année (par exemple 15/3/%1).")
                .arg(currentYear));
    // Leading zeros pass in the day and month, as in "05", but a two-digit year is refused rather
    // than guessed.
    if (year.size() != 4)
        return Reading::refused(
            QStringLiteral("L'année doit être saisie avec ses quatre chiffres (par exemple %1).").arg(currentYear));
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    // Day 31 of month 4, or month 13, makes an invalid QDate and is refused with the boxes as they
    // were typed.
    if (!date.isValid())
        return Reading::refused(QStringLiteral("La date du %1/%2/%3 n'existe pas.").arg(day, month, year));
    return date;
}
