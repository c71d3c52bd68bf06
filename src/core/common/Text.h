#pragma once

#include <QString>

namespace Text {
// The text without its trailing blanks (the user labels are stored padded).
QString trimmedRight(QString text);
} // namespace Text
