/*
 * Checks a birth date in two steps. The typed texts are read into a BirthDate box by box (day,
 * then month, then year), stopping at the first bad box. The date read this way then goes through
 * the same check as a stored date. Each refusal carries a French message worded for its screen and
 * the box to put the focus back on. The day and month may be absent, while the year must be given,
 * read by YearRule::fourDigits, and lie between kFirstYear and the year after the current one.
 */
#include "core/records/BirthDateRule.h"

#include "core/common/YearRule.h"

#include <QDate>

namespace BirthDateRule {

namespace {

// Only ASCII digits count, and an empty text is not a number: "12" passes, while "1 2" and "-1" do
// not.
bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

Checked<BirthDate> refused(const QString &reason, Box box)
{
    // The box travels in the refusal as an int.
    return Checked<BirthDate>::refused(reason, int(box));
}

bool plausible(int year, int currentYear)
{
    // With a current year Y, the years from 1900 to Y + 1 pass.
    return year >= kFirstYear && year <= currentYear + 1;
}

QString implausibleReason(const QString &year, int currentYear)
{
    return QStringLiteral("L'année de naissance « %1 » n'est pas plausible : tapez une année de %2 à %3.")
        .arg(year)
        .arg(kFirstYear)
        .arg(currentYear + 1);
}

const QString kNoYear = QStringLiteral("Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste.");

// A day or month box: nullopt when empty, the number when it is one from 0 to max, or the
// reason. The new-record screen takes any count of digits ("007"); the edit screen at most four.
std::optional<int> readPart(const QString &typed, int max, Screen screen, bool &valid)
{
    const QString text = typed.trimmed();
    valid = true;
    if (text.isEmpty())
        return std::nullopt;
    const bool tooLong = screen == Screen::RecordEdit && text.size() > 4;
    // Zero passes this test and is later taken as unknown: "0" gives day 0, while "32" is refused.
    if (tooLong || !digitsOnly(text) || text.toInt() > max) {
        valid = false;
        return std::nullopt;
    }
    return text.toInt();
}

QString dayReason(const QString &typed, Screen screen)
{
    // The new-record message quotes the text trimmed, and the edit message quotes it as typed.
    if (screen == Screen::NewRecord)
        return QStringLiteral("Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, "
                              "ou laissez la case vide si vous ne le connaissez pas.")
            .arg(typed.trimmed());
    return QStringLiteral("Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, ou laissez la "
                          "case vide.")
        .arg(typed);
}

QString monthReason(const QString &typed, Screen screen)
{
    if (screen == Screen::NewRecord)
        return QStringLiteral("Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, "
                              "ou laissez la case vide si vous ne le connaissez pas.")
            .arg(typed.trimmed());
    return QStringLiteral("Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, ou laissez la "
                          "case vide.")
        .arg(typed);
}

QString yearFormatReason(const QString &typed, int currentYear, Screen screen)
{
    if (screen == Screen::NewRecord)
        return QStringLiteral("L'année de naissance « %1 » n'est pas valable : choisissez-la dans la liste "
                              "ou tapez-la avec quatre chiffres, par exemple %2.")
            .arg(typed.trimmed())
            .arg(currentYear);
    return QStringLiteral("L'année de naissance « %1 » n'est pas valable : choisissez une année dans la liste.")
        .arg(typed);
}

QString missingDateReason(int day, int month, int year, Screen screen)
{
    // The new-record message pads the day and month to two digits (31/04), while the edit message
    // writes them bare (31/4).
    if (screen == Screen::NewRecord)
        return QStringLiteral("Le %1/%2/%3 n'existe pas : vérifiez le jour et le mois de naissance.")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(year);
    return QStringLiteral("Le %1/%2/%3 n'existe pas : corrigez le jour ou le mois de naissance.")
        .arg(day)
        .arg(month)
        .arg(year);
}

} // namespace

Checked<BirthDate> check(const QString &dayText, const QString &monthText, const QString &yearText, int currentYear,
                         Screen screen)
{
    BirthDate date;
    bool valid = true;
    // Each readPart call resets valid, so after each call valid reports only the box just read.
    date.day = readPart(dayText, 31, screen, valid);
    if (!valid)
        return refused(dayReason(dayText, screen), Box::Day);
    date.month = readPart(monthText, 12, screen, valid);
    if (!valid)
        return refused(monthReason(monthText, screen), Box::Month);

    const QString year = yearText.trimmed();
    // An empty year gets its own message, apart from a malformed year.
    if (year.isEmpty())
        return refused(kNoYear, Box::Year);
    const std::optional<int> typedYear = YearRule::fourDigits(year);
    if (!typedYear)
        return refused(yearFormatReason(yearText, currentYear, screen), Box::Year);
    // Said with the year as typed ("0000").
    if (!plausible(*typedYear, currentYear))
        return refused(implausibleReason(year, currentYear), Box::Year);
    // The typed path then runs the range and existence checks again on the values read.
    date.year = *typedYear;
    return check(date, currentYear, screen);
}

Checked<BirthDate> check(const BirthDate &date, int currentYear, Screen screen)
{
    // These bounds matter for dates taken from a store; typed values were already bounded by
    // readPart.
    if (date.day && (*date.day < 0 || *date.day > 31))
        return refused(dayReason(QString::number(*date.day), screen), Box::Day);
    if (date.month && (*date.month < 0 || *date.month > 12))
        return refused(monthReason(QString::number(*date.month), screen), Box::Month);
    // Year 0 means none was given and is refused like an empty box.
    if (date.year == 0)
        return refused(kNoYear, Box::Year);
    if (!plausible(date.year, currentYear))
        return refused(implausibleReason(QString::number(date.year), currentYear), Box::Year);

    // Day and month both known: the date itself must exist (no 31 April, 29 February only in
    // a leap year). 0 means unknown.
    const int day = date.day.value_or(0);
    const int month = date.month.value_or(0);
    // For example, 29/2 passes only in a leap year. A date that does not exist is reported on the
    // day box.
    if (day > 0 && month > 0 && !QDate(date.year, month, day).isValid())
        return refused(missingDateReason(day, month, date.year, screen), Box::Day);
    return date;
}

} // namespace BirthDateRule
