#pragma once

#include "platform/services/web/WebView.h"
#include "platform/ui/LayoutConnections.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

// A web page with a title, inside the app.
class BRVWebViewController : public BRVBaseViewController,
                             public ui::LayoutOwner,
                             public services::WebViewDelegate {
public:
    static constexpr std::string_view name = "BRVWebViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // An absolute http or https address with a host and nothing that may not stand in a URL.
    static bool isWebAddress(std::string_view address);

    // Every navigation, redirects included, stays on the web.
    bool shouldStartLoad(services::WebView&, const services::WebRequest& request,
                         services::WebNavigationType) override;

    // Set by the router before the view loads.
    std::string m_str_title;
    std::string m_str_url;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<services::WebView> m_webView;
};
