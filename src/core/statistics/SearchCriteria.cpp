/*
 * Writes search criteria as the stored search text and reads that text back. text appends the
 * fixed select and from parts, then a Writer emits one fragment per set criterion in a fixed
 * order: day, month, year, variety, strain, sex, the three flags, then Car1..Car13. parse walks
 * the same order with a Reader. There each fragment is optional but must match its written form
 * exactly, and any text left over is refused, so only texts in the written form come back as
 * criteria. checkNumbers and refusedMessage supply the French wording for bad birth numbers and
 * refused saved texts.
 */
#include "core/statistics/SearchCriteria.h"

#include <QRegularExpression>

namespace {

// parse matches this as an exact prefix, including the leading space and the absence of spaces
// after the commas.
const QString kSelect = QStringLiteral(
    " SELECT Identites.refFiche,Identites.numeroBague,Identites.sexe,Identites.variete,Identites.photographie,"
    "Identites.anneeNaissance,Identites.moisNaissance,Identites.jourNaissance,Identites.souche,Identites.vivant,"
    "Identites.vente,Identites.consomation,Identites.refPharmacie,Identites.MemoIdentites, "
    "Liaisons.refFicheLiaison,Liaisons.Car1,Liaisons.Car2,Liaisons.Car3,Liaisons.Car4,Liaisons.Car5,Liaisons.Car6,"
    "Liaisons.Car7,Liaisons.Car8,Liaisons.Car9,Liaisons.Car10,Liaisons.Car11,Liaisons.Car12,Liaisons.Car13");
const QString kFrom =
    QStringLiteral(" From Identites LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison ");

// Every fragment begins with this; the first one has it replaced by kWhere.
const QString kAnd = QStringLiteral(" AND   ");
const QString kWhere = QStringLiteral(" WHERE ");

// Each field string holds everything a fragment has before its value; the matching end string
// holds what follows the value.
const QString kDayField = QStringLiteral("((Identites.jourNaissance)=");
const QString kMonthField = QStringLiteral("((Identites.moisNaissance)=");
const QString kYearField = QStringLiteral("((Identites.anneeNaissance)=");
const QString kNumberEnd = QStringLiteral(") ");
const QString kVarieteField = QStringLiteral("((Identites.variete)= '");
const QString kSoucheField = QStringLiteral("((Identites.souche)= '");
const QString kQuotedEnd = QStringLiteral("') ");
const QString kSexeField = QStringLiteral("((Identites.sexe)= '");
const QString kSexeEnd = QStringLiteral("' ) ");

struct FlagTexts
{
    QString yes;
    QString no;
};
// Each flag has two complete fragments with no value inside; readFlag tries the yes form first,
// then the no form.
const FlagTexts kVivant{QStringLiteral("((Identites.vivant)=  true  ) "),
                        QStringLiteral("((Identites.vivant)=  false ) ")};
const FlagTexts kVente{QStringLiteral("((Identites.vente)=True) "), QStringLiteral("((Identites.vente)=False) ")};
const FlagTexts kConsomation{QStringLiteral("((Identites.consomation)=True)"),
                             QStringLiteral("((Identites.consomation)=False)")};

QString valueField(int n)
{
    return QStringLiteral("((Liaisons.Car%1)= '").arg(n);
}

// Doubles each single quote, so a'b is written a''b, which Reader::quotedValue reads back as a
// single quote.
QString quoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return doubled;
}

// Writes fragments in order; the first one starts with WHERE.
class Writer
{
public:
    explicit Writer(QString &text) : m_text(text) {}
    void add(const QString &body)
    {
        m_text += (m_first ? kWhere : kAnd) + body;
        m_first = false;
    }

private:
    QString &m_text;
    bool m_first = true;
};

// Reads a text left to right; every step either matches exactly or fails.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    bool literal(const QString &expected)
    {
        // Advances only on a match, so a failed literal leaves the position for the next attempt.
        if (QStringView(m_text).mid(m_pos).startsWith(expected)) {
            m_pos += expected.size();
            return true;
        }
        return false;
    }
    // The start of the next fragment with a given field, without consuming it otherwise.
    bool fragment(const QString &field)
    {
        const qsizetype start = m_pos;
        // Both the separator and the field must match. On failure the position is restored so the
        // next field can be tried. m_first turns to AND only once a fragment is accepted, as in
        // Writer.
        if (literal(m_first ? kWhere : kAnd) && literal(field)) {
            m_first = false;
            return true;
        }
        m_pos = start;
        return false;
    }
    // 1 to 9 digits, so that the number fits and is a whole number.
    std::optional<QString> number()
    {
        qsizetype end = m_pos;
        // The scan stops at ten digits so that a longer run can be seen and refused: ten or more
        // digits give nullopt, and so does no digit at all.
        while (end < m_text.size() && end - m_pos < 10 && m_text.at(end) >= QLatin1Char('0') &&
               m_text.at(end) <= QLatin1Char('9'))
            ++end;
        const qsizetype length = end - m_pos;
        if (length < 1 || length > 9)
            return std::nullopt;
        QString digits = m_text.mid(m_pos, length);
        m_pos = end;
        return digits;
    }
    // A value up to its closing quote, doubled quotes read as one; never empty.
    std::optional<QString> quotedValue()
    {
        QString value;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('\'')) {
                // Two quotes in a row stand for one quote in the value; a single quote closes the
                // value.
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('\'')) {
                    value += c;
                    m_pos += 2;
                    continue;
                }
                // text() never writes an empty value, so a closing quote straight after the field
                // is refused.
                if (value.isEmpty())
                    return std::nullopt;
                ++m_pos;
                return value;
            }
            value += c;
            ++m_pos;
        }
        // Reaching the end of the text without a closing quote is refused.
        return std::nullopt;
    }

