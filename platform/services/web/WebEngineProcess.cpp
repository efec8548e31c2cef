/*
 * Starts and owns the single web engine child process and routes its messages. shared() makes or
 * reuses the process held in current(). The main loop watches a socket pair, readAll() drains it,
 * and take() passes each event to the RemoteWebPage registered under its page id. end() closes the
 * socket, kills and reaps the child and, when the child ended on its own, tells every page still
 * registered.
 */
#include "platform/services/web/WebEngineProcess.h"

#include "platform/core/ChildProcess.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/web/RemoteWebPage.h"
#include "platform/ui/Screen.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace services {

namespace {

// A peer that takes no message for this long is taken for stuck.
constexpr timeval sendTimeout{5, 0};

std::shared_ptr<WebEngineProcess>& current() {
    // Holds the one process object; shared() replaces it, and the exit handler ends it.
    static std::shared_ptr<WebEngineProcess> host;
    return host;
}

// The program beside the running one (an installed app), else the one the build made.
std::string hostProgram() {
    std::error_code error;
    auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "brv-web-engine";
    if (!error && ::access(beside.c_str(), X_OK) == 0)
        return beside;
    return BRV_WEB_ENGINE_PROGRAM;
}

std::vector<std::string> hostArguments() {
    std::vector<std::string> arguments{hostProgram(),
                                       "--data",
                                       core::Directories::data().string(),
                                       "--cache",
                                       core::Directories::cache().string(),
                                       "--scale",
                                       std::to_string(static_cast<int>(ui::Screen::scale()))};
    if (auto trust = net::TlsTrust::addedCertificates(); !trust.empty())
        arguments.insert(arguments.end(), {"--trust", trust});
    return arguments;
}

} // namespace

std::shared_ptr<WebEngineProcess> WebEngineProcess::shared() {
    static bool cannotRun = false;
    auto& host = current();
    if (host && host->isRunning())
        return host;
    // A process that ended before it reported Ready is not started again, nor is one that failed
    // to start; after a Ready process ends, the next call starts a fresh one.
    if (host && !host->m_ready)
        cannotRun = true;
    if (cannotRun)
        return nullptr;
    host.reset(new WebEngineProcess);
    if (!host->start()) {
        cannotRun = true;
        host.reset();
    }
    return host;
}

WebEngineProcess::~WebEngineProcess() {
    end(false);
}

bool WebEngineProcess::start() {
    int pair[2];
    // Sequenced packets keep each message whole, and close-on-exec keeps the descriptors out of
    // other children.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    for (int side : pair)
        ::setsockopt(side, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    // The child's end is closed here once the child is started, so the parent sees the stream end
    // when the child goes.
    m_pid = core::startChild(hostArguments(), {.channel = pair[1], .output = -1, .deathSignal = SIGKILL});
    ::close(pair[1]);
    if (m_pid < 0) {
        ::close(pair[0]);
        return false;
    }
    m_socket = pair[0];
    // A weak pointer keeps the watch from holding the process object alive.
    core::MainLoop::main().watch(m_socket, [weak = weak_from_this()] {
        if (auto host = weak.lock())
            host->readAll();
    });
    // Registered once for the program's life: at exit, the current process is ended without
    // telling pages.
    [[maybe_unused]] static int endsAtExit = std::atexit([] {
        if (auto& host = current())
            host->end(false);
    });
    return true;
}

std::uint32_t WebEngineProcess::addPage(RemoteWebPage& page) {
    // Ids start at 1 and are not reused within one process object.
    auto id = ++m_lastPage;
    m_pages[id] = &page;
    webengine::Message open;
    open.kind = webengine::Kind::Open;
    open.page = id;
    send(open);
    return id;
}

void WebEngineProcess::removePage(std::uint32_t id) {
    m_pages.erase(id);
    webengine::Message close;
    close.kind = webengine::Kind::Close;
    close.page = id;
    send(close);
}

bool WebEngineProcess::send(const webengine::Message& message) {
    return isRunning() && webengine::send(m_socket, message);
}

void WebEngineProcess::readAll() {
    // Ending can call into pages and clients that drop the last reference to this object, so a
    // reference is held for the loop.
    auto keepAlive = shared_from_this();
    while (isRunning()) {
        auto received = webengine::receive(m_socket, false);
        switch (received.status) {
        case webengine::Received::Status::Nothing:
            return;
        case webengine::Received::Status::Ended:
            return end(true);
        // A malformed message is logged and skipped, and reading goes on.
        case webengine::Received::Status::Invalid:
            core::Log::line("web view: dropped a message of the web engine process that does not fit");
            break;
        case webengine::Received::Status::Message:
            take(received);
            break;
        }
    }
}

void WebEngineProcess::take(webengine::Received& received) {
    const auto& message = received.message;
    if (message.isCommand()) {
        core::Log::line("web view: dropped a message of the web engine process that is no event");
    } else if (message.kind == webengine::Kind::Ready) {
        m_ready = true;
    } else if (auto page = m_pages.find(message.page); page != m_pages.end()) {
        // Ownership of the descriptor moves to the page; the -1 left behind keeps it from being
        // closed below.
        return page->second->received(message, std::exchange(received.fd, -1));
    } else if (message.kind == webengine::Kind::Ask) {
        // A page already gone navigates nowhere.
        webengine::Message answer;
        // The question is still answered, without the allowed flag.
        answer.kind = webengine::Kind::Answer;
        answer.page = message.page;
        answer.question = message.question;
        send(answer);
    }
    if (received.fd >= 0)
        ::close(received.fd);
}

void WebEngineProcess::end(bool tellPages) {
    // A second call finds the socket closed and does nothing.
    if (m_socket < 0)
        return;
    core::MainLoop::main().unwatch(m_socket);
    ::close(m_socket);
    m_socket = -1;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    if (!m_ready)
        core::Log::line("web view: the web engine process did not start; pages stay blank");
    if (!tellPages)
        return;
    // The pages are told from a copy, as engineEnded may lead a page to be destroyed and removed;
    // a page removed meanwhile is skipped.
    auto pages = m_pages;
    for (auto& [id, page] : pages) {
        if (m_pages.contains(id))
            page->engineEnded();
    }
}

} // namespace services
