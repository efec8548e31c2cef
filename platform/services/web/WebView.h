#pragma once

#include "platform/services/web/page/WebPage.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <memory>
#include <string>

namespace services {

class WebView;

// Told about a web view's navigations and loads, on the main loop. Held weakly.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation, redirects included, before its request is sent; false leaves it out.
    // A delegate that stops the web view's loading here drops the navigation as well.
    virtual bool shouldStartLoad(WebView&, const WebRequest&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, net::HttpError) {}
};

// A view that shows web pages drawn by a web engine: the web engine process's (RemoteWebPage) unless a
// factory says otherwise; the engine process starts with the first page. A tap clicks and a drag scrolls the
// page; while the view is first responder (after a tap) typing goes to the page's focused field.
class WebView : public ui::View, public ui::KeyInput, private WebPageClient {
public:
    WebView();
    explicit WebView(ui::Rect frame);
    ~WebView() override;

    std::string className() const override { return "WebView"; }

    // The engine of the web views that load from now on; an empty factory is the web engine process's.
    static void setPageFactory(WebPage::Factory factory);

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // Asks the delegate, then replaces the current load with this one.
    void loadRequest(WebRequest request);
    void loadRequest(std::string url, WebCachePolicy cachePolicy, double timeoutSeconds);
    // A navigation of the given type (a link, a form): asked and loaded as loadRequest does.
    void navigate(std::string url, WebNavigationType type);
    // Ends the current load with no further callback, and drops a navigation still being asked about.
    void stopLoading();
    void reload();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    bool isLoading() const { return m_loading; }
    // Whether the page is there as a person sees it: its last load finished (none under way, none failed),
    // and the page drew after that load started and after it was last touched or typed into.
    bool hasDrawnLoadedPage() const {
        return !m_loading && m_finished && m_drawn && m_drawnAt >= m_touchedAt;
    }
    // The main loop's uptime when the page last drew, finished a load or was touched or typed into.
    double lastActivity() const { return std::max({m_drawnAt, m_finishedAt, m_touchedAt}); }

    // The page shown.
    std::string pageURL() const;
    std::string title() const;

    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

    bool canBecomeFirstResponder() const override { return true; }
    void touchesBegan(const ui::Touch& touch, const ui::Event& event) override;
    void touchesMoved(const ui::Touch& touch, const ui::Event& event) override;
    void touchesEnded(const ui::Touch& touch, const ui::Event& event) override;
    void touchesCancelled(const ui::Touch& touch, const ui::Event& event) override;

    void insertText(const std::string& text) override;
    // The page takes only committed text.
    void setMarkedText(const std::string&, size_t) override {}
    void deleteBackward() override;
    void pressKey(ui::EditingKey key, bool extendingSelection = false) override;
    void pressReturn() override;

private:
    // Out of the window, the page's picture is let go of; back in one, it is asked for again.
    void didMoveToWindow() override;
    void startNavigation(const WebRequest& request, WebNavigationType type);
    bool askDelegate(const WebRequest& request, WebNavigationType type);
    WebPage* page();
    void touch(const ui::Touch& touch);
    void noteTouch();

    bool pageShouldNavigate(const WebRequest& request, WebNavigationType type) override;
    void pageDidStartLoad() override;
    void pageDidFinishLoad() override;
    void pageDidFailLoad(net::HttpError error) override;
    void pageDidDraw() override;

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::unique_ptr<WebPage> m_page;
    bool m_loading{false};
    bool m_finished{false};
    bool m_drawn{false};
    double m_drawnAt{0};
    double m_finishedAt{0};
    double m_touchedAt{0};
    unsigned long m_stops{0};
};

} // namespace services
