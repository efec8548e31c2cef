// From process start to the first screen shown: the app runs headless against the stand-in web service on
// loopback, with a fresh data folder and a script whose only step takes one screenshot; the time ends when
// the screenshot's file is written and closed (the app's exit after it is not counted). The bench, the app
// and the stand-in run on the three least busy cores. Goal: a median of at most 100 ms.
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <vector>

namespace {

using bench::buildFolder;
using bench::StandIn;
using Clock = std::chrono::steady_clock;

constexpr int launchTimeoutSeconds = 5;

// Runs the bench and what it starts on the least busy cores.
void keepToQuietCores() {
    auto cores = bench::quietestCores();
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t index = 0; index < cores.size() && index < 3; ++index)
        CPU_SET(cores[index], &set);
    if (!cores.empty())
        sched_setaffinity(0, sizeof set, &set);
}

// Waits for a file of the watched folder to be closed after writing; false after the seconds.
bool waitForWrittenFile(int watch, const std::string& name, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    alignas(inotify_event) char buffer[4096];
    while (Clock::now() < end) {
        pollfd ready{watch, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0)
            return false;
        ssize_t length = read(watch, buffer, sizeof buffer);
        for (ssize_t offset = 0; offset < length;) {
            auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && name == event->name)
                return true;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// Seconds from the app's start to its first screenshot written; nothing when it showed none or failed.
std::optional<double> launchOnce(const StandIn& standIn, const std::filesystem::path& script,
                                 const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "shots");
    int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, (folder / "shots").c_str(), IN_CLOSE_WRITE) < 0)
        return std::nullopt;
    auto arguments = bench::webArguments(standIn.port());
    arguments.insert(arguments.end(),
                     {"--data-dir=" + (folder / "data").string(),
                      "--cache-dir=" + (folder / "cache").string(), "--headless",
                      "--script=" + script.string(), "--screenshot-folder=" + (folder / "shots").string(),
                      "--launch-timeout=" + std::to_string(launchTimeoutSeconds)});
    auto start = Clock::now();
    pid_t pid = bench::spawn(buildFolder() / "app/brivane", arguments, -1);
    bool shown = pid > 0 && waitForWrittenFile(watch, "first.png", launchTimeoutSeconds + 1);
    auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(watch);
    int status = 0;
    bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!shown || !exited)
        return std::nullopt;
    return seconds;
}

void launchToFirstScreen(benchmark::State& state) {
    static bool placed = (keepToQuietCores(), true);
    static StandIn standIn;
    if (!placed || standIn.port() <= 0) {
        state.SkipWithError("the stand-in web service did not start");
        return;
    }
    bench::ScratchFolder scratch("launch-bench");
    std::ofstream(scratch.path() / "first.script") << "screenshot first.png\n";
    // A failed launch waits out the time-out; one is enough to know.
    static bool failed = false;
    int run = 0;
    for (auto _ : state) {
        auto seconds = failed ? std::nullopt
                              : launchOnce(standIn, scratch.path() / "first.script",
                                           scratch.path() / std::to_string(++run));
        if (!seconds) {
            failed = true;
            state.SkipWithError("the app showed no first screen (see: build/app/brivane --headless)");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetLabel("goal: median at most 100 ms");
}
BENCHMARK(launchToFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
