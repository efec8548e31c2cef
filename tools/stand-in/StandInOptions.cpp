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
           "                    [--answer-delay=SECONDS] [--ca-file=FILE] [--demo=FOLDER] [--settings=FILE]\n"
           "\n"
           "  --port=N                 the port to listen on (default: the port of the \"webHost\" setting,\n"
           "                           8080); 0 takes a free port, printed on start\n"
           "  --update=WORD            the update-check answer: none (default), skip, force, forbidden\n"
           "  --token-lifetime=SECONDS tokens expire this long after issue (default: never)\n"
           "  --answer-delay=SECONDS   members' questions are answered this long after they are asked\n"
           "                           (default: 15; 0 answers at once)\n"
           "  --ca-file=FILE           where the certificate authority of this run goes, for the app's\n"
           "                           \"trustedCaFile\" setting (default: a new temporary folder)\n"
           "  --demo=FOLDER            the demo content (default: resources/demo)\n"
           "  --settings=FILE          the settings file with \"hashConstant\", the social networks' hosts\n"
           "                           and keys (default: resources/settings.json)\n"
           "\n"
           "The social networks (Sina Weibo, Tencent Weibo, Renren) are served over HTTPS on the ports of\n"
           "the settings \"sinaWeiboApiHost\", \"sinaWeiboUploadHost\", \"tencentWeiboOpenHost\" and\n"
           "\"renrenApiHost\" that name 127.0.0.1 or localhost. Their posts are shown at /stand-in/posts.\n"
           "\n"
           "Example: build/tools/stand-in/brv-stand-in --port=8080 --update=skip\n"
           "Stop it with Ctrl-C.\n";
}

std::optional<StandInOptions> StandInOptions::parse(int argc, const char* const* argv, std::string& error) {
    StandInOptions options;
    options.demoFolder = defaultDemoFolder();
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        auto value = argument.substr(argument.find('=') == std::string_view::npos ? argument.size()
                                                                                  : argument.find('=') + 1);
        if (argument.starts_with("--port=")) {
            auto port = wholeNumber(value);
            if (!port || *port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = static_cast<int>(*port);
        } else if (argument.starts_with("--update=")) {
            if (value != "none" && value != "skip" && value != "force" && value != "forbidden") {
                error = "--update needs none, skip, force or forbidden";
                return std::nullopt;
            }
            options.update = value;
        } else if (argument.starts_with("--token-lifetime=")) {
            auto seconds = wholeNumber(value);
            if (!seconds || *seconds > 365LL * 24 * 3600) {
                error = "--token-lifetime needs a number of seconds";
                return std::nullopt;
            }
            options.tokenLifetime = std::chrono::seconds(*seconds);
        } else if (argument.starts_with("--answer-delay=")) {
            auto seconds = wholeNumber(value);
            if (!seconds || *seconds > 24LL * 3600) {
                error = "--answer-delay needs a number of seconds, at most a day";
                return std::nullopt;
            }
            options.answerDelay = std::chrono::seconds(*seconds);
        } else if (argument.starts_with("--ca-file=")) {
            options.certificateAuthorityFile = std::filesystem::path(value);
        } else if (argument.starts_with("--demo=")) {
            options.demoFolder = std::filesystem::path(value);
        }
    }
    return options;
}

} // namespace standin
