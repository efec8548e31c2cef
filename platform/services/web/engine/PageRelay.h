#pragma once

#include "platform/services/web/page/WebEngineProtocol.h"
#include "platform/services/web/page/WebPage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace services {

class AppConnection;

// One of the app's pages in the web engine process: a WebKitPage that takes the app's messages and whose
// events go back to the app, each after the page's state (address, title, history) when that changed. Its
// picture is copied into shared memory once the app has taken the one before.
class PageRelay final : private WebPageClient {
public:
    PageRelay(AppConnection& host, std::uint32_t id);
    ~PageRelay() override;
    PageRelay(const PageRelay&) = delete;
    PageRelay& operator=(const PageRelay&) = delete;

    void take(const webengine::Message& message);

private:
    bool pageShouldNavigate(const WebRequest& request, WebNavigationType type) override;
    void pageDidStartLoad() override;
    void pageDidFinishLoad() override;
    void pageDidFailLoad(net::HttpError error) override;
    void pageDidDraw() override;

    webengine::Message event(webengine::Kind kind);
    void sendState();
    void sendPictureSoon();
    void sendPicture();
    bool remakeMemory(std::size_t size);
    void dropMemory();

    AppConnection& m_host;
    std::uint32_t m_id;
    std::unique_ptr<WebPage> m_page;
    // The serial of the last message taken.
    std::uint32_t m_serial{0};
    std::uint8_t m_sentFlags{0};
    std::string m_sentText;
    std::uint32_t m_sentSplit{0};
    bool m_drawn{false};
    bool m_pictureUntaken{false};
    unsigned m_pictureIdle{0};
    int m_memoryFd{-1};
    void* m_memory{nullptr};
    std::size_t m_memorySize{0};
};

} // namespace services