private:
    const QString &m_text;
    qsizetype m_pos = 0;
    bool m_first = true;
};

// An optional number fragment: absent is fine, present must be whole.
bool readNumber(Reader &reader, const QString &field, QString &into)
{
    // An absent fragment leaves `into` empty and succeeds.
    if (!reader.fragment(field))
        return true;
    const std::optional<QString> digits = reader.number();
    // For a day of 12 the reader takes "12" after the field, then needs ") ".
    if (!digits || !reader.literal(kNumberEnd))
        return false;
    into = *digits;
    return true;
}

// After quotedValue, the literal still to match is ") " for kQuotedEnd and " ) " for kSexeEnd.
bool readQuoted(Reader &reader, const QString &field, const QString &end, QString &into)
{
    if (!reader.fragment(field))
        return true;
    const std::optional<QString> value = reader.quotedValue();
    // The closing quote was consumed by quotedValue.
    if (!value || !reader.literal(end.mid(1)))
        return false;
    into = *value;
    return true;
}

bool readFlag(Reader &reader, const FlagTexts &texts, SearchCriteria::Flag &into)
{
    // Never fails: a flag whose two forms are both absent stays Any.
    if (reader.fragment(texts.yes))
        into = SearchCriteria::Flag::Yes;
    else if (reader.fragment(texts.no))
        into = SearchCriteria::Flag::No;
    return true;
}

bool isWholeNumber(const QString &text)
{
    // The same 1-to-9 digit rule as Reader::number, so a day that passes here also reads back.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

} // namespace

QString SearchCriteria::text() const
{
    // The Writer appends into `text`, so the fragments follow the select and from parts.
    QString text = kSelect + kFrom;
    Writer out(text);
    if (!day.isEmpty())
        out.add(kDayField + day + kNumberEnd);
    if (!month.isEmpty())
        out.add(kMonthField + month + kNumberEnd);
    if (!year.isEmpty())
        out.add(kYearField + year + kNumberEnd);
    if (!variete.isEmpty())
        out.add(kVarieteField + quoted(variete) + kQuotedEnd);
    if (!souche.isEmpty())
        out.add(kSoucheField + quoted(souche) + kQuotedEnd);
    // Sex is written without quote doubling; parse takes back only Male, Femelle or ?.
    if (!sexe.isEmpty())
        out.add(kSexeField + sexe + kSexeEnd);
    const auto flag = [&](Flag value, const FlagTexts &texts) {
        if (value != Flag::Any)
            out.add(value == Flag::Yes ? texts.yes : texts.no);
    };
    flag(vivant, kVivant);
    flag(vente, kVente);
    flag(consomation, kConsomation);
    // The Car values go last, in column order, which is where parse looks for them.
    for (int i = 0; i < 13; ++i)
        if (!values[i].isEmpty())
            out.add(valueField(i + 1) + quoted(values[i]) + kQuotedEnd);
    return text;
}

std::optional<SearchCriteria> SearchCriteria::parse(const QString &text)
{
    Reader in(text);
    SearchCriteria c;
    // Empty criteria write only kSelect + kFrom, which parses back to empty criteria because the
    // reader is at the end right after kFrom.
    if (!in.literal(kSelect) || !in.literal(kFrom))
        return std::nullopt;
    // The reads must run in text()'s order. A fragment out of place is not matched by its own
    // read, stays unread, and is then refused by the atEnd check.
    if (!readNumber(in, kDayField, c.day) || !readNumber(in, kMonthField, c.month) ||
        !readNumber(in, kYearField, c.year) || !readQuoted(in, kVarieteField, kQuotedEnd, c.variete) ||
        !readQuoted(in, kSoucheField, kQuotedEnd, c.souche) || !readQuoted(in, kSexeField, kSexeEnd, c.sexe))
        return std::nullopt;
    // Checked after reading, since readQuoted accepts any non-empty value.
    if (!c.sexe.isEmpty() && c.sexe != QStringLiteral("Male") && c.sexe != QStringLiteral("Femelle") &&
        c.sexe != QStringLiteral("?"))
        return std::nullopt;
    // readFlag cannot fail, so its result is ignored.
    readFlag(in, kVivant, c.vivant);
    readFlag(in, kVente, c.vente);
    readFlag(in, kConsomation, c.consomation);
    for (int i = 0; i < 13; ++i)
        if (!readQuoted(in, valueField(i + 1), kQuotedEnd, c.values[i]))
            return std::nullopt;
    // Anything after the last recognised fragment, such as a second statement, is refused.
    if (!in.atEnd())
        return std::nullopt;
    return c;
}

Verdict SearchCriteria::checkNumbers() const
{
    // An empty field means no criterion and passes.
    const auto bad = [](const QString &text) { return !text.isEmpty() && !isWholeNumber(text); };
    if (bad(day))
        return Verdict::refused(QStringLiteral("Le jour de naissance doit être un nombre entier !"));
    if (bad(month))
        return Verdict::refused(QStringLiteral("Le mois de naissance doit être un nombre entier !"));
    if (bad(year))
        return Verdict::refused(QStringLiteral("L'année de naissance doit être un nombre entier !"));
    return Accepted{};
}

QString SearchCriteria::refusedMessage(const QString &searchName)
{
    return QStringLiteral("Cette recherche n'est pas compatible : la recherche \"%1\" a été modifiée ou "
                          "endommagée, elle ne peut pas être lancée.")
        .arg(searchName);
}
