/*
 * Shows a web page drawn by a WebPage that is made on first use: by the page factory when one is
 * set, else by RemoteWebPage::make, else a TextPage. Loads start in startNavigation, which asks
 * the delegate, stops the current load and hands the request to the page. The page reports back
 * through the WebPageClient callbacks, which set the loading, finished and drawn flags and the
 * uptime stamps that hasDrawnLoadedPage and lastActivity read. Touches and typing record the time
 * and go straight to the page.
 */
#include "platform/services/web/WebView.h"

#include "platform/core/MainLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/services/web/RemoteWebPage.h"
#include "platform/services/web/TextPage.h"
#include "platform/ui/PainterSupport.h"

namespace services {

namespace {

// A function-local static, so the factory exists before any view asks for it; it stays empty until
// setPageFactory is called.
WebPage::Factory& pageFactory() {
    static WebPage::Factory factory;
    return factory;
}

} // namespace

WebView::WebView() = default;

WebView::WebView(ui::Rect frame) : View(frame) {}

WebView::~WebView() = default;

// A view that already made its page keeps it; only pages made after this call use the new factory.
void WebView::setPageFactory(WebPage::Factory factory) {
    pageFactory() = std::move(factory);
}

// A factory that returns null also falls through to TextPage, so this never returns null.
WebPage* WebView::page() {
    WebPageClient& client = *this;
    if (!m_page)
        m_page = pageFactory() ? pageFactory()(client) : RemoteWebPage::make(client);
    if (!m_page)
        m_page = std::make_unique<TextPage>(client);
    return m_page.get();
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

// The count lets askDelegate notice a stop made during the delegate's call, even though the flags
// it clears may be set again later.
void WebView::stopLoading() {
    ++m_stops;
    m_loading = false;
    m_finished = false;
    if (m_page)
        m_page->stop();
}

void WebView::reload() {
    if (m_page)
        m_page->reload();
}

bool WebView::canGoBack() const {
    return m_page && m_page->canGoBack();
}

bool WebView::canGoForward() const {
    return m_page && m_page->canGoForward();
}

void WebView::goBack() {
    if (canGoBack())
        m_page->goBack();
}

void WebView::goForward() {
    if (canGoForward())
        m_page->goForward();
}

std::string WebView::pageURL() const {
    return m_page ? m_page->url() : std::string();
}

std::string WebView::title() const {
    return m_page ? m_page->title() : std::string();
}

// With no delegate every navigation goes ahead. Example: m_stops is 3 and the delegate calls
// stopLoading, raising it to 4, then returns true; the counts differ, so the navigation is
// dropped.
bool WebView::askDelegate(const WebRequest& request, WebNavigationType type) {
    auto delegate = m_delegate.lock();
    if (!delegate)
        return true;
    auto stopsBefore = m_stops;
    bool allowed = delegate->shouldStartLoad(*this, request, type);
    return allowed && m_stops == stopsBefore;
}

void WebView::startNavigation(const WebRequest& request, WebNavigationType type) {
    auto keepAlive = self();
    if (!askDelegate(request, type))
        return;
    // Stopping first clears the old load's flags and stops the page before m_loading is set again
    // for the new load.
    stopLoading();
    auto* shown = page();
    m_loading = true;
    // The page gets the view's size before the load, so it lays out at that size from the start.
    shown->resize(bounds().size);
    shown->load(request);
}

// Navigations the page starts on its own (links, redirects) go through the same delegate check; a
// yes marks the view as loading.
bool WebView::pageShouldNavigate(const WebRequest& request, WebNavigationType type) {
    auto keepAlive = self();
    bool allowed = askDelegate(request, type);
    if (allowed)
        m_loading = true;
    return allowed;
}

void WebView::pageDidStartLoad() {
    auto keepAlive = self();
    m_loading = true;
    m_finished = false;
    m_drawn = false;
    if (auto delegate = m_delegate.lock())
        delegate->didStartLoad(*this);
}

void WebView::pageDidFinishLoad() {
    auto keepAlive = self();
    m_loading = false;
    m_finished = true;
    m_finishedAt = core::MainLoop::main().uptime();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->didFinishLoad(*this);
}

// A cancelled load clears the flags but is not reported to the delegate.
void WebView::pageDidFailLoad(net::HttpError error) {
    auto keepAlive = self();
    m_loading = false;
    m_finished = false;
    if (error == net::HttpError::Cancelled)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->didFailLoad(*this, error);
}

// The draw time is compared with m_touchedAt in hasDrawnLoadedPage, so a draw older than the last
// touch does not count.
void WebView::pageDidDraw() {
    m_drawn = true;
    m_drawnAt = core::MainLoop::main().uptime();
    setNeedsDisplay();
}

void WebView::noteTouch() {
    m_touchedAt = core::MainLoop::main().uptime();
}

// The view is filled white first, so it shows white while it has no page or no picture yet.
void WebView::draw(gfx::Canvas& canvas, ui::Rect) {
    auto area = bounds();
    canvas.fill(ui::toCanvas(area), ui::toCanvas(ui::Color::whiteColor()));
    if (!m_page)
        return;
    m_page->resize(area.size);
    // A picture drawn for another size shows until the page draws again.
    if (auto picture = m_page->picture()) {
        canvas.save();
        canvas.clip(ui::toCanvas(area));
        // The picture is in device pixels and is drawn in view points: a 1600 by 1200 picture at
        // scale 2 covers 800 by 600. The clip keeps a larger picture inside the bounds.
        canvas.drawImage(picture, {area.x(), area.y(), picture->width() / picture->scale(),
                                   picture->height() / picture->scale()});
        canvas.restore();
    }
}

void WebView::didMoveToWindow() {
    View::didMoveToWindow();
    if (!m_page)
        return;
    // With no window the picture is let go of, and m_drawn is cleared so hasDrawnLoadedPage stays
    // false until the page draws again.
    if (!window()) {
        m_page->dropPicture();
        m_drawn = false;
        return;
    }
    // Back in a window the page draws again, whether or not a frame asks for its picture.
    m_page->picture();
}

// locationIn(this) gives the page coordinates relative to this view.
void WebView::touch(const ui::Touch& touch) {
    noteTouch();
    if (m_page)
        m_page->touch(touch.phase, touch.locationIn(this));
}

void WebView::touchesBegan(const ui::Touch& touch, const ui::Event&) {
    // Taking first responder on a touch is what routes later typing to the page.
    becomeFirstResponder();
    this->touch(touch);
}

void WebView::touchesMoved(const ui::Touch& touch, const ui::Event&) {
    this->touch(touch);
}

void WebView::touchesEnded(const ui::Touch& touch, const ui::Event&) {
    this->touch(touch);
}

void WebView::touchesCancelled(const ui::Touch& touch, const ui::Event&) {
    this->touch(touch);
}

// Typing counts as a touch, so a page is only seen as drawn again after a draw that follows the
// typing.
void WebView::insertText(const std::string& text) {
    noteTouch();
    if (m_page)
        m_page->insertText(text);
}

void WebView::deleteBackward() {
    noteTouch();
    if (m_page)
        m_page->deleteBackward();
}

void WebView::pressKey(ui::EditingKey key, bool extendingSelection) {
    noteTouch();
    if (m_page)
        m_page->pressKey(key, extendingSelection);
}

void WebView::pressReturn() {
    noteTouch();
    if (m_page)
        m_page->pressReturn();
}

} // namespace services
