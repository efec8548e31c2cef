/*
 * Trims white space of the chosen kind from both ends of UTF-8 text. ICU decodes the text one code
 * point at a time, first forwards from the front until a code point is kept, then backwards from
 * the end down to where the front scan stopped.
 */
#include "platform/core/WhiteSpace.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace core {

namespace {

bool isHorizontalWhiteSpace(UChar32 character) {
    return character == '\t' || u_charType(character) == U_SPACE_SEPARATOR;
}

bool isLineBreak(UChar32 character) {
    auto type = u_charType(character);
    return (character >= 0x0A && character <= 0x0D) || character == 0x85 || type == U_LINE_SEPARATOR ||
           type == U_PARAGRAPH_SEPARATOR;
}

bool isTrimmed(UChar32 character, WhiteSpace kind) {
    // An ill-formed byte sequence decodes to a negative value and counts as content, so trimming
    // stops at it and keeps it.
    if (character < 0)
        return false;
    return isHorizontalWhiteSpace(character) ||
           (kind == WhiteSpace::WithLineBreaks && isLineBreak(character));
}

} // namespace

std::string trimmed(std::string_view text, WhiteSpace kind) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 character;
        U8_NEXT(bytes, next, length, character);
        if (!isTrimmed(character, kind))
            break;
        start = next;
    }
    int32_t end = length;
    // Bounded by `start`, so text that is all white space ends with start equal to end and comes
    // back empty, and the back scan never reads bytes the front scan has already dropped.
    while (end > start) {
        int32_t previous = end;
        UChar32 character;
        U8_PREV(bytes, start, previous, character);
        if (!isTrimmed(character, kind))
            break;
        end = previous;
    }
    return std::string(text.substr(start, end - start));
}

} // namespace core
