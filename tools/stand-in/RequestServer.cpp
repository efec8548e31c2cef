/*
 * Lets the HTTP server answer a request held in memory: an in-memory stream feeds it the request
 * bytes and gathers what it writes back, giving fixed loopback addresses in place of a real peer.
 */
#include "tools/stand-in/RequestServer.h"

namespace standin {

namespace {

// Reads the request from memory and keeps what the server writes.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string_view request) : m_request(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // Hands out the rest of the request and consumes it; once it is drained, read returns 0.
    ssize_t read(char* bytes, size_t size) override {
        size_t count = std::min(size, m_request.size());
        m_request.copy(bytes, count);
        m_request.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* bytes, size_t size) override {
        m_written.append(bytes, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string& written() { return m_written; }

private:
    std::string_view m_request;
    std::string m_written;
};

} // namespace

std::string RequestServer::answer(std::string_view request) {
    MemoryStream stream(request);
    bool closed = false;
    // The true argument marks this as the connection's last request; the closed flag it may set is
    // not used afterwards.
    process_request(stream, true, closed, nullptr);
    return std::move(stream.written());
}

} // namespace standin
