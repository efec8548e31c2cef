#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Free-text diagnostic lines through one sink (standard error by default; tests capture it).
// Never pass a password, a token or a reply body.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view text);
    // Outside text made fit for a line: control characters (line breaks, terminal escapes), backslashes
    // and double quotes escaped, and ill-formed UTF-8 replaced.
    static std::string escaped(std::string_view text);
    // Replaces the sink; an empty sink restores standard error.
    static void setSink(Sink sink);
};

} // namespace core
