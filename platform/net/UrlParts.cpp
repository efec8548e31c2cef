/*
 * Splits a URL through libcurl's URL API into the four parts that UrlParts compares. The handle is
 * owned by a unique_ptr with libcurl's cleanup as its deleter, so it is freed on every return. If
 * libcurl cannot give any one of the parts, the whole result is empty.
 */
#include "platform/net/UrlParts.h"

#include "platform/net/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<UrlParts> UrlParts::of(const std::string& url) {
    const auto* curl = CurlLibrary::shared();
    if (!curl)
        return std::nullopt;
    std::unique_ptr<CURLU, decltype(curl->urlCleanup)> handle(curl->urlNew(), curl->urlCleanup);
    if (!handle || curl->urlSet(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // Copies libcurl's allocated text into a std::string and frees libcurl's copy at once.
    auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl->urlGet(handle.get(), which, &text, flags) != CURLUE_OK)
            return std::nullopt;
        std::string value(text);
        curl->freeText(text);
        return value;
    };
    auto scheme = part(CURLUPART_SCHEME, 0);
    auto host = part(CURLUPART_HOST, 0);
    auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    auto path = part(CURLUPART_PATH, 0);
    if (!scheme || !host || !port || !path)
        return std::nullopt;
    return UrlParts{lowercase(*scheme), lowercase(*host), *port, *path};
}

} // namespace net
