#include "tests/support/TestServer.h"

namespace testing_support {

TestServer::~TestServer() {
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TestServer::start() {
    m_server.set_keep_alive_timeout(1); // a connection kept alive delays stop() this long at most
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running())
        std::this_thread::yield();
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

} // namespace testing_support
