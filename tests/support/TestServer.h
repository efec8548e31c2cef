#pragma once

#include <httplib.h>
#include <string>
#include <thread>

namespace testing_support {

// A cpp-httplib server on 127.0.0.1 and a free port, listening on its own thread while it lives.
// Add handlers through server() before start().
class TestServer {
public:
    TestServer() = default;
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::Server& server() { return m_server; }
    void start();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port{0};
};

} // namespace testing_support
