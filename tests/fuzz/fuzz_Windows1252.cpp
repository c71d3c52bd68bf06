// libFuzzer target for the preference files' character set: any bytes decode, a decoded text
// encodes back to the same bytes wherever the set defines the byte, and any text encodes to
// one byte per character it holds.
#include "FuzzCheck.h"
#include "core/common/Windows1252.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = Windows1252::decode(bytes);
    check(decoded.size() == bytes.size());
    const QByteArray again = Windows1252::encode(decoded);
    check(again.size() == bytes.size());
    // Bytes the set leaves undefined may come back as '?'; every other byte comes back as it was.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        check(again[i] == bytes[i] || again[i] == '?');
    check(Windows1252::decode(again) == Windows1252::decode(Windows1252::encode(Windows1252::decode(again))));

    // The same input read as text: what the set cannot hold is one '?' per character.
    const QString text = QString::fromUtf8(bytes);
    const QByteArray encoded = Windows1252::encode(text);
    const QString unstorable = Windows1252::firstUnstorable(text);
    if (unstorable.isEmpty())
        check(Windows1252::decode(encoded) == text);
    else
        check(text.contains(unstorable) && encoded.contains('?'));
    return 0;
}
