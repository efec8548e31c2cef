/*
 * Shows a titled web page inside the app. viewDidLoad titles the screen, makes it the web view's
 * delegate and loads m_str_url only when isWebAddress accepts it; shouldStartLoad applies the same
 * test to every later navigation. The web view comes from the layout by name.
 */
#include "shell/BRVWebViewController.h"

#include <algorithm>
#include <cctype>

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
               return std::tolower(static_cast<unsigned char>(actual)) == expected;
           });
}

// Printable ASCII but the characters RFC 3986 leaves out of a URL.
bool mayStandInURL(char c) {
    auto byte = static_cast<unsigned char>(c);
    // Refuses space, control characters, DEL and above, and the listed marks.
    return byte > 0x20 && byte < 0x7f && std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

} // namespace

const ui::LayoutConnections& BRVWebViewController::layoutConnections() const {
    static const auto table = ui::LayoutConnections().outlet("m_webView", &BRVWebViewController::m_webView);
    return table;
}

const EntryProperties& BRVWebViewController::entryProperties() const {
    static const auto table = EntryProperties()
                                  .property("m_str_title", &BRVWebViewController::m_str_title)
                                  .property("m_str_url", &BRVWebViewController::m_str_url);
    return table;
}

bool BRVWebViewController::isWebAddress(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(address, scheme))
            rest = address.substr(scheme.size());
    }
    auto host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && std::all_of(address.begin(), address.end(), mayStandInURL);
}

void BRVWebViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(m_str_title);
    m_webView->setDelegate(selfAs<services::WebViewDelegate>());
    if (!isWebAddress(m_str_url))
        return;
    services::WebRequest request;
    request.url = m_str_url;
    m_webView->loadRequest(request);
}

bool BRVWebViewController::shouldStartLoad(services::WebView&, const services::WebRequest& request,
                                           services::WebNavigationType) {
    return isWebAddress(request.url);
}
