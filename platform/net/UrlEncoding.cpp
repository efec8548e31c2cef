#include "platform/net/UrlEncoding.h"

#include "platform/core/Utf8.h"

namespace net {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isAllowedInURL(unsigned char c) {
    static constexpr std::string_view kept = "!*'();:@&=+$,/?-_.~";
    return isUnreserved(c) || kept.find(static_cast<char>(c)) != std::string_view::npos;
}

template <typename Keep>
std::string escapeBytes(std::string_view text, Keep keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        if (keep(byte)) {
            escaped += character;
            continue;
        }
        escaped += '%';
        escaped += digits[byte >> 4];
        escaped += digits[byte & 0xF];
    }
    return escaped;
}

} // namespace

std::string percentEscape(std::string_view text) {
    return escapeBytes(core::validUTF8(text), isUnreserved);
}

std::string escapeURLText(std::string_view url) {
    return escapeBytes(url, isAllowedInURL);
}

std::string urlWithoutQuery(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

} // namespace net
