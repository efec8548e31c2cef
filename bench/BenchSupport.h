#pragma once

// What the bench programs share: starting programs of the build (the stand-in web service, the app, the
// bench itself in another process), the cores they may use, a scratch folder, the app's command line.
#include "platform/core/CommandLine.h"
#include "platform/core/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// The build folder: the one above bench/.
inline std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The program's path in one of the folders of PATH; empty when there is none.
inline std::filesystem::path findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders(path ? path : "/usr/bin:/bin");
    while (!folders.empty()) {
        auto end = folders.find(':');
        std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
    }
    return {};
}

// Starts the program with its output into the file descriptor (or /dev/null when -1); -1 on failure.
inline pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   int output) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends a program the bench started, and waits for its end.
inline void stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A field of a process's status in /proc (such as "VmHWM:"), in kilobytes; 0 when it cannot be read.
inline double statusKilobytes(const std::string& process, std::string_view field) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::atof(line.c_str() + field.size());
    }
    return 0;
}

// The processes that the process started, and those they started in turn.
inline std::vector<pid_t> descendants(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state parent ...", where the name may hold anything.
        auto nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream rest(line.substr(nameEnd + 1));
        char state;
        pid_t parent = 0;
        if (rest >> state >> parent)
            children.emplace(parent, std::stoi(name));
    }
    std::vector<pid_t> found{root};
    for (size_t i = 0; i < found.size(); ++i) {
        auto [first, last] = children.equal_range(found[i]);
        for (auto child = first; child != last; ++child)
            found.push_back(child->second);
    }
    found.erase(found.begin());
    return found;
}

// The peak resident kilobytes of the processes below, by program name: the largest of each name.
using PeaksByName = std::map<std::string, double>;

inline void samplePeaksBelow(pid_t root, PeaksByName& peaks) {
    for (pid_t process : descendants(root)) {
        std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
        std::string name;
        std::getline(comm, name);
        auto& peak = peaks[name];
        peak = std::max(peak, statusKilobytes(std::to_string(process), "VmHWM:"));
    }
}

// Waits for the end of a program the bench started, sampling the peak of its own resident size (not that of
// programs it starts in turn, which the kernel's count at the end includes) every few milliseconds until
// then; the peak in kilobytes, or nothing when the program failed. The peaks of the programs it starts go
// to `below` when given, sampled every tenth of a second.
inline std::optional<double> waitSamplingPeak(pid_t pid, PeaksByName* below = nullptr) {
    double peak = 0;
    int status = 0;
    for (int sample = 0;; ++sample) {
        peak = std::max(peak, statusKilobytes(std::to_string(pid), "VmHWM:"));
        if (below && sample % 20 == 0)
            samplePeaksBelow(pid, *below);
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return peak;
}

// Runs this program again with the arguments; what it wrote to its output, or nothing when it failed.
inline std::optional<std::string> runSelf(const std::vector<std::string>& arguments) {
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    pid_t pid = spawn(std::filesystem::read_symlink("/proc/self/exe"), arguments, channel[1]);
    close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(count));
    close(channel[0]);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

using testing_support::ScratchFolder;

// The app's arguments for the stand-in's web service on the port: the API, its map tiles and geocoder.
inline std::vector<std::string> webArguments(int port) {
    std::string host = "127.0.0.1:" + std::to_string(port);
    return {"--web-host=" + host, "--map-tile-url=http://" + host + "/tiles/{z}/{x}/{y}.png",
            "--geocoder-url=http://" + host + "/geocoding"};
}

// The stand-in web service on a free loopback port, its social networks over HTTPS on another, for the life
// of the object.
class StandIn {
public:
    StandIn() : m_folder("bench-stand-in") {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        std::vector<std::string> arguments{"--port=0", "--ca-file=" + authorityFile().string()};
        for (const char* host : socialHosts)
            arguments.push_back(std::string("--") + host + "=127.0.0.1:0");
        m_pid = spawn(buildFolder() / "tools/stand-in/brv-stand-in", arguments, channel[1]);
        close(channel[1]);
        // It says "brv-stand-in: listening on http://127.0.0.1:PORT", then "... social networks on
        // https://127.0.0.1:PORT", then where the authority is.
        FILE* output = fdopen(channel[0], "r");
        char line[512];
        while (m_pid > 0 && output && std::fgets(line, sizeof line, output)) {
            std::string text(line);
            auto colon = text.rfind(':');
            int port = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
            if (text.find("listening on") != std::string::npos)
                m_port = port;
            else if (text.find("social networks on") != std::string::npos)
                m_socialPort = port;
            else
                break;
        }
        if (output)
            std::fclose(output);
        else
            close(channel[0]);
    }
    ~StandIn() { stop(m_pid); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    int port() const { return m_port; }
    // The app's arguments for talking to it: the web host, the social networks and their authority.
    std::vector<std::string> appArguments() const {
        std::vector<std::string> arguments = webArguments(m_port);
        auto social = socialArguments();
        arguments.insert(arguments.end(), social.begin(), social.end());
        return arguments;
    }
    // The social networks' hosts and their authority.
    std::vector<std::string> socialArguments() const {
        std::vector<std::string> arguments{"--trusted-ca-file=" + authorityFile().string()};
        for (const char* host : socialHosts)
            arguments.push_back(std::string("--") + host + "=127.0.0.1:" + std::to_string(m_socialPort));
        return arguments;
    }

private:
    // The settings of the social networks' hosts, as flags.
    static constexpr const char* socialHosts[] = {"sina-weibo-api-host", "sina-weibo-upload-host",
                                                  "tencent-weibo-open-host", "renren-api-host"};

    std::filesystem::path authorityFile() const { return m_folder.path() / "ca.pem"; }

    ScratchFolder m_folder;
    pid_t m_pid{-1};
    int m_port{0};
    int m_socialPort{0};
};

// The cores the process may run on, in order.
inline std::vector<int> allowedCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return cores;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &allowed))
            cores.push_back(core);
    }
    return cores;
}

