/*
 * Builds the login view's bar, cancel button, web view and spinner once, and adds them to itself
 * the first time it is shown. Each show covers the key window, hides the old page and loads the
 * URL. shouldStartLoad checks every navigation and turns the one to the redirect address into the
 * end of the login. end closes the view and then passes a code or a reason to the Ended callback.
 */
#include "platform/services/social/RenrenLoginView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace services {

namespace {

constexpr const char* title = "人人网";
constexpr const char* cancelTitle = "取消";
const ui::Color barColor = ui::Color::rgba(0, 0x5e / 255.0, 0xac / 255.0);

// The value of a key of the address's query, up to its fragment; the values read here are plain words.
std::string queryValue(const std::string& url, const std::string& key) {
    auto query = url.find('?');
    if (query == std::string::npos)
        return {};
    auto end = url.find('#', query);
    // The query runs from after the '?' up to the '#' or the end; for "a?x=1&code=ab#f" it is
    // "x=1&code=ab".
    std::string items = url.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
    // Looping while start is at most the size also checks an empty last item. Matching on key plus
    // "=" keeps "codex=1" from matching "code". For "x=1&code=ab", the second item gives "ab".
    for (size_t start = 0; start <= items.size();) {
        size_t stop = std::min(items.find('&', start), items.size());
        auto item = items.substr(start, stop - start);
        if (item.starts_with(key + "="))
            return item.substr(key.size() + 1);
        start = stop + 1;
    }
    return {};
}

} // namespace

RenrenLoginView::RenrenLoginView(std::string redirectURI, Ended ended)
    : m_redirectURI(std::move(redirectURI)), m_ended(std::move(ended)),
      m_titleLabel(std::make_shared<ui::Label>()),
      m_cancelButton(std::make_shared<ui::Button>(ui::Rect{}, ui::ButtonType::Custom)),
      m_webView(std::make_shared<WebView>()),
      m_indicatorView(std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray)) {
    setBackgroundColor(ui::Color::whiteColor());
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    m_titleLabel->setText(title);
    m_titleLabel->setFont(ui::Font::boldSystemFont(18));
    m_titleLabel->setTextColor(ui::Color::whiteColor());
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_titleLabel->setBackgroundColor(barColor);
    m_cancelButton->setTitle(cancelTitle, ui::StateNormal);
    m_cancelButton->setTitleColor(ui::Color::whiteColor(), ui::StateNormal);
    m_cancelButton->setTitleColor(ui::Color::lightGray(), ui::StateHighlighted);
    m_cancelButton->titleLabel()->setFont(ui::Font::systemFont(16));
}

bool RenrenLoginView::show(const std::string& url) {
    auto window = ui::Window::keyWindow();
    if (!window)
        return false;
    // Subviews, the delegate and the target are set up only on the first show, because later
    // logins reuse the same view.
    if (subviews().empty()) {
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{m_titleLabel, m_cancelButton,
                                                                                 m_webView, m_indicatorView})
            addSubview(view);
        auto me = selfAs<RenrenLoginView>();
        m_webView->setDelegate(std::static_pointer_cast<WebViewDelegate>(me));
        m_cancelButton->addTarget(me, ui::Control::Action::of<&RenrenLoginView::cancelPressed>("cancel"),
                                  ui::TouchUpInside);
    }
    setFrame(ui::Screen::applicationFrame());
    window->addSubview(self());
    layoutSubviews();
    // The former login's page stays out of sight until the new one has loaded.
    m_webView->setHidden(true);
    m_indicatorView->startAnimating();
    // The local cache is skipped so each login fetches a fresh sign-in page, with
    // loadTimeoutSeconds as its time limit.
    m_webView->loadRequest(url, WebCachePolicy::ReloadIgnoringLocalCacheData, loadTimeoutSeconds);
    return true;
}

void RenrenLoginView::close() {
    m_webView->stopLoading();
    m_indicatorView->stopAnimating();
    removeFromSuperview();
}

void RenrenLoginView::layoutSubviews() {
    auto area = bounds();
    // In a 320 by 480 area, the bar is 320 by 44, the 64-wide button covers its left end, and the
    // web view is 320 by 436 at y 44.
    m_titleLabel->setFrame({0, 0, area.width(), barHeight});
    m_cancelButton->setFrame({0, 0, 64, barHeight});
    m_webView->setFrame({0, barHeight, area.width(), area.height() - barHeight});
    m_indicatorView->sizeToFit();
    m_indicatorView->setCenter(m_webView->center());
}

bool RenrenLoginView::isRedirect(const std::string& url) const {
    return url.starts_with(m_redirectURI) &&
           (url.size() == m_redirectURI.size() || url[m_redirectURI.size()] == '?' ||
            url[m_redirectURI.size()] == '#');
}

bool RenrenLoginView::shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType) {
    // A closed view loads nothing and ends no login: a late navigation of a former page carries no code.
    if (!superview())
        return false;
    if (!isRedirect(request.url))
        return true;
    auto code = queryValue(request.url, "code");
    auto error = queryValue(request.url, "error");
    // A code wins over an error; with neither, the reason is "no code".
    end(code, code.empty() ? (error.empty() ? "no code" : error) : "");
    return false;
}

void RenrenLoginView::didFinishLoad(WebView&) {
    m_webView->setHidden(false);
    m_indicatorView->stopAnimating();
}

void RenrenLoginView::didFailLoad(WebView&, net::HttpError error) {
    // A failure reported after the view has left its window ends nothing.
    if (superview())
        end({}, net::describe(error));
}

void RenrenLoginView::cancelPressed(std::shared_ptr<ui::Control>) {
    end({}, "cancelled");
}

void RenrenLoginView::end(const std::string& code, const std::string& error) {
    // The view keeps itself alive because close removes it from its superview and the callback may
    // drop the client's reference to it.
    auto keepAlive = self();
    close();
    if (m_ended)
        m_ended(code, error);
}

} // namespace services
