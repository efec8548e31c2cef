// The app at rest, and its exit: the app's program in its window on a virtual X display, against the stand-in
// web service, on the home screen (a data folder past the introduction). Once the launch has settled (the
// opening video over, the home's requests answered), the processor time the whole process takes in ten
// seconds of rest (a second that took under a millisecond counts as settled); then the time from the window's
// close (SDL's quit, which a SIGTERM asks for) to the process gone. Goals: at most 20 ms of processor time at
// rest, at most 20 ms to exit.
#include "bench/BenchSupport.h"
#include "platform/services/display/VirtualDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The opening video and the home's requests take a few seconds; a slow machine may take longer.
constexpr double settleSeconds = 6;
constexpr double settleLimitSeconds = 60;
constexpr double restSeconds = 10;
constexpr double exitTimeoutSeconds = 5;
constexpr int rounds = 3;

// Milliseconds of processor time the process (all its threads, ended ones too) has taken so far; -1 when
// it cannot be read.
double processorMilliseconds(pid_t pid) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
        return -1;
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// Waits until the launch has settled: a second in which the process took under a millisecond. False when
// that does not come in time.
bool waitForRest(pid_t pid) {
    double last = processorMilliseconds(pid);
    for (double waited = 0; waited < settleLimitSeconds; waited += 1) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double now = processorMilliseconds(pid);
        if (now < 0)
            return false;
        if (waited >= settleSeconds && now - last < 1)
            return true;
        last = now;
    }
    return false;
}

// Waits for the process's end; the seconds it took, or nothing after the time-out.
std::optional<double> waitForEnd(pid_t pid, Clock::time_point since) {
    auto deadline = since + std::chrono::duration<double>(exitTimeoutSeconds);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return std::chrono::duration<double>(Clock::now() - since).count();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

// "a / b / c", one decimal each.
std::string listed(const std::vector<double>& values) {
    std::string text;
    char figure[32];
    for (double value : values) {
        std::snprintf(figure, sizeof figure, "%.1f", value);
        text += (text.empty() ? "" : " / ") + std::string(figure);
    }
    return text;
}

struct Round {
    double restMilliseconds;
    std::optional<double> exitMilliseconds;
};

std::optional<Round> runOnce(const bench::StandIn& standIn) {
    bench::ScratchFolder folder("rest-bench");
    std::filesystem::create_directories(folder.path() / "data");
    std::ofstream(folder.path() / "data/defaults.json") << R"({"firstLaunch": true})";
    auto arguments = standIn.appArguments();
    arguments.insert(arguments.end(), {"--data-dir=" + (folder.path() / "data").string(),
                                       "--cache-dir=" + (folder.path() / "cache").string()});
    pid_t pid = bench::spawn(bench::buildFolder() / "app/brivane", arguments, -1);
    if (pid <= 0)
        return std::nullopt;
    bool settled = waitForRest(pid);
    double before = processorMilliseconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(restSeconds));
    double after = processorMilliseconds(pid);
    int status = 0;
    if (!settled || before < 0 || waitpid(pid, &status, WNOHANG) != 0) {
        bench::stop(pid);
        return std::nullopt;
    }
    auto closed = Clock::now();
    kill(pid, SIGTERM);
    auto exit = waitForEnd(pid, closed);
    if (!exit)
        bench::stop(pid);
    return Round{after - before, exit ? std::optional<double>(*exit * 1e3) : std::nullopt};
}

} // namespace

int main() {
    services::VirtualDisplay display(640, 1136);
    if (display.name().empty()) {
        std::printf(
            "rest bench: not measured (no virtual X display: Xvfb comes from scripts/install-deps.sh)\n");
        return 0;
    }
    bench::StandIn standIn;
    if (standIn.port() <= 0) {
        std::printf("rest bench: the stand-in web service did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    std::vector<double> rests;
    std::vector<double> exits;
    for (int round = 0; round < rounds; ++round) {
        auto measured = runOnce(standIn);
        if (!measured || !measured->exitMilliseconds) {
            std::printf("rest bench: round %d failed (the app ended early or did not exit in %.0f s)\n",
                        round + 1, exitTimeoutSeconds);
            return 1;
        }
        rests.push_back(measured->restMilliseconds);
        exits.push_back(*measured->exitMilliseconds);
    }
    std::printf(
        "rest bench: processor time in %.0f s at rest on the home screen: %s ms (goal: at most 20 ms)\n",
        restSeconds, listed(rests).c_str());
    std::printf("rest bench: window's close to the process gone: %s ms (goal: at most 20 ms)\n",
                listed(exits).c_str());
    return 0;
}
