#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tools/stand-in/StandInServer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A fresh folder of this user's for the authority's certificate, when no file was named.
std::filesystem::path temporaryAuthorityFile() {
    const char* folder = std::getenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty. mkdtemp rewrites the six X's inside the
    // string's own buffer, so pattern names the created folder afterwards.
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/brv-stand-in.XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return std::filesystem::path(pattern) / "ca.pem";
}

// The authority's certificate goes to a file of the run when none is named.
void nameAuthorityFile(standin::StandInOptions& options) {
    if (!options.socialPorts.empty() && options.certificateAuthorityFile.empty())
        options.certificateAuthorityFile = temporaryAuthorityFile();
}

int serveUntilSignal(standin::StandInServer& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's threads start, so only the wait below takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int port = server.start();
    std::cout << "brv-stand-in: listening on http://127.0.0.1:" << port << std::endl;
    for (int socialPort : server.socialPorts())
        std::cout << "brv-stand-in: social networks on https://127.0.0.1:" << socialPort << std::endl;
    if (!server.socialPorts().empty()) {
        std::cout << "brv-stand-in: the app trusts them with --trusted-ca-file="
                  << server.state().options.certificateAuthorityFile.string() << std::endl;
    }
    int received = 0;
    // Blocks here until one of the two blocked signals is pending, then shuts the server down.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (core::CommandLine::asksForHelp(argc, argv)) {
        std::cout << standin::StandInOptions::usage();
        return 0;
    }
    // Its own flags and those of the settings.
    auto flags = standin::StandInOptions::flags();
    for (auto& flag : core::Settings::flags(argc, argv))
        flags.push_back(flag);
    std::string error;
    auto commandLine = core::CommandLine::parse(argc, argv, flags, error);
    // Options are built only from a successful parse. Either failure reaches refuse with the text
    // gathered in error.
    auto options = commandLine ? standin::StandInOptions::fromCommandLine(*commandLine, error) : std::nullopt;
    if (!options)
        return core::CommandLine::refuse("brv-stand-in", error, standin::StandInOptions::usage());
    core::Settings::load(*commandLine);
    options->takeSettings(*commandLine);
    if (options->hashConstant.size() != 10) {
        std::cerr << "brv-stand-in: the setting \"hashConstant\" must hold 10 characters\n";
        return 2;
    }
    // This has to run before the options are moved into the server below.
    nameAuthorityFile(*options);
    try {
        standin::StandInServer server(std::move(*options));
        return serveUntilSignal(server);
    } catch (const std::exception& failure) {
        std::cerr << "brv-stand-in: " << failure.what() << "\n";
        return 1;
    }
}
