/*
 * Feeds one fixed request from a view to the HTTP library and gathers everything it writes into
 * m_written, reporting fixed loopback addresses for both ends.
 */
#include "tools/stand-in/MemoryStream.h"

#include <algorithm>

namespace standin {

ssize_t MemoryStream::read(char* bytes, size_t size) {
    // Returns 0 once the request is used up.
    size_t count = std::min(size, m_request.size());
    m_request.copy(bytes, count);
    m_request.remove_prefix(count);
    return static_cast<ssize_t>(count);
}

ssize_t MemoryStream::write(const char* bytes, size_t size) {
    m_written.append(bytes, size);
    return static_cast<ssize_t>(size);
}

void MemoryStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = "127.0.0.1";
    port = 40000;
}

void MemoryStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = "127.0.0.1";
    port = 8080;
}

} // namespace standin
