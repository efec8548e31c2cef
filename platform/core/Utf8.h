#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, overlong forms,
// surrogates or code points beyond U+10FFFF.
bool isValidUTF8(std::string_view text);

// The text with each ill-formed byte sequence replaced by `replacement` (U+FFFD unless given).
std::string validUTF8(std::string_view text, std::string_view replacement = "\xEF\xBF\xBD");

// Appends the UTF-8 bytes of a code point (at most U+10FFFF).
void appendUTF8(std::string& text, uint32_t code);

} // namespace core
