/*
 * Wraps one accepted socket, plain or TLS, as an httplib::Stream using non-blocking I/O and
 * poll-based waits. receive and send turn the results of recv/send or SSL_read/SSL_write into one
 * Outcome. read, write and handshake loop on these outcomes, waiting through waitFor or
 * waitWithinRequest. m_requestTimeLeft is the shared time budget for the request being read. It
 * starts as the request limit minus the time since acceptance. Each wait within a request reduces
 * it, and serve resets it for each later request. read hands out bytes from an internal buffer,
 * which is refilled only once it is empty. The destructor closes the TLS session and then the
 * socket.
 */
#include "tools/stand-in/ConnectionStream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

namespace {

// Capacity of the receive buffer: one receive fills at most this much, and read returns at most
// what is left of it.
constexpr size_t bufferSize = 4096;

constexpr std::string_view busyBody = R"({"Message":"the service is busy"})";

const std::string& busyAnswer() {
    // Built once, on the first call. The Content-Length is computed from busyBody, so the header
    // and the body always agree.
    static const std::string answer = "HTTP/1.1 503 Service Unavailable\r\n"
                                      "Content-Type: application/json; charset=utf-8\r\n"
                                      "Content-Length: " +
                                      std::to_string(busyBody.size()) +
                                      "\r\n"
                                      "Retry-After: 1\r\n"
                                      "Connection: close\r\n"
                                      "\r\n" +
                                      std::string(busyBody);
    return answer;
}

void readAddress(const sockaddr_storage& address, std::string& ip, int& port) {
    // Zeroed, so an address family other than IPv4 or IPv6 gives an empty ip and leaves port
    // untouched.
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

// The budget may already be spent. Example: a 10000 ms request limit after 3 s waiting for a
// worker leaves 7 s; after 12 s it is negative, and every wait within the request then fails at
// once.
ConnectionStream::ConnectionStream(int socket, ConnectionLimits limits, SSL* tls,
                                   std::chrono::steady_clock::time_point accepted)
    : m_socket(socket), m_tls(tls), m_limits(limits),
      m_requestTimeLeft(limits.request - (std::chrono::steady_clock::now() - accepted)),
      m_buffer(bufferSize) {
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
}

ConnectionStream::~ConnectionStream() {
    if (m_tls) {
        if (m_tlsUsable)
            SSL_shutdown(m_tls);
        // SSL_shutdown is skipped after a session failure, but the session object is always freed.
        SSL_free(m_tls);
    }
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
}

bool ConnectionStream::handshake() {
    if (!m_tls)
        return true;
    for (;;) {
        // OpenSSL's error queue is cleared so that SSL_get_error reflects only this SSL_accept
        // call.
        ERR_clear_error();
        int result = SSL_accept(m_tls);
        if (result == 1) {
            m_tlsUsable = true;
            return true;
        }
        auto error = SSL_get_error(m_tls, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            return false;
        // Each handshake round waits no longer than the byte pause, and no longer than the first
        // request's remaining time.
        if (!waitWithinRequest(error == SSL_ERROR_WANT_READ ? Outcome::WantRead : Outcome::WantWrite,
                               m_limits.pause))
            return false;
    }
}

void ConnectionStream::serve(const std::atomic<int>& listening, const RequestProcessor& processOne) {
    // The count runs down: with 5 requests per connection, left 5 is the first request and left 1
    // the last. The server setting listening to INVALID_SOCKET stops further requests.
    for (size_t left = m_limits.requestsPerConnection; left > 0 && listening != INVALID_SOCKET; --left) {
        bool first = left == m_limits.requestsPerConnection;
        // Bytes already held in this buffer or inside the TLS session would not show on a poll of
        // the socket, so they are read without waiting.
        bool buffered = m_bufferStart < m_bufferEnd || (m_tls && SSL_has_pending(m_tls));
        if (!buffered && !waitForRequest(first))
            return;
        // Only the first request keeps the budget counted from acceptance; every later one starts
        // with the full request time.
        if (!first)
            m_requestTimeLeft = m_limits.request;
        bool closed = false;
        if (!processOne(left == 1, closed) || closed)
            return;
    }
}

void ConnectionStream::refuseAsBusy() {
    ssize_t written = 0;
    const auto& answer = busyAnswer();
    // The answer goes out in one send call.
    send(answer.data(), answer.size(), written);
    // Closing with the request unread would reset the connection before the client reads the answer.
    ::shutdown(m_socket, SHUT_WR);
    char discard[512];
    // The socket is non-blocking, so this loop ends at the client's close or as soon as no more
    // data is queued.
    while (::recv(m_socket, discard, sizeof discard, 0) > 0) {
    }
}

bool ConnectionStream::is_readable() const {
    // Buffered bytes count as readable at once. Otherwise it polls for at most the pause or the
    // remaining request time. Being const, it does not reduce the budget.
    return m_bufferStart < m_bufferEnd ||
           waitFor(POLLIN, std::min<std::chrono::steady_clock::duration>(m_limits.pause, m_requestTimeLeft));
}

bool ConnectionStream::is_writable() const {
    return waitFor(POLLOUT, m_limits.write);
}

ssize_t ConnectionStream::read(char* bytes, size_t size) {
    // Loops until the buffer holds data. A count of 0 (the peer closed, or TLS close_notify) or a
    // negative count is returned as it stands.
    while (m_bufferStart == m_bufferEnd) {
        ssize_t count = 0;
        auto outcome = receive(m_buffer.data(), m_buffer.size(), count);
        if (outcome == Outcome::Done) {
            if (count <= 0)
                return count;
            m_bufferStart = 0;
            m_bufferEnd = static_cast<size_t>(count);
        } else if (outcome == Outcome::Failed || !waitWithinRequest(outcome, m_limits.pause)) {
            return -1;
        }
    }
    size_t count = std::min(size, m_bufferEnd - m_bufferStart);
    std::memcpy(bytes, m_buffer.data() + m_bufferStart, count);
    m_bufferStart += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* bytes, size_t size) {
    for (;;) {
        ssize_t count = 0;
        auto outcome = send(bytes, size, count);
        if (outcome == Outcome::Done)
            return count;
        // A TLS write can need to read first, so WantRead polls for input. Write waits are bounded
        // by the write limit and never touch the request budget.
        if (outcome == Outcome::Failed ||
            !waitFor(outcome == Outcome::WantRead ? POLLIN : POLLOUT, m_limits.write))
            return -1;
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        readAddress(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        readAddress(address, ip, port);
}

// A clean TLS close maps to Done with count 0, like recv at end of stream. Any other error marks
// the session unusable, so the destructor skips SSL_shutdown.
ConnectionStream::Outcome ConnectionStream::tlsOutcome(int result, ssize_t& count) {
    if (result > 0) {
        count = result;
        return Outcome::Done;
    }
    switch (SSL_get_error(m_tls, result)) {
    case SSL_ERROR_ZERO_RETURN:
        count = 0;
        return Outcome::Done;
    case SSL_ERROR_WANT_READ:
        return Outcome::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return Outcome::WantWrite;
    default:
        m_tlsUsable = false;
        return Outcome::Failed;
    }
}

ConnectionStream::Outcome ConnectionStream::receive(char* bytes, size_t size, ssize_t& count) {
    if (m_tls) {
        ERR_clear_error();
        // SSL_read takes an int length, so larger sizes are clamped to INT_MAX.
        return tlsOutcome(SSL_read(m_tls, bytes, static_cast<int>(std::min<size_t>(size, INT_MAX))), count);
    }
    count = ::recv(m_socket, bytes, size, 0);
    if (count >= 0)
        return Outcome::Done;
    // EINTR is reported as WantRead, so the caller polls and then retries rather than failing.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Outcome::WantRead : Outcome::Failed;
}

ConnectionStream::Outcome ConnectionStream::send(const char* bytes, size_t size, ssize_t& count) {
    if (m_tls) {
        ERR_clear_error();
        return tlsOutcome(SSL_write(m_tls, bytes, static_cast<int>(std::min<size_t>(size, INT_MAX))), count);
    }
    // MSG_NOSIGNAL makes writing to a closed peer return EPIPE instead of raising SIGPIPE.
    count = ::send(m_socket, bytes, size, MSG_NOSIGNAL);
    if (count >= 0)
        return Outcome::Done;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Outcome::WantWrite : Outcome::Failed;
}

bool ConnectionStream::waitWithinRequest(Outcome want, std::chrono::milliseconds limit) {
    // Example: pause 5000 ms with 2000 ms left waits 2000 ms. With nothing left, it fails without
    // polling.
    auto wait = std::min<std::chrono::steady_clock::duration>(limit, m_requestTimeLeft);
    if (wait <= std::chrono::steady_clock::duration::zero())
        return false;
    auto start = std::chrono::steady_clock::now();
    bool ready = waitFor(want == Outcome::WantRead ? POLLIN : POLLOUT, wait);
    // The time actually spent is charged whether or not the socket became ready.
    m_requestTimeLeft -= std::chrono::steady_clock::now() - start;
    return ready;
}

// A first request that came while the connection waited for a worker is read, however long that took.
bool ConnectionStream::waitForRequest(bool first) {
    if (!first)
        return waitFor(POLLIN, m_limits.idle);
    // A zero-time poll comes first, so bytes already present succeed even when the budget is
    // spent. Otherwise it waits within both the idle limit and the remaining request time.
    return waitFor(POLLIN, std::chrono::steady_clock::duration::zero()) ||
           waitWithinRequest(Outcome::WantRead, m_limits.idle);
}

bool ConnectionStream::waitFor(short events, std::chrono::steady_clock::duration limit) const {
    pollfd watched{m_socket, events, 0};
    // A time already past polls without waiting (a negative time would wait for ever).
    auto milliseconds = std::max<std::chrono::milliseconds::rep>(
        0, std::chrono::ceil<std::chrono::milliseconds>(limit).count());
    int result;
    do {
        result = ::poll(&watched, 1, static_cast<int>(milliseconds));
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

} // namespace standin
