#pragma once

#include <optional>
#include <string>

namespace net {

// Where an absolute URL leads, as libcurl's URL parser reads it: the scheme and host in lower case, the port
// (the scheme's own when the URL names none) and the path. Two URLs with equal parts lead to the same page.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;

    // Nothing when the text is no URL, or libcurl is missing.
    static std::optional<UrlParts> of(const std::string& url);

    bool operator==(const UrlParts&) const = default;
};

} // namespace net
