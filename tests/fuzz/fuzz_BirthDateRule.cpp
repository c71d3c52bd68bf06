// libFuzzer target for the birth date of the record screens: whatever is typed in the three
// boxes, the rule never crashes, and a date it accepts exists (0 standing for an unknown day
// or month), lies between 1900 and next year, and is accepted again when typed back.
#include "FuzzCheck.h"
#include "core/records/BirthDateRule.h"

#include <QDate>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int currentYear = 2000 + data[0] % 60;
    const QStringList boxes =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split(QChar(0x1F));
    const auto box = [&](int i) { return i < boxes.size() ? boxes[i] : QString(); };
    for (const BirthDateRule::Screen screen : {BirthDateRule::Screen::NewRecord, BirthDateRule::Screen::RecordEdit}) {
        const Checked<BirthDateRule::BirthDate> result =
            BirthDateRule::check(box(0), box(1), box(2), currentYear, screen);
        check(result.ok() == result.reason().isEmpty());
        if (!result.ok()) {
            check(result.placeAs<BirthDateRule::Box>() != BirthDateRule::Box::None);
            continue;
        }
        const BirthDateRule::BirthDate &date = result.value();
        check(date.year >= BirthDateRule::kFirstYear && date.year <= currentYear + 1);
        // 0 stands for an unknown day or month, as an empty box does.
        if (date.month)
            check(*date.month >= 0 && *date.month <= 12);
        if (date.day)
            check(*date.day >= 0 && *date.day <= 31);
        if (date.day.value_or(0) > 0 && date.month.value_or(0) > 0)
            check(QDate(date.year, *date.month, *date.day).isValid());
        const auto text = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
        const Checked<BirthDateRule::BirthDate> again =
            BirthDateRule::check(text(date.day), text(date.month), QString::number(date.year), currentYear, screen);
        check(again.ok() && again->year == date.year && again->month == date.month && again->day == date.day);
        // The store's check of the values read agrees with the boxes' check.
        check(BirthDateRule::check(date, currentYear, screen).ok());
    }
    return 0;
}
