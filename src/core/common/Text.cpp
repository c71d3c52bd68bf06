/*
 * Removes trailing whitespace only; an all-blank text becomes empty.
 */
#include "core/common/Text.h"

namespace Text {

QString trimmedRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace Text
