/*
 * A web view that fetches a page with net::HttpRequest and shows its address, title and extracted
 * text. Each navigation first asks the delegate, then cancels the previous request and starts a
 * new one. The new request's callbacks go through a single Loader that holds the view weakly.
 * Replies are matched against m_request, so those of a replaced or stopped request are dropped.
 * m_stops counts stopLoading calls, so a stop made from inside shouldStartLoad vetoes the
 * navigation.
 */
#include "platform/services/WebView.h"

#include "platform/graphics/Canvas.h"
#include "platform/services/PageText.h"
#include "platform/ui/PainterSupport.h"

namespace services {

namespace {

// Layout in points: an address line, then a title line, then the body, with a margin around them
// and between title and body. For a view 300 high at y 0, the address takes 8–24 and the title
// 24–46. The body starts at 54 and is 300 − 8 − 54 = 238 high.
constexpr double margin = 8;
constexpr double addressHeight = 16;
constexpr double titleHeight = 22;
const ui::Color pageColor = ui::Color::whiteColor();
const ui::Color addressColor = ui::Color::white(0.45);
const ui::Color textColor = ui::Color::black();

} // namespace

// Hands the request's callbacks to the web view while both live.
class WebView::Loader : public net::HttpRequestDelegate {
public:
    // A weak reference, so a Loader that outlives the view drops its callbacks.
    explicit Loader(std::weak_ptr<WebView> view) : m_view(std::move(view)) {}

    void requestFinished(const net::HttpRequestPtr& request) override { ended(request); }
    void requestFailed(const net::HttpRequestPtr& request) override { ended(request); }
    bool requestShouldRedirect(const net::HttpRequestPtr& request, const std::string& url) override {
        auto view = m_view.lock();
        // With the view gone, the redirect is refused.
        return view && view->shouldFollowRedirect(request, url);
    }

private:
    void ended(const net::HttpRequestPtr& request) {
        if (auto view = m_view.lock())
            view->requestEnded(request);
    }

    std::weak_ptr<WebView> m_view;
};

WebView::WebView() = default;

WebView::WebView(ui::Rect frame) : View(frame) {}

// Delegates are cleared before the cancel, so nothing of this request reaches the Loader
// afterwards.
WebView::~WebView() {
    if (m_request)
        m_request->clearDelegatesAndCancel();
}

void WebView::loadRequest(WebRequest request) {
    startNavigation(request, WebNavigationType::Other);
}

void WebView::loadRequest(std::string url, WebCachePolicy cachePolicy, double timeoutSeconds) {
    loadRequest(WebRequest{std::move(url), cachePolicy, timeoutSeconds});
}

void WebView::navigate(std::string url, WebNavigationType type) {
    WebRequest request;
    request.url = std::move(url);
    startNavigation(request, type);
}

void WebView::stopLoading() {
    // Bumped even when nothing is loading, so a stop made by a delegate during askDelegate is
    // still seen there.
    ++m_stops;
    // m_request is emptied before the cancel, so isLoading() turns false and a late callback of
    // this request no longer matches.
    if (auto request = std::move(m_request))
        request->clearDelegatesAndCancel();
}

bool WebView::askDelegate(const WebRequest& request, WebNavigationType type) {
    auto delegate = m_delegate.lock();
    if (!delegate)
        return true;
    // Example: m_stops is 4 before the call. If the delegate calls stopLoading it becomes 5, and
    // the navigation is refused even though the delegate returned true.
    auto stopsBefore = m_stops;
    bool allowed = delegate->shouldStartLoad(*this, request, type);
    return allowed && m_stops == stopsBefore;
}

void WebView::startNavigation(const WebRequest& request, WebNavigationType type) {
    // Holds a shared reference so the view survives a delegate that drops its last other owner.
    auto keepAlive = self();
    if (!askDelegate(request, type))
        return;
    // Only after the delegate agreed: a refused navigation leaves the current load running.
    stopLoading();
    // One Loader serves every request of this view and is made on its first navigation.
    if (!m_loader)
        m_loader = std::make_shared<Loader>(std::static_pointer_cast<WebView>(self()));
    m_currentRequest = request;
    m_request = net::HttpRequest::create(request.url);
    m_request->setTimeoutSeconds(request.timeoutSeconds);
    if (request.cachePolicy == WebCachePolicy::ReloadIgnoringLocalCacheData) {
        m_request->addHeader("Cache-Control", "no-cache");
        m_request->addHeader("Pragma", "no-cache");
    }
    m_request->setDelegate(m_loader);
    m_request->startAsynchronous();
    // Told after the request started, so isLoading() is already true in didStartLoad.
    if (auto delegate = m_delegate.lock())
        delegate->didStartLoad(*this);
}

// A refused redirect ends the load where it stands: the shown page stays, and nothing more is told.
bool WebView::shouldFollowRedirect(const net::HttpRequestPtr& request, const std::string& url) {
    // Redirects of a stale request are refused without asking.
    if (request != m_request)
        return false;
    auto keepAlive = self();
    // The redirect keeps the navigation's cache policy and timeout; only the URL changes.
    WebRequest hop = m_currentRequest;
    hop.url = url;
    if (askDelegate(hop, WebNavigationType::Other))
        return true;
    // Checked again because the delegate may have started another load or stopped this one
    // meanwhile. Only this request is forgotten, with no cancel and no callback.
    if (m_request == request)
        m_request.reset();
    return false;
}

void WebView::requestEnded(const net::HttpRequestPtr& request) {
    if (request != m_request)
        return;
    auto keepAlive = self();
    // Cleared before the delegate is told, so isLoading() is false in its callbacks and a load it
    // starts there is not undone.
    m_request.reset();
    auto delegate = m_delegate.lock();
    // On failure, the shown address, title and text stay those of the last finished page.
    if (request->error() != net::HttpError::None) {
        if (delegate)
            delegate->didFailLoad(*this, request->error());
        return;
    }
    auto page = PageText::extract(request->responseText());
    m_pageURL = request->url();
    m_title = std::move(page.title);
    m_text = std::move(page.text);
    setNeedsDisplay();
    if (delegate)
        delegate->didFinishLoad(*this);
}

void WebView::draw(gfx::Canvas& canvas, ui::Rect) {
    auto area = bounds();
    canvas.fill(ui::toCanvas(area), ui::toCanvas(pageColor));
    double width = area.width() - 2 * margin;
    double y = area.y() + margin;

    auto addressStyle = ui::textStyle(ui::Font::systemFont(11), addressColor);
    addressStyle.lineBreak = gfx::LineBreak::TruncateMiddle;
    canvas.drawText(m_pageURL, {area.x() + margin, y, width, addressHeight}, addressStyle);
    y += addressHeight;

    auto titleStyle = ui::textStyle(ui::Font::boldSystemFont(16), textColor);
    canvas.drawText(m_title, {area.x() + margin, y, width, titleHeight}, titleStyle);
    y += titleHeight + margin;

    auto bodyStyle = ui::textStyle(ui::Font::systemFont(14), textColor);
    bodyStyle.lineBreak = gfx::LineBreak::WordWrap;
    bodyStyle.maxLines = 0;
    bodyStyle.centredVertically = false;
    // std::max keeps the body height at zero when the view is too short for the address and title.
    canvas.drawText(m_text, {area.x() + margin, y, width, std::max(0.0, area.maxY() - margin - y)},
                    bodyStyle);
}

} // namespace services
