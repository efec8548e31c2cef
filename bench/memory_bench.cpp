// The app's memory.
// - Peak: the app's own program takes the full tour of every screen (scripts/tour.script, as `make run` takes
//   it headless) against the stand-in on a fresh data folder; its own peak resident size (the process's
//   high-water mark, sampled until it ends; not that of processes it starts). Goal: at most 80 MB. The peaks
//   of the processes it starts (the web host, the web engine's, the virtual display) are shown beside it.
// - The window: the same tour played in the app's window on a virtual X display (Xvfb), where frames keep
//   what the views drew between them (within the "layerCacheMB" setting). Goal: at most 96 MB.
// - Rounds: the app, in a process of its own (this program, with --rounds), goes ten times the same round of
//   the screens (a look's detail and steps, the search and its results, the favourites, home again), and its
//   resident size is read after each. The first round fills the caches (within the bounds of the settings);
//   goal: no growth from the second round to the tenth beyond the allocator's slack of 1 MB. Large blocks go
//   back to the system when freed, so a reading also holds whatever pictures happen to be in use at that
//   moment: growth is that of the floor, the least of rounds 8 to 10 against the least of rounds 2 to 4.
#include "bench/BenchApp.h"
#include "bench/BenchSupport.h"
#include "platform/core/LargeBlocks.h"
#include "platform/services/display/VirtualDisplay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double peakGoalMegabytes = 80;
constexpr double windowPeakGoalMegabytes = 96;
constexpr double growthGoalMegabytes = 1;
constexpr int rounds = 10;

const char* const roundScript = R"(tap 160 300
wait 4
drag 270 250 50 250
wait 0.5
drag 270 250 50 250
wait 0.5
tap "返回"
wait 1
tap 298 42
wait 3
tap "请输入关键字"
type "妆"
tap 284 127
wait 3
drag 160 400 160 150
wait 1
tap 22 42
wait 1
tap "我的收藏"
wait 2
tap 22 42
wait 1
tap "每日新妆"
wait 3
)";

double megabytes(double kilobytes) {
    return kilobytes / 1024;
}

// In a process of its own: the rounds, printing the resident kilobytes after each on one line.
int runRounds(int port) {
    // As the app's program does first thing.
    core::giveLargeBlocksBackWhenFreed();
    core::keepOneHeapForAllThreads();
    bench::ScratchFolder folder("memory-bench");
    bench::BenchApp app(port, folder.path());
    for (int round = 0; round < rounds && app.runs(); ++round) {
        app.run(roundScript);
        std::printf("%.0f ", bench::statusKilobytes("self", "VmRSS:"));
    }
    std::printf("\n");
    return app.failure();
}

// The app's program on the full tour, headless or in its window on the display, against a fresh stand-in;
// its peak resident kilobytes, or nothing when the tour failed; the peaks of the processes it started go to
// `below`.
std::optional<double> tourPeak(const std::string& display, bench::PeaksByName& below) {
    // A stand-in of its own: the tour changes what the service holds (a member signs up, say).
    bench::StandIn standIn;
    if (standIn.port() <= 0)
        return std::nullopt;
    bench::ScratchFolder folder("memory-bench-tour");
    auto arguments = standIn.appArguments();
    arguments.insert(arguments.end(), {"--script=" BRV_SOURCE_DIR "/scripts/tour.script",
                                       "--photo-library-dir=" BRV_SOURCE_DIR "/resources/demo/photos",
                                       "--screenshot-folder=" + (folder.path() / "shots").string(),
                                       "--data-dir=" + (folder.path() / "data").string(),
                                       "--cache-dir=" + (folder.path() / "cache").string()});
    if (display.empty())
        arguments.push_back("--headless");
    else
        setenv("DISPLAY", display.c_str(), 1);
    pid_t pid = bench::spawn(bench::buildFolder() / "app/brivane", arguments, -1);
    unsetenv("DISPLAY");
    return pid > 0 ? bench::waitSamplingPeak(pid, &below) : std::nullopt;
}

// Prints the peak of the tour (headless without a display) under the name, with its goal.
bool reportPeak(const char* name, const std::string& display, double goal) {
    bench::PeaksByName below;
    auto peak = tourPeak(display, below);
    if (!peak) {
        std::printf("%s: no figure: the tour failed (see: make run)\n", name);
        return false;
    }
    std::printf("%s: peak %.1f MB (goal: at most %.0f MB)\n", name, megabytes(*peak), goal);
    if (!below.empty()) {
        std::printf("  beside it, the largest of its processes by name:");
        for (const auto& [program, kilobytes] : below)
            std::printf(" %s %.1f MB;", program.c_str(), megabytes(kilobytes));
        std::printf("\n");
    }
    return true;
}

bool reportWindowPeak() {
    constexpr const char* name = "memory of the tour in the window";
    services::VirtualDisplay display(640, 1136);
    if (display.name().empty()) {
        std::printf("%s: not measured (no virtual X display: Xvfb comes from scripts/install-deps.sh)\n",
                    name);
        return true;
    }
    return reportPeak(name, display.name(), windowPeakGoalMegabytes);
}

bool reportRounds(const bench::StandIn& standIn) {
    auto output = bench::runSelf({"--rounds", "--port=" + std::to_string(standIn.port())});
    std::vector<double> resident;
    std::istringstream numbers(output.value_or(""));
    for (double kilobytes = 0; numbers >> kilobytes;)
        resident.push_back(kilobytes);
    if (!output || resident.size() != rounds) {
        std::printf("memory over %d rounds: no figure: a round failed\n", rounds);
        return false;
    }
    std::printf("memory over %d rounds:", rounds);
    for (double kilobytes : resident)
        std::printf(" %.1f", megabytes(kilobytes));
    auto floor = [&](size_t first) {
        return *std::min_element(resident.begin() + first, resident.begin() + first + 3);
    };
    std::printf(" MB; growth of the floor from rounds 2-4 to 8-10 %+.1f MB (goal: at most %.0f MB)\n",
                megabytes(floor(rounds - 3) - floor(1)), growthGoalMegabytes);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    auto options = bench::Options::parse(argc, argv);
    if (options.rounds)
        return options.port ? runRounds(*options.port) : 2;
    bench::StandIn standIn;
    if (standIn.port() <= 0) {
        std::printf("memory bench: the stand-in web service did not start\n");
        return 1;
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    bool peak = reportPeak("memory after the tour", "", peakGoalMegabytes);
    bool windowPeak = reportWindowPeak();
    bool rounds = reportRounds(standIn);
    return peak && windowPeak && rounds ? 0 : 1;
}
