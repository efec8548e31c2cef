#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace standin {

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
    // How long a request that has begun may pause before the connection is dropped.
    std::chrono::milliseconds readTimeout{5000};

    // Reads --port=N, --update=WORD, --token-lifetime=SECONDS and --demo=PATH; other arguments are
    // left to the settings. Nothing, with the reason in `error`, for a malformed flag.
    static std::optional<StandInOptions> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
    // resources/demo in a folder above the program or in the working directory.
    static std::filesystem::path defaultDemoFolder();
};

} // namespace standin
