#pragma once

#include "tools/stand-in/LimitedServer.h"
#include "tools/stand-in/LoopbackAuthority.h"
#include "tools/stand-in/ServiceState.h"
#include "tools/stand-in/StandInOptions.h"

#include <httplib.h>
#include <memory>
#include <thread>
#include <vector>

namespace standin {

// The stand-in web service: every call of the web API, the pictures the demo records name and the
// share page, on 127.0.0.1, with one log line per request (method, path, status, duration). With social
// ports in its options it also plays the social networks over HTTPS, with a certificate of its own
// loopback authority.
class StandInServer {
public:
    // Throws std::runtime_error when the demo content cannot be read.
    explicit StandInServer(StandInOptions options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Listens at the port of the options (0: a free port; again: the port it had), and at the social ports,
    // each served on a thread of its own. Writes the authority's certificate to its file first, when one is
    // named. Returns the port; throws std::runtime_error when a port cannot be had or the file not written.
    int start();
    // Stops listening and ends the faults in force; start() listens again with the state kept.
    void stop();

    // The answer to a request given as bytes, without listening (fuzzing).
    std::string answer(std::string_view request) { return m_server.answer(request); }
    // The same for the social networks' server, as the bytes inside its TLS session; needs social ports.
    std::string answerSocial(std::string_view request) { return m_socialServers.at(0)->answer(request); }

    int port() const { return m_port; }
    // The social networks' ports, in the order of the options.
    const std::vector<int>& socialPorts() const { return m_socialPorts; }
    // The PEM certificate the app trusts for the social ports; empty without them.
    std::string certificateAuthorityPem() const;
    ServiceState& state() { return *m_state; }

private:
    void installRoutes();
    void installPictures();
    void startSocialServers();
    int listen(httplib::Server& server, int port);

    std::unique_ptr<ServiceState> m_state;
    std::unique_ptr<LoopbackAuthority> m_authority;
    LimitedServer<httplib::Server> m_server;
    std::vector<std::unique_ptr<LimitedServer<httplib::SSLServer>>> m_socialServers;
    std::vector<std::thread> m_threads;
    int m_port{0};
    std::vector<int> m_socialPorts;
};

} // namespace standin
