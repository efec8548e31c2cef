#pragma once

#include "platform/core/MainLoop.h"
#include "platform/services/WebHostProtocol.h"
#include "platform/services/WebPage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace services {

class WebHost;

// A page of the web engine in the web host process (WebHost): commands go to the host, and the host's
// events come back through the main loop. The address, title and history are those the host last told;
// the picture is copied out of the memory the host shares. A load's time-out is kept here. Once the host
// has ended, the load under way and every later one fail (no connection) and the page stays as last drawn.
class RemoteWebPage final : public WebPage {
public:
    static std::unique_ptr<WebPage> make(WebPageClient& client);
    ~RemoteWebPage() override;
    RemoteWebPage(const RemoteWebPage&) = delete;
    RemoteWebPage& operator=(const RemoteWebPage&) = delete;

    void load(const WebRequest& request) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override { return m_canGoBack; }
    bool canGoForward() const override { return m_canGoForward; }
    void goBack() override;
    void goForward() override;
    std::string url() const override { return m_url; }
    std::string title() const override { return m_title; }
    void resize(ui::Size size) override;
    std::shared_ptr<const gfx::Image> picture() override { return m_picture; }
    void touch(ui::TouchPhase phase, ui::Point point) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    void pressKey(ui::EditingKey key, bool extendingSelection) override;

    // From the host: a message of this page, with the descriptor passed with it (now the page's), or -1.
    void received(const webhost::Message& message, int fd);
    void hostEnded();

private:
    RemoteWebPage(WebPageClient& client, std::shared_ptr<WebHost> host);
    bool send(webhost::Kind kind, webhost::Message message = {});
    // A navigation that goes to the host, or fails soon when there is none.
    void navigate(webhost::Kind kind, webhost::Message message = {});
    void answer(const webhost::Message& question);
    void takePicture(const webhost::Message& drawn, int fd);
    void mapMemory(int fd);
    void loadEnded();

    WebPageClient& m_client;
    std::shared_ptr<WebHost> m_host;
    std::uint32_t m_id{0};
    std::uint32_t m_serial{0};
    // What the host said before it took this stop is dropped.
    std::uint32_t m_stopSerial{0};
    bool m_loading{false};
    bool m_canGoBack{false};
    bool m_canGoForward{false};
    std::string m_url;
    std::string m_title;
    ui::Size m_size;
    std::shared_ptr<const gfx::Image> m_picture;
    core::TimerPtr m_timeout;
    core::TimerPtr m_failure;
    const std::uint8_t* m_memory{nullptr};
    std::size_t m_memorySize{0};
};

} // namespace services
