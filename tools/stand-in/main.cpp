#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tools/stand-in/StandInServer.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

// The ports of the social networks' host settings that name this machine (127.0.0.1 or localhost).
std::vector<int> loopbackSocialPorts() {
    std::vector<int> ports;
    for (const char* key :
         {"sinaWeiboApiHost", "sinaWeiboUploadHost", "tencentWeiboOpenHost", "renrenApiHost"}) {
        auto host = core::Settings::text(key);
        auto colon = host.rfind(':');
        auto name = host.substr(0, colon);
        if (colon == std::string::npos || (name != "127.0.0.1" && name != "localhost"))
            continue;
        int port = std::atoi(host.c_str() + colon + 1);
        if (port > 0 && std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
    }
    return ports;
}

// A fresh folder of this user's for the authority's certificate, when no file was named.
std::filesystem::path temporaryAuthorityFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/brv-stand-in.XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return std::filesystem::path(pattern) / "ca.pem";
}

void takeSocialSettings(standin::StandInOptions& options) {
    options.socialPorts = loopbackSocialPorts();
    options.socialKeys = {core::Settings::text("sinaWeiboAppKey"), core::Settings::text("tencentWeiboAppKey"),
                          core::Settings::text("renrenApiKey"), core::Settings::text("renrenSecretKey")};
    options.webHost = core::Settings::text("webHost");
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
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << standin::StandInOptions::usage();
            return 0;
        }
    }
    std::string error;
    auto options = standin::StandInOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "brv-stand-in: " << error << "\n\n" << standin::StandInOptions::usage();
        return 2;
    }
    core::Settings::load(argc, argv);
    options->hashConstant = core::Settings::text("hashConstant");
    if (options->hashConstant.size() != 10) {
        std::cerr << "brv-stand-in: the setting \"hashConstant\" must hold 10 characters\n";
        return 2;
    }
    bool portGiven = false;
    for (int i = 1; i < argc; ++i)
        portGiven = portGiven || std::string_view(argv[i]).starts_with("--port=");
    if (!portGiven) {
        auto host = core::Settings::text("webHost", "127.0.0.1:8080");
        auto colon = host.rfind(':');
        options->port = colon == std::string::npos ? 80 : std::atoi(host.c_str() + colon + 1);
    }
    takeSocialSettings(*options);
    try {
        standin::StandInServer server(std::move(*options));
        return serveUntilSignal(server);
    } catch (const std::exception& failure) {
        std::cerr << "brv-stand-in: " << failure.what() << "\n";
        return 1;
    }
}
