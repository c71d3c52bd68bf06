/*
 * Converts between a stored periodicity code and its unit and number, and enforces the bounds a
 * periodicity box takes. parse is lenient and never fails. readTyped and checkCode refuse with a
 * reason, and checkCode runs readTyped on the part after the unit letter, so a stored code obeys
 * the same limits as typed text.
 */
#include "core/care/Periodicity.h"

Periodicity Periodicity::parse(const QString &code)
{
    Periodicity result;
    if (code.isEmpty())
        return result;
    // For "0" the unit becomes '0' and the empty rest fails toInt, giving number 0, so it has no
    // recall.
    result.unit = code.at(0);
    bool ok = false;
    const int number = code.mid(1).toInt(&ok);
    // A negative or unreadable number such as "J-3" or "Jx" reads 0.
    result.number = ok && number > 0 ? number : 0;
    return result;
}

QString Periodicity::code() const
{
    if (!hasRecall())
        return QStringLiteral("0");
    return QString(unit) + QString::number(number);
}

namespace {
const QString kNotWhole = QStringLiteral("La périodicité des rappels doit être un nombre entier (par exemple 15).");
} // namespace

Checked<int> Periodicity::readTyped(const QString &text, QChar unit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // Any sign, space or decimal point inside is refused; "+5" and "1.5" fail here.
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return Checked<int>::refused(kNotWhole);
    const int number = trimmed.toInt();
    // Any unit other than 'M' takes the day limit, so "4000" with 'J' is refused (over 3650).
    const bool months = unit == u'M';
    const int limit = months ? MaxMonths : MaxDays;
    if (number > limit)
        return Checked<int>::refused(
            months ? QStringLiteral("La périodicité des rappels ne peut dépasser %1 mois.").arg(limit)
                   : QStringLiteral("La périodicité des rappels ne peut dépasser %1 jours.").arg(limit));
    return number;
}

Checked<Periodicity> Periodicity::checkCode(const QString &code)
{
    if (code == QLatin1String("0"))
        return Periodicity{};
    // An empty code or an unknown letter is refused with the same whole-number message as the box.
    const QChar unit = code.isEmpty() ? QChar() : code.at(0);
    if (unit != u'J' && unit != u'M')
        return Checked<Periodicity>::refused(kNotWhole);
    // "J" alone reads an empty number, hence 0, and is accepted as a periodicity without recall.
    const Checked<int> number = readTyped(code.mid(1), unit);
    if (!number)
        return Checked<Periodicity>::refusedAs(number);
    return Periodicity{unit, number.value()};
}
