/*
 * Converts text to and from windows-1252 through Qt's string converters. Encoding goes one
 * character at a time, so each character the set cannot hold becomes exactly one '?' byte.
 * forEachCharacter keeps a surrogate pair together, so an emoji is tested and replaced whole.
 * encode and firstUnstorable both rely on encodeOne, which succeeds only when the encoder reports
 * no error and yields exactly one byte.
 */
#include "core/common/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char *const kName = "windows-1252";

// Calls each(character) for every character of text, a surrogate pair being one.
template <class Each> void forEachCharacter(const QString &text, Each &&each)
{
    for (qsizetype i = 0; i < text.size();) {
        // A lone surrogate, or a high one at the very end, is passed on as a character of its own.
        const qsizetype length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        each(QStringView(text).mid(i, length));
        i += length;
    }
}

// The character's byte, or nothing when the set cannot hold it.
bool encodeOne(QStringView character, QByteArray &out)
{
    QStringEncoder encoder(kName, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(character);
    if (encoder.hasError() || bytes.size() != 1)
        return false;
    out.append(bytes);
    return true;
}
} // namespace

namespace Windows1252 {

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    forEachCharacter(text, [&](QStringView character) {
        if (!encodeOne(character, out))
            out.append('?');
    });
    return out;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder(kName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString firstUnstorable(const QString &text)
{
    QString found;
    QByteArray scratch;
    forEachCharacter(text, [&](QStringView character) {
        if (found.isEmpty() && !encodeOne(character, scratch))
            found = character.toString();
    });
    return found;
}

} // namespace Windows1252
