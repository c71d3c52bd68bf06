// libFuzzer target for the saved-search grammar: whatever the text, parsing never crashes, and
// a text it accepts prints back byte for byte. Criteria made from the input also survive the
// round trip criteria -> text -> criteria.
#include "core/statistics/SearchCriteria.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Criteria from the input: each criterion takes a slice of the text, the flags a byte each.
SearchCriteria criteriaFrom(const QString &text, const uint8_t *data, size_t size)
{
    SearchCriteria c;
    const QStringList parts = text.split(QChar(0x1F));
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    const auto digits = [](const QString &s) {
        QString d;
        for (QChar ch : s)
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && d.size() < 9)
                d += ch;
        return d;
    };
    c.day = digits(part(0));
    c.month = digits(part(1));
    c.year = digits(part(2));
    c.variete = part(3);
    c.souche = part(4);
    static const QString sexes[4] = {QString(), QStringLiteral("Male"), QStringLiteral("Femelle"), QStringLiteral("?")};
    const auto byte = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
    c.sexe = sexes[byte(0) % 4];
    const SearchCriteria::Flag flags[3] = {SearchCriteria::Flag::Any, SearchCriteria::Flag::Yes,
                                           SearchCriteria::Flag::No};
    c.vivant = flags[byte(1) % 3];
    c.vente = flags[byte(2) % 3];
    c.consomation = flags[byte(3) % 3];
    for (int i = 0; i < 13; ++i)
        c.values[i] = part(5 + i);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<SearchCriteria> parsed = SearchCriteria::parse(text))
        check(parsed->text() == text);

    const SearchCriteria made = criteriaFrom(text, data, size);
    const std::optional<SearchCriteria> back = SearchCriteria::parse(made.text());
    check(back.has_value() && *back == made);
    return 0;
}
