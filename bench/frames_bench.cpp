// Frames on the app's screens at scale 2 on one core, with the stand-in's pictures. Each entry reaches its
// screen from the home screen through a script (platform/host/README.md), then moves a finger across it and
// lets what moves settle: a frame after each pointer move, sixty a second as a mouse sends them, and after
// each display refresh while anything moves. As in the window, each frame is drawn at its slot on the real
// clock and the drawing thread waits between frames, running what the workers post meanwhile. A frame's time
// runs from its slot (the input, or the clock's step) to the window's picture drawn. Goal: the 99th
// percentile at most 4 ms, half the budget of a 120 Hz display.
//
// Every entry runs in a process of its own (this program, with --entry), launched fresh against the one
// stand-in web service; another screen is one more entry in the table below.
#include "bench/BenchApp.h"
#include "platform/core/FrameTurn.h"
#include "platform/core/MainLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/LayerCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goalMilliseconds = 4;
constexpr double moveInterval = 1.0 / 60;
// What moves on its own steps sixty times a second.
constexpr double refreshInterval = 1.0 / 60;
// A drag takes this long; then the finger lifts and the motion settles.
constexpr double dragSeconds = 0.3;
constexpr double settleLimitSeconds = 3;
// The screen's pictures arrive from the stand-in meanwhile.
constexpr double arrivalSeconds = 4;

struct Drag {
    ui::Point from;
    ui::Point to;
};

struct Entry {
    const char* name;
    // From the home screen, after the opening video.
    std::string script;
    // Done in turn, `rounds` times.
    std::vector<Drag> drags;
    int rounds;
};

// A new member registers from the menu, opens my questions from the personal centre and asks enough
// questions to fill more than the screen.
std::string myQuestionsScript() {
    std::ostringstream script;
    script << "tap 22 42\nwait 1\ntap \"注册\"\nwait 1\n"
              "tap outlet m_textField_email\ntype \"frames@example.com\"\n"
              "tap outlet m_textField_password\ntype \"Lipstick2024\"\n"
              "tap outlet m_textField_nickname\ntype \"帧率测试\"\n"
              "tap outlet m_textField_mobile\ntype \"13800138000\"\nreturn\n"
              "tap outlet m_btn_policy\ntap outlet m_btn_submit\nwait 2\n"
              "tap \"个人中心\"\nwait 3\ntap \"我的问题\"\nwait 2\n";
    for (int question = 1; question <= 8; ++question) {
        script
            << "tap outlet m_textField_question\ntype \"第" << question
            << "个问题：干皮适合什么样的粉底？混合肌呢？\"\ntap \"提问\"\nwait 1.5\ntap \"确定\"\nwait 0.5\n";
    }
    return script.str();
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> table{
        {"home carousel drag", "", {{{250, 240}, {70, 240}}, {{70, 240}, {250, 240}}}, 6},
        {"look detail steps swipe",
         "tap 160 300\nwait 3\n",
         {{{270, 250}, {50, 250}},
          {{270, 250}, {50, 250}},
          {{270, 250}, {50, 250}},
          {{50, 250}, {270, 250}},
          {{50, 250}, {270, 250}},
          {{50, 250}, {270, 250}}},
         2},
        {"search results scroll",
         "tap 298 42\nwait 2\ntap \"请输入关键字\"\ntype \"妆\"\ntap 284 127\nwait 3\n",
         {{{280, 200}, {40, 200}}, {{40, 200}, {280, 200}}},
         6},
        {"my questions scroll", myQuestionsScript(), {{{160, 440}, {160, 200}}, {{160, 200}, {160, 440}}}, 6},
        {"city list scroll",
         "position 34.3416 108.9398\ntap 22 42\nwait 1\ntap \"彩妆课堂预约\"\nwait 3\ntap 300 229\nwait 1\n"
         "tap 298 42\nwait 3\n",
         {{{160, 450}, {160, 200}}, {{160, 200}, {160, 450}}},
         6},
        {"store map pan",
         "position 29.563 106.5516\ntap 22 42\nwait 1\ntap \"专柜查询\"\nwait 3\ntap "
         "\"澜茜雅观音桥大融城店\"\nwait 4\n",
         {{{240, 220}, {80, 320}}, {{80, 320}, {240, 220}}},
         6},
    };
    return table;
}

