#include "tools/stand-in/StandInOptions.h"

#include "platform/core/Settings.h"

#include <algorithm>
#include <charconv>

namespace standin {

namespace {

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "8080" gives 8080, but "" is rejected, and so are "12a" (text left over), "-3" (negative),
    // "+5" (which from_chars does not take) and digits beyond long long (an error from
    // from_chars).
    if (error != std::errc() || last != text.data() + text.size() || text.empty() || value < 0)
        return std::nullopt;
    return value;
}

// A whole number of seconds from 0 to the limit, read from the flag when it is given.
bool readSeconds(const core::CommandLine& commandLine, const char* flag, long long limit,
                 const char* complaint, std::optional<long long>& seconds, std::string& error) {
    auto text = commandLine.value(flag);
    // An absent flag is fine and leaves seconds empty, so the caller keeps its default.
    if (!text)
        return true;
    seconds = wholeNumber(*text);
    // With a limit of a day, "--answer-delay=90000" is over 86400 and fails, as does a non-number.
    if (!seconds || *seconds > limit) {
        error = complaint;
        return false;
    }
    return true;
}

// The port of the "webHost" setting; 80 when it names none.
int settingsPort() {
    auto host = core::Settings::text("webHost", "127.0.0.1:8080");
    auto colon = host.rfind(':');
    if (colon == std::string::npos)
        return 80;
    auto port = wholeNumber(std::string_view(host).substr(colon + 1));
    return port && *port <= 65535 ? static_cast<int>(*port) : 80;
}

// The ports of the social networks' host settings that name this machine (127.0.0.1 or localhost); 0 asks
// for a free one, as does a stand-in on a free port for the hosts not given on the command line.
std::vector<int> loopbackSocialPorts(const core::CommandLine& commandLine, bool freePorts) {
    std::vector<int> ports;
    for (const char* key :
         {"sinaWeiboApiHost", "sinaWeiboUploadHost", "tencentWeiboOpenHost", "renrenApiHost"}) {
        auto host = core::Settings::text(key);
        auto colon = host.rfind(':');
        auto name = host.substr(0, colon);
        if (colon == std::string::npos || (name != "127.0.0.1" && name != "localhost"))
            continue;
        auto port = wholeNumber(std::string_view(host).substr(colon + 1));
        if (!port || *port > 65535)
            continue;
        // With --port=0, a host whose own flag is absent gets 0, so the four default hosts
        // collapse into a single 0 entry below.
        int chosen =
            freePorts && !commandLine.has(core::Settings::flagName(key)) ? 0 : static_cast<int>(*port);
        if (std::find(ports.begin(), ports.end(), chosen) == ports.end())
            ports.push_back(chosen);
    }
    return ports;
}

} // namespace

void StandInOptions::takeSettings(const core::CommandLine& commandLine) {
    hashConstant = core::Settings::text("hashConstant");
    if (!commandLine.has("port"))
        port = settingsPort();
    // port==0 here means --port=0 was given or the web host's port is 0; either way the social
    // networks take free ports too.
    socialPorts = loopbackSocialPorts(commandLine, port == 0);
    socialKeys = {core::Settings::text("sinaWeiboAppKey"), core::Settings::text("tencentWeiboAppKey"),
                  core::Settings::text("renrenApiKey"), core::Settings::text("renrenSecretKey")};
    // The app sends the web host it is given; the one of the settings file is the stand-in's only where
    // the stand-in stands.
    if (commandLine.has(core::Settings::flagName("webHost")) || port == settingsPort())
        webHost = core::Settings::text("webHost");
}

