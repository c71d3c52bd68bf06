#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit character set of the preference files, through Qt's own codec. A character it
// cannot hold becomes one '?'.
namespace Windows1252 {
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// The first character of text the set cannot hold, whole (an emoji is one character), or an
// empty text when it holds them all.
QString firstUnstorable(const QString &text);
} // namespace Windows1252