core::MainLoop& loop() {
    return core::MainLoop::main();
}

// The process's other threads (workers, the transport) and the processor time they use, by name: what runs
// on the drawing core while a frame is drawn.
class OtherThreads {
public:
    using Times = std::map<std::string, double>;

    // Lists the threads there are now but the calling one (too slow to do at a frame's slot).
    OtherThreads() {
        auto self = std::to_string(gettid());
        std::error_code error;
        for (auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (task.path().filename() != self && std::getline(comm, name))
                m_threads.emplace_back(name, processorClock(std::stoi(task.path().filename())));
        }
    }

    // Milliseconds each thread listed has run so far, summed by name: a system call each.
    Times now() const {
        Times times;
        for (auto& [name, clock] : m_threads) {
            timespec time{};
            if (clock_gettime(clock, &time) == 0)
                times[name] +=
                    static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) * 1e-6;
        }
        return times;
    }

    // What ran from `before` to `after`, by name.
    static Times between(const Times& before, const Times& after) {
        Times ran;
        for (auto& [name, time] : after) {
            auto earlier = before.find(name);
            double took = time - (earlier == before.end() ? 0 : earlier->second);
            if (took > 0)
                ran[name] = took;
        }
        return ran;
    }

private:
    // The processor-time clock of a thread of this process (the kernel's encoding, as
    // pthread_getcpuclockid makes it).
    static clockid_t processorClock(pid_t thread) {
        return static_cast<clockid_t>((~static_cast<unsigned>(thread) << 3) | 6u);
    }

    std::vector<std::pair<std::string, clockid_t>> m_threads;
};

double threadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Milliseconds the calling thread has waited for a processor while it could run, so far: the time that other
// threads, of this process or another, took from it.
double waitedForCoreMilliseconds() {
    std::ifstream stat("/proc/thread-self/schedstat");
    double running = 0;
    double waiting = 0;
    stat >> running >> waiting;
    return waiting * 1e-6;
}

// The frames of one entry: wall and processor milliseconds each.
class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameClock(host::HeadlessHost& host) : m_host(host), m_lastSlot(Clock::now()) {}

    // At the frame's slot, the step after the last one's (or at once when that has passed): moves the clock
    // on by the step, lets the input happen, draws the frame.
    void frame(double step, const std::function<void()>& input) {
        auto slot =
            m_lastSlot + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
        // As the window host says while something moves: what can wait gives way from just before the slot.
        core::FrameTurn::expectFrameAt(slot);
        waitRunningPosts(slot - slotLead);
        // Read ahead of the slot, so that reading delays no frame.
        OtherThreads threads;
        double waitedBefore = waitedForCoreMilliseconds();
        auto& layers = m_host.layers();
        auto drawnBefore = layers.drawnCount();
        auto unkeptBefore = layers.unkeptCount();
        slot = std::max(slot, Clock::now());
        std::this_thread::sleep_until(slot);
        m_lastSlot = slot;
        auto othersBefore = threads.now();
        double processor = threadSeconds();
        {
            // A frame turn, as the window host's.
            core::FrameTurn::Scope drawing;
            loop().advance(step);
            if (input)
                input();
            m_host.drawFrame();
        }
        processorTimes.push_back((threadSeconds() - processor) * 1e3);
        wallTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - slot).count());
        waited.push_back(waitedForCoreMilliseconds() - waitedBefore);
        others.push_back(OtherThreads::between(othersBefore, threads.now()));
        redrawn.push_back(static_cast<double>(layers.drawnCount() - drawnBefore));
        unkept.push_back(static_cast<double>(layers.unkeptCount() - unkeptBefore));
    }

    // A finger across the screen at the pointer's pace, points at the pointer's half-point steps, then the
    // motion to its end.
    void drag(const Drag& drag) {
        auto at = [&](double share) {
            return ui::Point{std::round((drag.from.x + (drag.to.x - drag.from.x) * share) * 2) / 2,
                             std::round((drag.from.y + (drag.to.y - drag.from.y) * share) * 2) / 2};
        };
        frame(moveInterval, [&] { m_host.pointerDown(drag.from); });
        int moves = static_cast<int>(std::lround(dragSeconds / moveInterval));
        for (int move = 1; move <= moves; ++move)
            frame(moveInterval, [&] { m_host.pointerMoved(at(static_cast<double>(move) / moves)); });
        frame(moveInterval, [&] { m_host.pointerUp(drag.to); });
        for (double settled = 0; m_host.isAnimating() && settled < settleLimitSeconds;
             settled += refreshInterval)
            frame(refreshInterval, {});
    }

    std::vector<double> wallTimes;
    std::vector<double> processorTimes;
    std::vector<OtherThreads::Times> others;
    // Per frame: the drawing thread's wait for the core, at its slot and while it drew.
    std::vector<double> waited;
    // Per frame: the kept bitmaps drawn anew, and the views' content or shadows drawn without keeping.
    std::vector<double> redrawn;
    std::vector<double> unkept;

