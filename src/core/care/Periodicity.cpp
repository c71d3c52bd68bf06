#include "care/Periodicity.h"

Periodicity Periodicity::parse(const QString &code)
{
    Periodicity result;
    if (code.isEmpty())
        return result;
    result.unit = code.at(0);
    bool ok = false;
    const int number = code.mid(1).toInt(&ok);
    result.number = ok && number > 0 ? number : 0;
    return result;
}

QString Periodicity::code() const
{
    if (!hasRecall())
        return QStringLiteral("0");
    return QString(unit) + QString::number(number);
}

std::optional<int> Periodicity::readTyped(const QString &text, QChar unit, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    for (QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            if (error)
                *error = QStringLiteral("La périodicité des rappels doit être un nombre entier (par exemple 15).");
            return std::nullopt;
        }
    }
    const int number = trimmed.toInt();
    const bool months = unit == u'M';
    const int limit = months ? MaxMonths : MaxDays;
    if (number > limit) {
        if (error)
            *error = months ? QStringLiteral("La périodicité des rappels ne peut dépasser %1 mois.").arg(limit)
                            : QStringLiteral("La périodicité des rappels ne peut dépasser %1 jours.").arg(limit);
        return std::nullopt;
    }
    return number;
}
