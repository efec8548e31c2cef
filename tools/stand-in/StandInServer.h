#pragma once

#include "tools/stand-in/RequestServer.h"
#include "tools/stand-in/ServiceState.h"
#include "tools/stand-in/StandInOptions.h"

#include <httplib.h>
#include <memory>
#include <thread>

namespace standin {

// The stand-in web service: every call of the web API, the pictures the demo records name and the
// share page, on 127.0.0.1, with one log line per request (method, path, status, duration).
class StandInServer {
public:
    // Throws std::runtime_error when the demo content cannot be read.
    explicit StandInServer(StandInOptions options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Listens at the port of the options (0: a free port; again: the port it had) and serves on a thread
    // of its own.
    // Returns the port; throws std::runtime_error when the port cannot be had.
    int start();
    // Stops listening and ends the faults in force; start() listens again with the state kept.
    void stop();

    // The answer to a request given as bytes, without listening (fuzzing).
    std::string answer(std::string_view request) { return m_server.answer(request); }

    int port() const { return m_port; }
    ServiceState& state() { return *m_state; }

private:
    void installRoutes();
    void installPictures();
    void installLogging();

    std::unique_ptr<ServiceState> m_state;
    RequestServer m_server;
    std::thread m_thread;
    int m_port{0};
};

} // namespace standin