private:
    // The main loop waits in whole milliseconds, rounded up: it waits for posts until this long before a
    // slot, and the rest is a plain sleep.
    static constexpr std::chrono::microseconds slotLead{2000};

    // Until then, the main loop runs what the workers post, as the window's does between frames.
    static void waitRunningPosts(Clock::time_point until) {
        double seconds = std::chrono::duration<double>(until - Clock::now()).count();
        if (seconds > 0)
            loop().runUntil([] { return false; }, seconds);
    }

    host::HeadlessHost& m_host;
    Clock::time_point m_lastSlot;
};

void pinToCore(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// This process and what it starts from now on run on the cores allowed but the one, when there are others.
void keepOffCore(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int other : bench::allowedCores()) {
        if (other != core)
            CPU_SET(other, &set);
    }
    if (CPU_COUNT(&set) > 0)
        sched_setaffinity(0, sizeof set, &set);
}

// In the entry's own process: the app from its launch to the screen, then the drags. Prints the frame
// times, one line each of wall and processor milliseconds.
int runEntry(const Entry& entry, int port, const std::filesystem::path& folder) {
    bench::BenchApp app(port, folder);
    std::ostringstream script;
    script << entry.script << "wait " << arrivalSeconds << "\n";
    app.run(script.str());
    FrameClock clock(app.host());
    // The screen as it shows before the finger comes.
    clock.frame(refreshInterval, {});
    clock.wallTimes.clear();
    clock.processorTimes.clear();
    clock.others.clear();
    clock.waited.clear();
    clock.redrawn.clear();
    clock.unkept.clear();
    for (int round = 0; round < entry.rounds && app.runs(); ++round) {
        for (auto& drag : entry.drags)
            clock.drag(drag);
    }
    for (auto* times : {&clock.wallTimes, &clock.processorTimes, &clock.redrawn, &clock.unkept}) {
        for (double time : *times)
            std::printf("%.4f ", time);
        std::printf("\n");
    }
    // In the slowest frames: how long the drawing thread waited for the core, and what other threads ran,
    // by name.
    double slow = clock.wallTimes.empty() ? 0 : percentile(clock.wallTimes, 0.99);
    double waited = 0;
    OtherThreads::Times inSlowFrames;
    for (size_t index = 0; index < clock.wallTimes.size(); ++index) {
        if (clock.wallTimes[index] < slow)
            continue;
        waited += clock.waited[index];
        for (auto& [name, time] : clock.others[index])
            inSlowFrames[name] += time;
    }
    std::printf("%.3f\n", waited);
    for (auto& [name, time] : inSlowFrames) {
        std::string word = name;
        std::ranges::replace(word, ' ', '_');
        std::printf("%s %.3f ", word.c_str(), time);
    }
    std::printf("\n");
    return app.failure();
}

