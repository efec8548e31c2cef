#pragma once

#include "platform/services/web/page/WebEngineProtocol.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace services {

class PageRelay;

// The web engine process's side of its socket to the app, on GLib's main loop: opens and closes the app's
// pages and hands each its messages in the order sent. Ends the process when the app closes its end.
class AppConnection {
public:
    explicit AppConnection(int socket);
    ~AppConnection();
    AppConnection(const AppConnection&) = delete;
    AppConnection& operator=(const AppConnection&) = delete;

    bool send(const webengine::Message& message, int fd = -1);
    // Puts a page's question to the app and waits for the answer; what the app sends meanwhile is taken
    // afterwards, in order. No answer (the app is gone) is a no.
    bool ask(webengine::Message question);

private:
    void readAll();
    void takePending();
    void take(const webengine::Message& message);
    [[noreturn]] void appEnded();

    int m_socket;
    unsigned m_watch{0};
    unsigned m_pendingIdle{0};
    std::uint32_t m_questions{0};
    std::deque<webengine::Message> m_pending;
    std::map<std::uint32_t, std::unique_ptr<PageRelay>> m_pages;
};

} // namespace services