// The cores the process may run on, the least busy over a short look first: on a shared machine the
// figures come from the cores that the others leave alone, where there are such.
inline std::vector<int> quietestCores() {
    // Per core: the time it was busy and its time in all, in the kernel's ticks.
    auto sample = [] {
        std::map<int, std::pair<double, double>> times;
        std::ifstream stat("/proc/stat");
        for (std::string line; std::getline(stat, line);) {
            int core = 0;
            if (!line.starts_with("cpu") || std::sscanf(line.c_str(), "cpu%d", &core) != 1)
                continue;
            std::istringstream fields(line.substr(line.find(' ')));
            std::vector<double> ticks;
            for (double tick = 0; fields >> tick;)
                ticks.push_back(tick);
            double total = std::accumulate(ticks.begin(), ticks.end(), 0.0);
            double idle = ticks.size() > 4 ? ticks[3] + ticks[4] : total;
            times[core] = {total - idle, total};
        }
        return times;
    };
    auto before = sample();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto after = sample();
    auto busyShare = [&](int core) {
        double total = after[core].second - before[core].second;
        return total > 0 ? (after[core].first - before[core].first) / total : 1.0;
    };
    auto cores = allowedCores();
    std::stable_sort(cores.begin(), cores.end(), [&](int a, int b) { return busyShare(a) < busyShare(b); });
    return cores;
}

// The app's command line for a run against the stand-in on the port, its data and caches in the folder.
inline core::CommandLine appCommandLine(int port, const std::filesystem::path& folder,
                                        const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = webArguments(port);
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.insert(arguments.begin(), "brivane");
    arguments.push_back("--data-dir=" + (folder / "data").string());
    arguments.push_back("--cache-dir=" + (folder / "cache").string());
    std::vector<const char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.c_str());
    int argc = static_cast<int>(argv.size());
    std::string error;
    return core::CommandLine::parse(argc, argv.data(), core::Settings::flags(argc, argv.data()), error)
        .value_or(core::CommandLine());
}

// The arguments a bench gives the process it runs itself in: --entry=N, --port=N, --core=N, --rounds.
struct Options {
    std::optional<size_t> entry;
    bool rounds{false};
    std::optional<int> port;
    std::optional<int> core;

    static Options parse(int argc, char** argv) {
        Options options;
        for (int index = 1; index < argc; ++index) {
            std::string_view argument(argv[index]);
            auto value = [&](std::string_view name) -> std::optional<int> {
                if (!argument.starts_with(name))
                    return std::nullopt;
                return std::atoi(argv[index] + name.size());
            };
            if (auto entry = value("--entry="))
                options.entry = static_cast<size_t>(*entry);
            else if (auto port = value("--port="))
                options.port = *port;
            else if (auto core = value("--core="))
                options.core = *core;
            else if (argument == "--rounds")
                options.rounds = true;
        }
        return options;
    }
};

} // namespace bench