std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> numbers;
    std::istringstream stream(line);
    for (double number = 0; stream >> number;)
        numbers.push_back(number);
    return numbers;
}

// What the frames drew rather than took from the bitmaps kept since earlier frames.
void reportRedrawing(const std::vector<double>& redrawn, const std::vector<double>& unkept) {
    auto describe = [](const std::vector<double>& counts) {
        auto frames = std::ranges::count_if(counts, [](double count) { return count > 0; });
        double most = counts.empty() ? 0 : *std::ranges::max_element(counts);
        char text[96];
        std::snprintf(text, sizeof text, "%.0f in %td frames (at most %.0f in one)",
                      std::accumulate(counts.begin(), counts.end(), 0.0), frames, most);
        return std::string(text);
    };
    std::printf("%-26s redrawn: kept bitmaps drawn anew %s; drawn unkept %s; all else composited from "
                "kept bitmaps\n",
                "", describe(redrawn).c_str(), describe(unkept).c_str());
}

// Runs the entry in a process of its own on the core and reports its figures; false when it failed.
bool reportEntry(size_t index, int port, int core) {
    auto& entry = entries()[index];
    auto output = bench::runSelf({"--entry=" + std::to_string(index), "--port=" + std::to_string(port),
                                  "--core=" + std::to_string(core)});
    std::istringstream lines(output.value_or(""));
    std::string wallLine;
    std::string processorLine;
    std::getline(lines, wallLine);
    std::getline(lines, processorLine);
    std::string redrawnLine;
    std::string unkeptLine;
    std::string waitedLine;
    std::string othersLine;
    std::getline(lines, redrawnLine);
    std::getline(lines, unkeptLine);
    std::getline(lines, waitedLine);
    std::getline(lines, othersLine);
    auto wall = numbersOf(wallLine);
    auto processor = numbersOf(processorLine);
    if (!output || wall.empty() || wall.size() != processor.size()) {
        std::printf("%-26s no figure: the run failed\n", entry.name);
        return false;
    }
    std::printf(
        "%-26s %4zu frames, median %5.2f ms, p99 %5.2f ms (on the processor %5.2f ms), worst %5.2f ms "
        "(goal: p99 at most %.0f ms)\n",
        entry.name, wall.size(), percentile(wall, 0.5), percentile(wall, 0.99), percentile(processor, 0.99),
        percentile(wall, 1), goalMilliseconds);
    reportRedrawing(numbersOf(redrawnLine), numbersOf(unkeptLine));
    auto waited = numbersOf(waitedLine);
    std::printf(
        "%-26s in the slowest 1%%: the drawing thread waited %.2f ms for the core; other threads of the "
        "app ran %s\n",
        "", waited.empty() ? 0 : waited.front(),
        othersLine.empty() ? "none" : (othersLine + "(name, ms)").c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    auto options = bench::Options::parse(argc, argv);
    if (options.entry) {
        if (*options.entry >= entries().size() || !options.port)
            return 2;
        pinToCore(options.core.value_or(0));
        auto folder = bench::ScratchFolder("frames-bench");
        return runEntry(entries()[*options.entry], *options.port, folder.path());
    }
    auto cores = bench::quietestCores();
    int core = cores.empty() ? 0 : cores.front();
    // The stand-in (the web service, elsewhere on a phone) runs on the other cores where there are any.
    keepOffCore(core);
    bench::StandIn standIn;
    if (standIn.port() <= 0) {
        std::printf("frames bench: the stand-in web service did not start\n");
        return 1;
    }
    std::printf("frames at scale 2 on core %d, %.0f pointer moves a second:\n", core, 1 / moveInterval);
    bool passed = true;
    for (size_t index = 0; index < entries().size(); ++index)
        passed = reportEntry(index, standIn.port(), core) && passed;
    return passed ? 0 : 1;
}
