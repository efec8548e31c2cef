/*
 * Implements the page over a plain HTTP request, whose body PageText reduces to text that is drawn
 * on demand into an image. A Loader shared with the request forwards its callbacks until the
 * destructor calls forget(). Each callback is ignored unless it is for the request held in
 * m_request, so stop() or a new load silences the old one. The picture is cached and dropped
 * whenever the size or the content changes.
 */
#include "platform/services/web/TextPage.h"

#include "platform/graphics/Canvas.h"
#include "platform/services/web/PageText.h"
#include "platform/ui/PainterSupport.h"
#include "platform/ui/Screen.h"

namespace services {

namespace {

// Layout in points: with the default 320 by 480 size, the body starts at y 54 (8 + 16 + 22 + 8)
// and gets 304 by 418.
constexpr double margin = 8;
constexpr double addressHeight = 16;
constexpr double titleHeight = 22;
const ui::Color pageColor = ui::Color::whiteColor();
const ui::Color addressColor = ui::Color::white(0.45);
const ui::Color textColor = ui::Color::black();

} // namespace

// Hands the request's callbacks to the page while both live.
class TextPage::Loader : public net::HttpRequestDelegate {
public:
    // Holds a plain pointer because the request may keep this object past the page; the
    // destructor's forget() cuts it.
    explicit Loader(TextPage* page) : m_page(page) {}

    void forget() { m_page = nullptr; }
    void requestFinished(const net::HttpRequestPtr& request) override { ended(request); }
    void requestFailed(const net::HttpRequestPtr& request) override { ended(request); }
    bool requestShouldRedirect(const net::HttpRequestPtr& request, const std::string& url) override {
        return m_page && m_page->shouldFollowRedirect(request, url);
    }

private:
    void ended(const net::HttpRequestPtr& request) {
        if (m_page)
            m_page->requestEnded(request);
    }

    TextPage* m_page;
};

TextPage::TextPage(WebPageClient& client) : m_client(client), m_loader(std::make_shared<Loader>(this)) {}

TextPage::~TextPage() {
    // Callbacks still to come for the request then reach no page.
    m_loader->forget();
    stop();
}

WebPage::Factory TextPage::factory() {
    return [](WebPageClient& client) { return std::make_unique<TextPage>(client); };
}

void TextPage::load(const WebRequest& request) {
    stop();
    m_currentRequest = request;
    m_request = net::HttpRequest::create(request.url);
    m_request->setTimeoutSeconds(request.timeoutSeconds);
    if (request.cachePolicy == WebCachePolicy::ReloadIgnoringLocalCacheData) {
        m_request->addHeader("Cache-Control", "no-cache");
        m_request->addHeader("Pragma", "no-cache");
    }
    m_request->setDelegate(m_loader);
    m_request->startAsynchronous();
    m_client.pageDidStartLoad();
}

void TextPage::stop() {
    // m_request is emptied before the cancel, so any callback raised by it finds no current
    // request.
    if (auto request = std::move(m_request))
        request->clearDelegatesAndCancel();
}

void TextPage::reload() {
    if (m_url.empty())
        return;
    // The last loaded address is used, which is the address after any redirects, with the current
    // request's cache policy and time-out; nothing happens before a first load succeeds.
    WebRequest request = m_currentRequest;
    request.url = m_url;
    if (m_client.pageShouldNavigate(request, WebNavigationType::Reload))
        load(request);
}

// A refused redirect ends the load where it stands: the shown page stays.
bool TextPage::shouldFollowRedirect(const net::HttpRequestPtr& request, const std::string& url) {
    if (request != m_request)
        return false;
    WebRequest hop = m_currentRequest;
    hop.url = url;
    if (m_client.pageShouldNavigate(hop, WebNavigationType::Other))
        return true;
    // Checked again because the client's answer may already have stopped or replaced the load.
    if (m_request == request) {
        m_request.reset();
        m_client.pageDidFailLoad(net::HttpError::Cancelled);
    }
    return false;
}

void TextPage::requestEnded(const net::HttpRequestPtr& request) {
    if (request != m_request)
        return;
    m_request.reset();
    // A failed load keeps the address, title and text shown before.
    if (request->error() != net::HttpError::None) {
        m_client.pageDidFailLoad(request->error());
        return;
    }
    auto page = PageText::extract(request->responseText());
    m_url = request->url();
    m_title = std::move(page.title);
    m_text = std::move(page.text);
    m_picture.reset();
    // The new picture is announced before the load is reported finished.
    m_client.pageDidDraw();
    m_client.pageDidFinishLoad();
}

void TextPage::resize(ui::Size size) {
    if (size.width == m_size.width && size.height == m_size.height)
        return;
    m_size = size;
    m_picture.reset();
}

std::shared_ptr<const gfx::Image> TextPage::picture() {
    // With a side below one point there is nothing to draw, and no picture is returned.
    if (m_picture || m_size.width < 1 || m_size.height < 1)
        return m_picture;
    gfx::Canvas canvas(m_size.width, m_size.height, ui::Screen::scale());
    canvas.fill({0, 0, m_size.width, m_size.height}, ui::toCanvas(pageColor));
    double width = m_size.width - 2 * margin;
    double y = margin;

    auto addressStyle = ui::textStyle(ui::Font::systemFont(11), addressColor);
    addressStyle.lineBreak = gfx::LineBreak::TruncateMiddle;
    canvas.drawText(m_url, {margin, y, width, addressHeight}, addressStyle);
    y += addressHeight;

    auto titleStyle = ui::textStyle(ui::Font::boldSystemFont(16), textColor);
    canvas.drawText(m_title, {margin, y, width, titleHeight}, titleStyle);
    y += titleHeight + margin;

    auto bodyStyle = ui::textStyle(ui::Font::systemFont(14), textColor);
    bodyStyle.lineBreak = gfx::LineBreak::WordWrap;
    bodyStyle.maxLines = 0;
    bodyStyle.centredVertically = false;
    canvas.drawText(m_text, {margin, y, width, std::max(0.0, m_size.height - margin - y)}, bodyStyle);
    m_picture = std::make_shared<const gfx::Image>(canvas.image());
    return m_picture;
}

} // namespace services
