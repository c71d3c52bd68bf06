/*
 * Decides whether a laying or a hatching outcome may be saved. Each check returns either the read
 * value or a refusal carrying the exact French message the screens show. The text-taking overloads
 * parse the typed boxes into a Laying or an Outcome and then apply the same rules as the overloads
 * that take values already read, which the store calls before writing. Checks run in a fixed
 * order, and the first failing check decides the message.
 */
#include "core/reproduction/LayingRules.h"

#include "core/common/YearRule.h"

#include <QRegularExpression>

namespace LayingRules {

namespace {
// Built once, with MaxCount (99) already filled into %1; the same text serves every count that is
// out of range or unreadable.
const QString kBadCount =
    QStringLiteral("Les nombres d'oeufs et de poussins doivent être des nombres entiers compris entre 0 et %1.")
        .arg(MaxCount);
// Holds two placeholders, filled in order by two arg() calls: %1 gets the sum of alive, dead and
// clear, and %2 gets the egg count.
const QString kTooMany = QStringLiteral("Le total des vivants, des morts et des oeufs clairs (%1) dépasse le nombre "
                                        "d'oeufs (%2) : cette éclosion ne peut pas être validée.");

QString undefinedCouple(const QString &layingLabel)
{
    return QStringLiteral(" Le couple est indefini, Impossible d'enregistrer la ") + layingLabel;
}

QString yearSubject(const QString &layingLabel)
{
    return QStringLiteral("L'année de ") + layingLabel;
}

QString invalidDate(const QString &layingLabel)
{
    return QStringLiteral("La date de ") + layingLabel +
           QStringLiteral(" n'est pas valide, et ne peut être enregistrée");
}

// Only an exact "0" after trimming counts as zero here. "00" passes this test, reads as 0 in
// wholeNumber, and then makes an invalid QDate.
bool emptyOrZero(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// A whole number typed in a date box; -1 when the box holds anything else.
int wholeNumber(const QString &text)
{
    // The pattern accepts one to four digits with nothing else. So "12" reads as 12, while "12a",
    // "-3" and "12345" all read as -1.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    return digits.match(t).hasMatch() ? t.toInt() : -1;
}
} // namespace

QDate typedDate(const QString &day, const QString &month, const QString &year)
{
    // The zero checks come before parsing, so an empty box or a "0" gives an invalid date rather
    // than a parse failure.
    if (emptyOrZero(day) || emptyOrZero(month) || emptyOrZero(year))
        return {};
    const int d = wholeNumber(day);
    const int m = wholeNumber(month);
    const std::optional<int> y = YearRule::fourDigits(year);
    if (d < 0 || m < 0 || !y)
        return {};
    // Each part is only checked as digits, not as a range. Day 31 with month 2, or month 13,
    // reaches QDate, which then reports invalid.
    return QDate(*y, m, d); // invalid when the three make no date
}

int readCount(const QString &text)
{
    // At most two digits, so counts above 99 are refused. For example, " 7 " reads as 7, "" reads
    // as 0, and "100" or "x" read as -1.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    return digits.match(t).hasMatch() ? t.toInt() : -1;
}

Checked<Laying> checkLaying(const LayingInput &input, const QString &layingLabel, int currentYear)
{
    using Checking = Checked<Laying>;
    // The couple is checked first. Without one, no other message is shown, even when the date
    // boxes are empty too.
    if (input.refMating <= 0)
        return Checking::refused(undefinedCouple(layingLabel));
    // isEmpty is tested without trimming. A box holding only spaces passes here and is refused
    // later as an invalid date.
    if (input.day.isEmpty())
        return Checking::refused(QStringLiteral("Vous devez préciser le Jour de ") + layingLabel +
                                 QStringLiteral(" !"));
    if (input.month.isEmpty())
        return Checking::refused(QStringLiteral("Vous devez préciser le Mois de ") + layingLabel +
                                 QStringLiteral(" !"));
    if (input.year.isEmpty())
        return Checking::refused(QStringLiteral("Vous devez préciser l'Année de ") + layingLabel +
                                 QStringLiteral(" !"));
    // The year must pass the year-list rule before the date is parsed. So a year that is out of
    // the lists gets that rule's message, not the invalid-date message.
    const Checked<int> year = YearRule::listedYear(input.year, currentYear, yearSubject(layingLabel));
    if (!year)
        return Checking::refusedAs(year);
    Laying laying;
    laying.date = typedDate(input.day, input.month, input.year);
    if (!laying.date.isValid())
        return Checking::refused(invalidDate(layingLabel));
    // An empty egg box is stored as 0, which checkOutcome later treats as "no known egg count".
    laying.eggs = readCount(input.eggs);
    if (laying.eggs < 0)
        return Checking::refused(kBadCount);
    return laying;
}

Verdict checkLaying(qint64 refMating, const QDate &laid, int eggs, const QString &layingLabel, int currentYear)
{
    if (refMating <= 0)
        return Verdict::refused(undefinedCouple(layingLabel));
    if (!laid.isValid())
        return Verdict::refused(invalidDate(layingLabel));
    // The year is turned back into text so the same year-list rule as the typed path applies.
    const Checked<int> year = YearRule::listedYear(QString::number(laid.year()), currentYear, yearSubject(layingLabel));
    if (!year)
        return Verdict::refusedAs(year);
    if (eggs < 0 || eggs > MaxCount)
        return Verdict::refused(kBadCount);
    return Accepted{};
}

Checked<Outcome> checkOutcome(const OutcomeInput &input)
{
    Outcome o;
    // readCount gives -1 for text it cannot read. checkOutcome(o) below then refuses that -1 with
    // kBadCount, so this path needs no separate parse error.
    o.eggs = readCount(input.eggs);
    o.alive = readCount(input.alive);
    o.dead = readCount(input.dead);
    o.clear = readCount(input.clear);
    o.validated = input.validated;
    const Verdict verdict = checkOutcome(o);
    if (!verdict)
        return Checked<Outcome>::refusedAs(verdict);
    return o;
}

Verdict checkOutcome(const Outcome &o)
{
    const auto bad = [](int count) { return count < 0 || count > MaxCount; };
    if (bad(o.eggs) || bad(o.alive) || bad(o.dead) || bad(o.clear))
        return Verdict::refused(kBadCount);
    // An egg count left empty at laying time is stored as 0: nothing to compare with then.
    if (o.validated && o.eggs > 0 && o.alive + o.dead + o.clear > o.eggs)
        return Verdict::refused(kTooMany.arg(o.alive + o.dead + o.clear).arg(o.eggs));
    return Accepted{};
}

} // namespace LayingRules
