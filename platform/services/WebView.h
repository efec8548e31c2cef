#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace services {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// The cache policy of a load. There is no local page cache: reloading asks every cache on the way to
// revalidate ("Cache-Control: no-cache").
enum class WebCachePolicy { UseProtocolCachePolicy, ReloadIgnoringLocalCacheData };

struct WebRequest {
    static constexpr double defaultTimeoutSeconds = 60;

    std::string url;
    WebCachePolicy cachePolicy{WebCachePolicy::UseProtocolCachePolicy};
    double timeoutSeconds{defaultTimeoutSeconds};
};

// Told about a web view's navigations and loads, on the main loop. Held weakly.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation, redirects included; false leaves it out. A delegate that stops the
    // web view's loading here drops the navigation as well.
    virtual bool shouldStartLoad(WebView&, const WebRequest&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, net::HttpError) {}
};

// A view that loads pages over HTTP and shows their address, title and plain text. There is no HTML
// engine: nothing of a page is run, and links are followed only when navigate() delivers them.
class WebView : public ui::View {
public:
    WebView();
    explicit WebView(ui::Rect frame);
    ~WebView() override;

    std::string className() const override { return "WebView"; }

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Asks the delegate, then replaces the current load with this one.
    void loadRequest(WebRequest request);
    void loadRequest(std::string url, WebCachePolicy cachePolicy, double timeoutSeconds);
    // A navigation the page would make (a link, a form): asked and loaded as loadRequest does.
    void navigate(std::string url, WebNavigationType type);
    // Ends the current load with no further callback, and drops a navigation still being asked about.
    void stopLoading();
    bool isLoading() const { return m_request != nullptr; }

    // The last page that finished loading.
    const std::string& pageURL() const { return m_pageURL; }
    const std::string& title() const { return m_title; }
    const std::string& text() const { return m_text; }

    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

private:
    class Loader;

    void startNavigation(const WebRequest& request, WebNavigationType type);
    bool askDelegate(const WebRequest& request, WebNavigationType type);
    bool shouldFollowRedirect(const net::HttpRequestPtr& request, const std::string& url);
    void requestEnded(const net::HttpRequestPtr& request);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::shared_ptr<Loader> m_loader;
    net::HttpRequestPtr m_request;
    WebRequest m_currentRequest;
    unsigned long m_stops{0};
    std::string m_pageURL;
    std::string m_title;
    std::string m_text;
};

} // namespace services