std::filesystem::path StandInOptions::defaultDemoFolder() {
    std::error_code error;
    // On failure read_symlink leaves an error, and the loop is skipped.
    auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    // Walks up from the executable's folder, root included, and takes the first folder holding
    // resources/demo; failing that, it falls back to the working folder.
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
           "                    [--answer-delay=SECONDS] [--ca-file=FILE] [--demo=FOLDER] [--settings=FILE]\n"
           "                    [--fault=PATH=KIND]... [--SETTING=VALUE]...\n"
           "Every flag may also be written --flag VALUE.\n"
           "\n"
           "  --port=N                 the port to listen on (default: the port of the \"webHost\" setting,\n"
           "                           8080); 0 takes free ports, for the social networks too, printed on\n"
           "                           start\n"
           "  --update=WORD            the update-check answer: none (default), skip, force, forbidden\n"
           "  --token-lifetime=SECONDS tokens expire this long after issue (default: never)\n"
           "  --answer-delay=SECONDS   members' questions are answered this long after they are asked\n"
           "                           (default: 15; 0 answers at once)\n"
           "  --ca-file=FILE           where the certificate authority of this run goes, for the app's\n"
           "                           \"trustedCaFile\" setting (default: a new temporary folder)\n"
           "  --demo=FOLDER            the demo content (default: resources/demo)\n"
           "  --settings=FILE          the settings file with \"hashConstant\", the social networks' hosts\n"
           "                           and keys (default: resources/settings.json)\n"
           "  --fault=PATH=KIND        answer PATH (or * for every path) the faulty way: 401, 500, "
           "not-json,\n"
           "                           empty, or slow (after 16 s; slow:SECONDS for another delay)\n"
           "  --SETTING=VALUE          a setting of the settings file, as the app takes it (--web-host=...)\n"
           "\n"
           "The social networks (Sina Weibo, Tencent Weibo, Renren) are served over HTTPS on the ports of\n"
           "the settings \"sinaWeiboApiHost\", \"sinaWeiboUploadHost\", \"tencentWeiboOpenHost\" and\n"
           "\"renrenApiHost\" that name 127.0.0.1 or localhost (port 0: a free one, printed on start). "
           "Their\n"
           "posts are shown at /stand-in/posts.\n"
           "\n"
           "Example: build/tools/stand-in/brv-stand-in --port=8080 --update=skip\n"
           "Stop it with Ctrl-C.\n";
}

std::vector<core::FlagDefinition> StandInOptions::flags() {
    using Kind = core::FlagDefinition::Kind;
    return {{"port", Kind::Integer},
            {"update"},
            {"token-lifetime", Kind::Integer},
            {"answer-delay", Kind::Integer},
            {"ca-file"},
            {"demo"},
            {"fault"}};
}

std::optional<StandInOptions> StandInOptions::fromCommandLine(const core::CommandLine& commandLine,
                                                              std::string& error) {
    StandInOptions options;
    // value_or evaluates its argument first, so defaultDemoFolder searches the disk even when
    // --demo is given.
    options.demoFolder = commandLine.value("demo").value_or(defaultDemoFolder().string());
    options.certificateAuthorityFile = commandLine.value("ca-file").value_or("");
    if (auto text = commandLine.value("port")) {
        auto port = wholeNumber(*text);
        // 0 is allowed and means free ports; 65536 and above fail.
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
    std::optional<long long> lifetime;
    std::optional<long long> answerDelay;
    // The checks short-circuit, so a bad --token-lifetime is reported and --answer-delay is not
    // checked; the lifetime limit is 365 days, 31536000 seconds.
    if (!readSeconds(commandLine, "token-lifetime", 365LL * 24 * 3600,
                     "--token-lifetime needs a number of seconds", lifetime, error) ||
        !readSeconds(commandLine, "answer-delay", 24LL * 3600,
                     "--answer-delay needs a number of seconds, at most a day", answerDelay, error))
        return std::nullopt;
    // Only flags actually given replace the defaults of StandInOptions.
    if (lifetime)
        options.tokenLifetime = std::chrono::seconds(*lifetime);
    if (answerDelay)
        options.answerDelay = std::chrono::seconds(*answerDelay);
    // Every --fault is parsed in order; the first bad one ends parsing with the error as
    // Fault::parse left it.
    for (auto& text : commandLine.values("fault")) {
        auto fault = Fault::parse(text, error);
        if (!fault)
            return std::nullopt;
        options.faults.push_back(std::move(*fault));
    }
    return options;
}

} // namespace standin
