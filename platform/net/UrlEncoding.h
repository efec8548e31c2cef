#pragma once

#include <string>
#include <string_view>

namespace net {

// Percent-escapes every byte but the RFC 3986 unreserved characters (letters, digits, "-", ".", "_", "~"):
// the form of one query or form key or value. What is not UTF-8 goes as U+FFFD: what is sent is always text.
std::string percentEscape(std::string_view text);

// Percent-escapes what may not stand in a URL (space, non-ASCII bytes, quotes, "%", "#", ...), keeping
// the reserved characters that give a URL its structure.
std::string escapeURLText(std::string_view url);

// The URL without its query and fragment: what diagnostics may show.
std::string urlWithoutQuery(std::string_view url);

} // namespace net
