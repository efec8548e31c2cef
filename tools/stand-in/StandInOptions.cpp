#include "tools/stand-in/StandInOptions.h"

#include <charconv>

namespace standin {

namespace {

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || last != text.data() + text.size() || text.empty() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::filesystem::path StandInOptions::defaultDemoFolder() {
    std::error_code error;
    auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !error && !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "resources/demo"))
            return folder / "resources/demo";
        if (folder == folder.root_path())
            break;
    }
    return std::filesystem::current_path() / "resources/demo";
}

std::string StandInOptions::usage() {
    return "brv-stand-in: the stand-in web service of the app, on 127.0.0.1.\n"
           "\n"
           "Usage: brv-stand-in [--port=N] [--update=none|skip|force|forbidden] [--token-lifetime=SECONDS]\n"
           "                    [--demo=FOLDER] [--settings=FILE] [--fault=PATH=KIND]...\n"
           "Every flag may also be written --flag VALUE.\n"
           "\n"
           "  --port=N                 the port to listen on (default: the port of the \"webHost\" setting,\n"
           "                           8080); 0 takes a free port, printed on start\n"
           "  --update=WORD            the update-check answer: none (default), skip, force, forbidden\n"
           "  --token-lifetime=SECONDS tokens expire this long after issue (default: never)\n"
           "  --demo=FOLDER            the demo content (default: resources/demo)\n"
           "  --settings=FILE          the settings file with \"hashConstant\" (default: "
           "resources/settings.json)\n"
           "  --fault=PATH=KIND        answer PATH (or * for every path) the faulty way: 401, 500, "
           "not-json,\n"
           "                           empty, or slow (after 15 s; slow:SECONDS for another delay)\n"
           "\n"
           "Example: build/tools/stand-in/brv-stand-in --port=8080 --update=skip\n"
           "Stop it with Ctrl-C.\n";
}

std::vector<core::FlagDefinition> StandInOptions::flags() {
    using Kind = core::FlagDefinition::Kind;
    return {{"port", Kind::Integer},
            {"update"},
            {"token-lifetime", Kind::Integer},
            {"demo"},
            {"settings"},
            {"fault"}};
}

std::optional<StandInOptions> StandInOptions::fromCommandLine(const core::CommandLine& commandLine,
                                                              std::string& error) {
    StandInOptions options;
    options.demoFolder = commandLine.value("demo").value_or(defaultDemoFolder().string());
    if (auto text = commandLine.value("port")) {
        auto port = wholeNumber(*text);
        if (!port || *port > 65535) {
            error = "--port needs a number from 0 to 65535";
            return std::nullopt;
        }
        options.port = static_cast<int>(*port);
    }
    if (auto update = commandLine.value("update")) {
        if (*update != "none" && *update != "skip" && *update != "force" && *update != "forbidden") {
            error = "--update needs none, skip, force or forbidden";
            return std::nullopt;
        }
        options.update = *update;
    }
    if (auto text = commandLine.value("token-lifetime")) {
        auto seconds = wholeNumber(*text);
        if (!seconds || *seconds > 365LL * 24 * 3600) {
            error = "--token-lifetime needs a number of seconds";
            return std::nullopt;
        }
        options.tokenLifetime = std::chrono::seconds(*seconds);
    }
    for (auto& text : commandLine.values("fault")) {
        auto fault = Fault::parse(text, error);
        if (!fault)
            return std::nullopt;
        options.faults.push_back(std::move(*fault));
    }
    return options;
}

} // namespace standin
