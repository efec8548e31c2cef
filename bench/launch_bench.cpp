// From process start to the first screen shown: the app runs headless against the stand-in web service on
// loopback, with a fresh data folder and a script whose only step takes one screenshot. Goal: a median
// under 150 ms.
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The build folder: the one above bench/.
std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Starts the program with its output into the file descriptor (or /dev/null when -1); -1 on failure.
pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments, int output) {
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

// The stand-in web service on a free loopback port, for the whole run.
class StandIn {
public:
    StandIn() {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = spawn(buildFolder() / "tools/stand-in/brv-stand-in", {"--port=0"}, pipe[1]);
        close(pipe[1]);
        // It says "brv-stand-in: listening on http://127.0.0.1:PORT" once it listens.
        FILE* output = fdopen(pipe[0], "r");
        char line[256];
        if (m_pid > 0 && output && std::fgets(line, sizeof line, output)) {
            std::string text(line);
            if (auto colon = text.rfind(':'); colon != std::string::npos)
                m_port = std::atoi(text.c_str() + colon + 1);
        }
        if (output)
            std::fclose(output);
        else
            close(pipe[0]);
    }
    ~StandIn() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    int port() const { return m_port; }

private:
    pid_t m_pid{-1};
    int m_port{0};
};

// The app's exit status; nothing when it could not be started or did not exit normally.
std::optional<int> runApp(const std::vector<std::string>& arguments) {
    pid_t pid = spawn(buildFolder() / "app/brivane", arguments, -1);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

void launchToFirstScreen(benchmark::State& state) {
    static StandIn standIn;
    if (standIn.port() <= 0) {
        state.SkipWithError("the stand-in web service did not start");
        return;
    }
    auto scratch = std::filesystem::temp_directory_path() / ("launch-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "first.script") << "screenshot first.png\n";
    // A failed launch waits out the time-out; one is enough to know.
    static bool failed = false;
    int run = 0;
    for (auto _ : state) {
        if (failed) {
            state.SkipWithError("the app showed no first screen at its first launch");
            break;
        }
        auto data = scratch / std::to_string(++run);
        std::vector<std::string> arguments{"--web-host=127.0.0.1:" + std::to_string(standIn.port()),
                                           "--data-dir=" + (data / "data").string(),
                                           "--cache-dir=" + (data / "cache").string(),
                                           "--headless",
                                           "--script=" + (scratch / "first.script").string(),
                                           "--screenshot-folder=" + (data / "shots").string(),
                                           "--launch-timeout=5"};
        auto start = std::chrono::steady_clock::now();
        auto status = runApp(arguments);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0 || !std::filesystem::exists(data / "shots/first.png")) {
            failed = true;
            state.SkipWithError("the app showed no first screen (see: build/app/brivane --headless)");
            break;
        }
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(launchToFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
