#pragma once

#include "platform/core/CommandLine.h"
#include "tools/stand-in/Faults.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The app's keys that the social networks check.
struct SocialKeys {
    std::string sinaAppKey;
    std::string tencentAppKey;
    std::string renrenApiKey;
    std::string renrenSecretKey;
};

// How the stand-in runs; read from the command line.
struct StandInOptions {
    // 0: any free port.
    int port{8080};
    // The update-check answer: "none", "skip", "force" or "forbidden".
    std::string update{"none"};
    // Zero: tokens never expire.
    std::chrono::milliseconds tokenLifetime{0};
    std::filesystem::path demoFolder;
    // The constant shared with the app for the token request's hash.
    std::string hashConstant;
    size_t maximumBodyBytes{4 * 1024 * 1024};
    // How long after a member's question its answer appears; zero: at once.
    std::chrono::seconds answerDelay{15};
    // How long a request that has begun may pause before the connection is dropped.
    std::chrono::milliseconds readTimeout{5000};
    // How long a request's header and body may take to arrive in all, however the client spreads its bytes.
    std::chrono::milliseconds requestTime{10000};
    // The threads that serve connections, and the connections that may wait for one; a connection beyond
    // those is answered 503 at once.
    size_t connectionThreads{512};
    size_t waitingConnections{512};
    // Faults shown from the start.
    std::vector<Fault> faults;

    // The social networks the stand-in plays: the HTTPS ports they are served on (0: any free port),
    // the file that receives the run's certificate authority, and the app's keys.
    std::vector<int> socialPorts;
    std::filesystem::path certificateAuthorityFile;
    SocialKeys socialKeys;
    // The web host of the redirect address; empty: 127.0.0.1 and the stand-in's own port.
    std::string webHost;

    // The stand-in's own flags.
    static std::vector<core::FlagDefinition> flags();
    // Reads --port, --update, --token-lifetime, --answer-delay, --ca-file, --demo and --fault. Nothing,
    // with the reason in `error`, for a value out of range.
    static std::optional<StandInOptions> fromCommandLine(const core::CommandLine& commandLine,
                                                         std::string& error);
    // Takes what the stand-in shares with the app from the settings (once loaded): the hash constant, the
    // port of "webHost" when no --port is given, the social networks' keys and the ports of their hosts
    // that name this machine (with --port=0, free ones, but for hosts given on the command line), and the
    // web host of their redirect address when --web-host is given or the stand-in listens on its port.
    void takeSettings(const core::CommandLine& commandLine);
    static std::string usage();
    // resources/demo in a folder above the program or in the working directory.
    static std::filesystem::path defaultDemoFolder();
};

} // namespace standin
