// The app's memory.
// - Peak: the app's own program takes the full tour of every screen (scripts/tour.script, as `make run` takes
//   it headless) against the stand-in on a fresh data folder; its peak resident size, as the kernel counts it
//   when the program ends. Goal: at most 80 MB.
// - Rounds: the app, in a process of its own (this program, with --rounds), goes ten times the same round of
//   the screens (a look's detail and steps, the search and its results, the favourites, home again), and its
//   resident size is read after each. The first round fills the caches (within the bounds of the settings);
//   goal: no growth from the second round to the tenth beyond the allocator's slack of 1 MB. Large blocks go
//   back to the system when freed, so a reading also holds whatever pictures happen to be in use at that
//   moment: growth is that of the floor, the least of rounds 8 to 10 against the least of rounds 2 to 4.
#include "bench/BenchApp.h"
#include "bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr double peakGoalMegabytes = 80;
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

// The "VmRSS:" line of the process's status, in kilobytes.
double residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::atof(line.c_str() + 6);
    }
    return 0;
}

// In a process of its own: the rounds, printing the resident kilobytes after each on one line.
int runRounds(int port) {
    bench::ScratchFolder folder("memory-bench");
    bench::BenchApp app(port, folder.path());
    for (int round = 0; round < rounds && app.runs(); ++round) {
        app.run(roundScript);
        std::printf("%.0f ", residentKilobytes());
    }
    std::printf("\n");
    return app.failure();
}

// The app's program on the full tour; its peak resident kilobytes, or nothing when the tour failed.
std::optional<double> tourPeak(const bench::StandIn& standIn) {
    bench::ScratchFolder folder("memory-bench-tour");
    auto arguments = standIn.appArguments();
    arguments.insert(arguments.end(), {"--headless", "--script=" BRV_SOURCE_DIR "/scripts/tour.script",
                                       "--photo-library-dir=" BRV_SOURCE_DIR "/resources/demo/photos",
                                       "--screenshot-folder=" + (folder.path() / "shots").string(),
                                       "--data-dir=" + (folder.path() / "data").string(),
                                       "--cache-dir=" + (folder.path() / "cache").string()});
    pid_t pid = bench::spawn(bench::buildFolder() / "app/brivane", arguments, -1);
    int status = 0;
    rusage usage{};
    if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return static_cast<double>(usage.ru_maxrss);
}

bool reportPeak(const bench::StandIn& standIn) {
    auto peak = tourPeak(standIn);
    if (!peak) {
        std::printf("memory after the tour: no figure: the tour failed (see: make run)\n");
        return false;
    }
    std::printf("memory after the tour: peak %.1f MB (goal: at most %.0f MB)\n", megabytes(*peak),
                peakGoalMegabytes);
    return true;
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
    bool peak = reportPeak(standIn);
    bool rounds = reportRounds(standIn);
    return peak && rounds ? 0 : 1;
}
