#pragma once

#include "platform/services/web/page/WebEngineProtocol.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sys/types.h>

namespace services {

class RemoteWebPage;

// The app's web engine process (brv-web-engine, services/web/engine), which holds WebKitGTK's side of every
// page so that the app never loads the engine or GTK. Started with the first page and again for a page made
// after one that ran has ended (not after one whose engine could not start); its socket is watched by the
// main loop, which hands each page its messages. The engine process ends with its socket or, by the kernel,
// with the app; the app ends and reaps it at exit.
class WebEngineProcess : public std::enable_shared_from_this<WebEngineProcess> {
public:
    // The running host; null when none can run here.
    static std::shared_ptr<WebEngineProcess> shared();

    ~WebEngineProcess();
    WebEngineProcess(const WebEngineProcess&) = delete;
    WebEngineProcess& operator=(const WebEngineProcess&) = delete;

    bool isRunning() const { return m_socket >= 0; }
    // The engine process's process; -1 once it ended.
    pid_t pid() const { return m_pid; }

    // A new page of the engine process, told its messages until it is removed.
    std::uint32_t addPage(RemoteWebPage& page);
    void removePage(std::uint32_t id);
    // False when the engine process has ended.
    bool send(const webengine::Message& message);

private:
    WebEngineProcess() = default;
    bool start();
    void readAll();
    void take(webengine::Received& received);
    // Closes the socket, ends and reaps the process; pages in the middle of a load hear it failed.
    void end(bool tellPages);

    pid_t m_pid{-1};
    int m_socket{-1};
    bool m_ready{false};
    std::uint32_t m_lastPage{0};
    std::map<std::uint32_t, RemoteWebPage*> m_pages;
};

} // namespace services
