#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/services/web/page/WebPage.h"

#include <memory>
#include <string>

namespace services {

// The web view's engine where no HTML engine runs (no display could be had; tests that need no real
// page): loads pages over HTTP and shows their address, title and plain text (PageText). Nothing of a page
// is run, so a page starts no navigation of its own but its redirects, which the client is asked about.
class TextPage final : public WebPage {
public:
    explicit TextPage(WebPageClient& client);
    ~TextPage() override;

    static Factory factory();

    void load(const WebRequest& request) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    std::string url() const override { return m_url; }
    std::string title() const override { return m_title; }
    const std::string& text() const { return m_text; }
    void resize(ui::Size size) override;
    std::shared_ptr<const gfx::Image> picture() override;
    void dropPicture() override { m_picture.reset(); }
    void touch(ui::TouchPhase, ui::Point) override {}
    void insertText(const std::string&) override {}
    void deleteBackward() override {}
    void pressReturn() override {}
    void pressKey(ui::EditingKey, bool) override {}

private:
    class Loader;

    bool shouldFollowRedirect(const net::HttpRequestPtr& request, const std::string& url);
    void requestEnded(const net::HttpRequestPtr& request);

    WebPageClient& m_client;
    std::shared_ptr<Loader> m_loader;
    net::HttpRequestPtr m_request;
    WebRequest m_currentRequest;
    std::string m_url;
    std::string m_title;
    std::string m_text;
    ui::Size m_size{320, 480};
    std::shared_ptr<const gfx::Image> m_picture;
};

} // namespace services
