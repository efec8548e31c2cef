#pragma once

#include "platform/services/web/WebView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

// Renren's login page as the Renren client shows it: the network's sign-in page in a web view under a bar
// with the title and a cancel button, over the whole key window. The navigation to the client's redirect
// address is caught and never loaded: its "code", or its "error", ends the login. So do the cancel button
// and a page that fails to load. The view may be shown again: each showing loads the page anew.
class RenrenLoginView final : public ui::View, public WebViewDelegate {
public:
    static constexpr double barHeight = 44;
    static constexpr double loadTimeoutSeconds = 60;

    // The code of a login that went through; otherwise an empty code and what ended it.
    using Ended = std::function<void(const std::string& code, const std::string& error)>;

    RenrenLoginView(std::string redirectURI, Ended ended);
    std::string className() const override { return "RenrenLoginView"; }

    // Covers the key window and loads the page; false, showing nothing, without a key window.
    bool show(const std::string& url);
    // Takes the view off the window and stops loading, without a word.
    void close();

    const std::shared_ptr<WebView>& webView() const { return m_webView; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return m_cancelButton; }

    void layoutSubviews() override;

    bool shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType) override;
    void didFinishLoad(WebView&) override;
    void didFailLoad(WebView&, net::HttpError error) override;

private:
    void cancelPressed(std::shared_ptr<ui::Control>);
    bool isRedirect(const std::string& url) const;
    void end(const std::string& code, const std::string& error);

    std::string m_redirectURI;
    Ended m_ended;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Button> m_cancelButton;
    std::shared_ptr<WebView> m_webView;
    std::shared_ptr<ui::ActivityIndicatorView> m_indicatorView;
};

} // namespace services
