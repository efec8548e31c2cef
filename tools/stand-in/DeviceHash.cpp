/*
 * Computes the device proof. The identifier has its dashes removed and the constant appended; the
 * result is converted from UTF-8 to UTF-16 and hashed one code unit at a time. The 32-bit result
 * is byte-reversed and printed as eight uppercase hex digits.
 */
#include "tools/stand-in/DeviceHash.h"

#include <cstdio>

namespace standin {

namespace {

// UTF-8 to UTF-16; a byte that starts no valid sequence stands for itself.
std::u16string utf16(std::string_view text) {
    std::u16string result;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // 11110xxx is 4. Anything else, such as a stray continuation byte, is 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        bool valid = length > 0 && i + length <= text.size();
        // Keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            result.push_back(lead);
            ++i;
            continue;
        }
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            // Example: U+1F600 becomes 0xF600 after the subtraction, giving the pair D83D DE00.
            result.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(codePoint));
        }
        i += length;
    }
    return result;
}

} // namespace

std::uint32_t DeviceHash::oneAtATime(std::u16string_view text) {
    std::uint32_t h = 0;
    for (char16_t unit : text) {
        h += unit;
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

std::string DeviceHash::hashCode(std::string_view deviceGuid, std::string_view constant) {
    std::string text;
    for (char c : deviceGuid) {
        if (c != '-')
            text.push_back(c);
    }
    text.append(constant);
    std::uint32_t h = oneAtATime(utf16(text));
    // Example: 0x12345678 becomes 0x78563412.
    std::uint32_t reversed = (h >> 24) | ((h >> 8) & 0xFF00) | ((h << 8) & 0xFF0000) | (h << 24);
    char digits[9];
    // Eight hex digits plus the terminating NUL fill the nine chars.
    std::snprintf(digits, sizeof digits, "%08X", reversed);
    return digits;
}

} // namespace standin
