/*
 * Percent-escapes text byte by byte, with a predicate deciding which bytes stay as they are, and
 * trims URLs for display. percentEscape keeps only unreserved characters, after replacing invalid
 * UTF-8. escapeURLText also keeps the reserved characters and escapes other bytes without a UTF-8
 * check.
 */
#include "platform/net/UrlEncoding.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>

namespace net {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isAllowedInURL(unsigned char c) {
    // Built once, on first call: the unreserved characters plus the reserved punctuation. "%",
    // "#", space and every byte above 127 stay false, so "a b%" becomes "a%20b%25".
    static const auto allowed = [] {
        std::array<bool, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = isUnreserved(static_cast<unsigned char>(byte));
        for (char kept : std::string_view("!*'();:@&=+$,/?-_.~"))
            table[static_cast<unsigned char>(kept)] = true;
        return table;
    }();
    return allowed[c];
}

template <typename Keep>
std::string escapeBytes(std::string_view text, Keep keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    // Reserves only the unescaped size; each escaped byte takes three.
    escaped.reserve(text.size());
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        if (keep(byte)) {
            escaped += character;
            continue;
        }
        escaped += '%';
        // Upper-case hex, high nibble first: byte 0xE9 becomes "%E9".
        escaped += digits[byte >> 4];
        escaped += digits[byte & 0xF];
    }
    return escaped;
}

} // namespace

std::string percentEscape(std::string_view text) {
    return escapeBytes(core::validUTF8(text), [](unsigned char c) { return isUnreserved(c); });
}

std::string escapeURLText(std::string_view url) {
    return escapeBytes(url, [](unsigned char c) { return isAllowedInURL(c); });
}

std::string urlWithoutQuery(std::string_view url) {
    return std::string(url.begin(),
                       std::find_if(url.begin(), url.end(), [](char c) { return c == '?' || c == '#'; }));
}

} // namespace net
