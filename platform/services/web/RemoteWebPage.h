#pragma once

#include "platform/core/MainLoop.h"
#include "platform/services/web/page/WebEngineProtocol.h"
#include "platform/services/web/page/WebPage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace services {

class WebEngineProcess;

// A page of the web engine in the web engine process (WebEngineProcess): commands go to the engine process,
// and the engine process's events come back through the main loop. The address, title and history are those
// the engine process last told; the picture is read out of the memory the engine process shares (a copy of
// its own, none while the picture is dropped). A load's time-out is kept here. Once the engine process has
// ended, the load under way and every later one fail (no connection) and the page stays as last drawn.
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
    std::shared_ptr<const gfx::Image> picture() override;
    void dropPicture() override;
    void touch(ui::TouchPhase phase, ui::Point point) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    void pressKey(ui::EditingKey key, bool extendingSelection) override;

    // From the engine process: a message of this page, with the descriptor passed with it (now the page's),
    // or -1.
    void received(const webengine::Message& message, int fd);
    void engineEnded();

private:
    RemoteWebPage(WebPageClient& client, std::shared_ptr<WebEngineProcess> host);
    bool send(webengine::Kind kind, webengine::Message message = {});
    // A navigation that goes to the engine process, or fails soon when there is none.
    void navigate(webengine::Kind kind, webengine::Message message = {});
    void answer(const webengine::Message& question);
    void takePicture(const webengine::Message& drawn, int fd);
    bool readPicture(const webengine::Message& drawn);
    void loadEnded();

    WebPageClient& m_client;
    std::shared_ptr<WebEngineProcess> m_host;
    std::uint32_t m_id{0};
    std::uint32_t m_serial{0};
    // What the engine process said before it took this stop is dropped.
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
    // The engine process's picture memory (a memfd); -1 before the first picture.
    int m_memory{-1};
    // Until the view asks for the picture again, the engine process's pictures are not read.
    bool m_pictureDropped{false};
};

} // namespace services
