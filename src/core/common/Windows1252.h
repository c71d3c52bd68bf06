#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit character set of the preference files. Characters it cannot hold become '?'.
namespace Windows1252 {
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
} // namespace Windows1252
