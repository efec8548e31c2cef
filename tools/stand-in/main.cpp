#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tools/stand-in/StandInServer.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int serveUntilSignal(standin::StandInServer& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's threads start, so only the wait below takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    int port = server.start();
    std::cout << "brv-stand-in: listening on http://127.0.0.1:" << port << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

// The port of the "webHost" setting; 80 when it names none.
int settingsPort() {
    auto host = core::Settings::text("webHost", "127.0.0.1:8080");
    auto colon = host.rfind(':');
    return colon == std::string::npos ? 80 : std::atoi(host.c_str() + colon + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (core::CommandLine::asksForHelp(argc, argv)) {
        std::cout << standin::StandInOptions::usage();
        return 0;
    }
    std::string error;
    auto commandLine = core::CommandLine::parse(argc, argv, standin::StandInOptions::flags(), error);
    auto options = commandLine ? standin::StandInOptions::fromCommandLine(*commandLine, error) : std::nullopt;
    if (!options)
        return core::CommandLine::refuse("brv-stand-in", error, standin::StandInOptions::usage());
    core::Settings::load(*commandLine);
    options->hashConstant = core::Settings::text("hashConstant");
    if (options->hashConstant.size() != 10) {
        std::cerr << "brv-stand-in: the setting \"hashConstant\" must hold 10 characters\n";
        return 2;
    }
    if (!commandLine->has("port"))
        options->port = settingsPort();
    try {
        standin::StandInServer server(std::move(*options));
        return serveUntilSignal(server);
    } catch (const std::exception& failure) {
        std::cerr << "brv-stand-in: " << failure.what() << "\n";
        return 1;
    }
}
