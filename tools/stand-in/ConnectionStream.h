#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <openssl/ssl.h>
#include <vector>

namespace standin {

// How long a connection may keep the service waiting.
struct ConnectionLimits {
    // Between requests: a connection that sends nothing for this long is closed.
    std::chrono::milliseconds idle{1000};
    // Within a request: the longest pause between two bytes.
    std::chrono::milliseconds pause{5000};
    // The time a request's header and body may take to arrive, however the client spreads its bytes. It
    // counts only while the service waits for them, not while it works on the answer; for the first
    // request it runs from the connection's acceptance, the wait for a free worker included.
    std::chrono::milliseconds request{10000};
    // The longest wait for the client to take more of the answer.
    std::chrono::milliseconds write{5000};
    size_t requestsPerConnection{5};
};

// An accepted connection, plain or TLS, as the HTTP library reads and writes it, within the limits above.
// The socket is non-blocking, so no read or handshake waits past them.
class ConnectionStream final : public httplib::Stream {
public:
    // Answers one request; false when the connection failed, `closed` when it is to end.
    using RequestProcessor = std::function<bool(bool lastRequest, bool& closed)>;

    // Takes the socket, and the TLS session when there is one; closes both at the end. `accepted` is when
    // the connection was accepted.
    ConnectionStream(int socket, ConnectionLimits limits, SSL* tls = nullptr,
                     std::chrono::steady_clock::time_point accepted = std::chrono::steady_clock::now());
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    // The TLS handshake, within the time of the first request. True for a plain connection.
    bool handshake();
    // Processes the connection's requests one after the other while `listening` holds a socket.
    void serve(const std::atomic<int>& listening, const RequestProcessor& processOne);
    // Writes the answer a busy service gives (plain connections only).
    void refuseAsBusy();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* bytes, size_t size) override;
    ssize_t write(const char* bytes, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return m_socket; }

private:
    enum class Outcome { Done, WantRead, WantWrite, Failed };

    Outcome tlsOutcome(int result, ssize_t& count);
    Outcome receive(char* bytes, size_t size, ssize_t& count);
    Outcome send(const char* bytes, size_t size, ssize_t& count);
    // Waits for the socket within the request's remaining time (and at most `limit`); false when it runs out.
    bool waitWithinRequest(Outcome want, std::chrono::milliseconds limit);
    bool waitFor(short events, std::chrono::steady_clock::duration limit) const;
    // The wait for a request's first byte: the first counts within its request's time.
    bool waitForRequest(bool first);

    int m_socket;
    SSL* m_tls;
    // False after a failure of the session, which may then not be shut down cleanly.
    bool m_tlsUsable{false};
    ConnectionLimits m_limits;
    std::chrono::steady_clock::duration m_requestTimeLeft;
    std::vector<char> m_buffer;
    size_t m_bufferStart{0};
    size_t m_bufferEnd{0};
};

} // namespace standin
