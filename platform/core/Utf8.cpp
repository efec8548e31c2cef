/*
 * Checks, repairs and produces UTF-8 using ICU's U8_NEXT decoder, which yields a negative code
 * point for an ill-formed sequence and moves past it. validUTF8 returns the input unchanged when
 * isValidUTF8 accepts it. Otherwise it copies each well-formed sequence byte for byte and puts the
 * replacement where each ill-formed one stood. appendUTF8 encodes a code point with no checks of
 * its own.
 */
#include "platform/core/Utf8.h"

#include <unicode/utf8.h>

namespace core {

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 character;
        // U8_NEXT reads one code point at offset and always advances offset, also past an
        // ill-formed run, so the loop ends.
        U8_NEXT(bytes, offset, length, character);
        if (character < 0)
            return false;
    }
    return true;
}

std::string validUTF8(std::string_view text, std::string_view replacement) {
    // Valid text, the common case, costs one scan and a copy with no rebuild.
    if (isValidUTF8(text))
        return std::string(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    std::string result;
    result.reserve(text.size());
    for (int32_t offset = 0; offset < length;) {
        // Kept so that a well-formed sequence is copied as its original bytes rather than
        // re-encoded.
        int32_t start = offset;
        UChar32 character;
        U8_NEXT(bytes, offset, length, character);
        // One replacement goes in for each ill-formed run as U8_NEXT delimits it, which can span
        // several bytes.
        if (character >= 0)
            result.append(text.substr(start, offset - start));
        else
            result.append(replacement);
    }
    return result;
}

void appendUTF8(std::string& text, uint32_t code) {
    // Example: U+00E9 is below 0x800 and takes two bytes, 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Four bytes for U+10000 and above: the first byte carries the top three bits of the code
        // point, and each following byte carries six more.
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace core
