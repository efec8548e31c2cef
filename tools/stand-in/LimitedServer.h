#pragma once

#include "tools/stand-in/ConnectionPool.h"
#include "tools/stand-in/ConnectionStream.h"
#include "tools/stand-in/MemoryStream.h"

#include <httplib.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <type_traits>
#include <utility>

namespace standin {

// One of the HTTP library's servers, plain or TLS, that serves its connections within ConnectionLimits
// and answers at once that it is busy when its ConnectionPool turns a connection away. A refused request
// that carries a body ends its connection: the body may be left unread. It can also answer a request given
// as bytes, without a socket (a TLS server as well, the bytes being what the TLS session would carry).
template <typename LibraryServer>
class LimitedServer : public LibraryServer {
public:
    template <typename... Arguments>
    explicit LimitedServer(Arguments&&... arguments) : LibraryServer(std::forward<Arguments>(arguments)...) {
        this->set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
            if (response.status >= 400 &&
                (request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))) {
                response.set_header("Connection", "close");
                s_closing = true;
            }
        });
    }

    void setConnectionLimits(const ConnectionLimits& limits) { m_limits = limits; }
    // A queue of waiting connections as long as the system allows: with the library's own queue of five,
    // a burst of connections is dropped and then waits seconds for the clients' retries.
    void lengthenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }

    // What the server writes back for the request bytes, read as one connection that then closes.
    std::string answer(std::string_view request) {
        MemoryStream stream(request);
        bool closed = false;
        this->process_request(stream, true, closed, nullptr);
        return std::move(stream.written());
    }

private:
    bool process_and_close_socket(int socket) override {
        SSL* session = newSession(socket);
        ConnectionStream stream(socket, m_limits, session, ConnectionPool::acceptedAt());
        if (isSecure && !session)
            return false;
        if (ConnectionPool::turningAway()) {
            // A TLS client would need a handshake before it could read an answer: it is only closed.
            if constexpr (!isSecure)
                stream.refuseAsBusy();
            return false;
        }
        if (!stream.handshake())
            return false;
        stream.serve(this->svr_sock_, [this, &stream](bool lastRequest, bool& closed) {
            s_closing = false;
            bool answered = this->process_request(stream, lastRequest, closed, nullptr);
            closed = closed || s_closing;
            return answered;
        });
        return true;
    }

    SSL* newSession(int socket) {
        if constexpr (isSecure) {
            SSL* session = SSL_new(this->ssl_context());
            if (session)
                SSL_set_fd(session, socket);
            return session;
        }
        return nullptr;
    }

    static constexpr bool isSecure = std::is_base_of_v<httplib::SSLServer, LibraryServer>;
    // Set while a connection's answer asks to end it.
    static inline thread_local bool s_closing = false;
    ConnectionLimits m_limits;
};

} // namespace standin
