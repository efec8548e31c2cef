#pragma once

#include <httplib.h>
#include <string>
#include <string_view>

namespace standin {

// A connection in memory, as the HTTP library reads and writes it: reads the request bytes and keeps
// what the server writes back.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string_view request) : m_request(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* bytes, size_t size) override;
    ssize_t write(const char* bytes, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string& written() { return m_written; }

private:
    std::string_view m_request;
    std::string m_written;
};

} // namespace standin
