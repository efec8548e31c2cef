// From process start to the first screen shown: the app runs headless against the stand-in web service on
// loopback, with a fresh data folder and a script whose only step takes one screenshot. Goal: a median
// at most 100 ms.
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using bench::buildFolder;
using bench::spawn;
using bench::StandIn;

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
