/*
 * Runs the engine process's end of the socket to the app on GLib's main loop. Incoming commands
 * open or close a PageRelay per page id or go to that page's relay. When a relay needs a yes or
 * no, ask blocks on the socket for the matching answer and queues every other message in
 * m_pending. Queued messages are then handed out from an idle callback, or at the start of the
 * next read, ahead of anything newer, which keeps the app's order.
 */
#include "platform/services/web/engine/AppConnection.h"

#include "platform/core/Log.h"
#include "platform/services/web/engine/PageRelay.h"

#include <glib-unix.h>
#include <unistd.h>

namespace services {

// The watch covers hang-up and error as well as input, and it always continues; readAll sees the
// end of the socket and exits the process.
AppConnection::AppConnection(int socket) : m_socket(socket) {
    m_watch = g_unix_fd_add(
        socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](gint, GIOCondition, gpointer host) -> gboolean {
            static_cast<AppConnection*>(host)->readAll();
            return G_SOURCE_CONTINUE;
        },
        this);
}

// Both sources are removed so that neither callback can reach a destroyed connection.
AppConnection::~AppConnection() {
    g_source_remove(m_watch);
    if (m_pendingIdle)
        g_source_remove(m_pendingIdle);
}

bool AppConnection::send(const webengine::Message& message, int fd) {
    return webengine::send(m_socket, message, fd);
}

bool AppConnection::ask(webengine::Message question) {
    // Each question gets a new number, so an answer left over from an earlier question is never
    // taken for this one.
    question.question = ++m_questions;
    if (!send(question))
        return false;
    for (;;) {
        auto received = webengine::receive(m_socket, true);
        // appEnded does not return, so only the other non-message statuses reach the continue.
        if (received.status == webengine::Received::Status::Ended)
            appEnded();
        if (received.status != webengine::Received::Status::Message)
            continue;
        const auto& message = received.message;
        if (message.kind == webengine::Kind::Answer && message.page == question.page &&
            message.question == question.question) {
            // The caller is inside a page callback, so the queued messages are handed out later
            // from one idle callback and not added to the nesting here.
            if (!m_pending.empty() && !m_pendingIdle)
                m_pendingIdle = g_idle_add(
                    [](gpointer host) {
                        auto* self = static_cast<AppConnection*>(host);
                        self->m_pendingIdle = 0;
                        self->takePending();
                        return G_SOURCE_REMOVE;
                    },
                    this);
            return message.flags & webengine::allowed;
        }
        m_pending.push_back(message);
    }
}

void AppConnection::readAll() {
    // Queued messages go first because they were sent before anything still unread on the socket.
    takePending();
    for (;;) {
        auto received = webengine::receive(m_socket, false);
        switch (received.status) {
        case webengine::Received::Status::Nothing:
            return;
        case webengine::Received::Status::Ended:
            appEnded();
        case webengine::Received::Status::Invalid:
            core::Log::line("web engine process: dropped a message that does not fit");
            continue;
        case webengine::Received::Status::Message:
            take(received.message);
            // A question taken meanwhile may have left messages for later.
            takePending();
            break;
        }
    }
}

void AppConnection::takePending() {
    while (!m_pending.empty()) {
        auto message = std::move(m_pending.front());
        m_pending.pop_front();
        take(message);
    }
}

// An Open for a page id that is already open is ignored, and messages for an unknown id are
// dropped.
void AppConnection::take(const webengine::Message& message) {
    if (!message.isCommand()) {
        core::Log::line("web engine process: dropped a message that is no command");
        return;
    }
    auto page = m_pages.find(message.page);
    switch (message.kind) {
    case webengine::Kind::Open:
        if (page == m_pages.end())
            m_pages.emplace(message.page, std::make_unique<PageRelay>(*this, message.page));
        return;
    case webengine::Kind::Close:
        if (page != m_pages.end())
            m_pages.erase(page);
        return;
    case webengine::Kind::Answer:
        // The answer to a question no longer waited for.
        return;
    default:
        if (page != m_pages.end())
            page->second->take(message);
        return;
    }
}

// The app has gone: so does the engine process, at once (its engine's processes follow as their connection
// ends).
void AppConnection::appEnded() {
    ::_exit(0);
}

} // namespace services
