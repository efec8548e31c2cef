// The window keeps pace with a finger: the app in its SDL window on a virtual X display (Xvfb), against the
// stand-in web service, while a thread of the bench drags across the home carousel through XTest, as the X
// server's pointer. Each pointer move is stamped when it is sent; each frame the window presents is stamped
// with the pointer it shows. A move's latency runs from its sending to the first frame that shows it.
// - Drags faster than the display (125 moves a second): at most one frame per refresh, moves that come
//   between two frames shown together by the next one.
// - Drags slower than the display (40 moves a second): a frame for every move.
// Goal: a median input-to-frame latency under one refresh interval. Skipped without Xvfb or XTest.
#include "app/AppSetup.h"
#include "bench/BenchSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/host/WindowHost.h"
#include "platform/services/display/VirtualDisplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window is the phone's screen in pixels, alone on a display of its size, at the display's top left.
constexpr int screenWidth = 640;
constexpr int screenHeight = 1136;
constexpr double pixelsPerPoint = 2;
// The opening video plays and the home carousel fills before the finger comes.
constexpr double startSeconds = 7;
constexpr double settleSeconds = 1;

struct Pace {
    const char* name;
    double movesPerSecond;
};
constexpr Pace paces[] = {{"faster than the display", 125}, {"slower than the display", 40}};

// Across the home carousel's middle, leftwards and back.
constexpr double dragY = 240;
constexpr double dragFromX = 250;
constexpr double dragToX = 70;
constexpr double dragSeconds = 0.6;
constexpr int dragsPerPace = 4;

double secondsSince(Clock::time_point start, Clock::time_point at) {
    return std::chrono::duration<double>(at - start).count();
}

// XTest, opened at run time: the pointer of the X server the display variable names.
class FakePointer {
public:
    FakePointer() {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtest)
            return;
        m_open = reinterpret_cast<Open>(dlsym(m_x11, "XOpenDisplay"));
        m_close = reinterpret_cast<Close>(dlsym(m_x11, "XCloseDisplay"));
        m_flush = reinterpret_cast<Close>(dlsym(m_x11, "XFlush"));
        m_motion = reinterpret_cast<Motion>(dlsym(m_xtest, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Button>(dlsym(m_xtest, "XTestFakeButtonEvent"));
        if (m_open && m_close && m_flush && m_motion && m_button)
            m_display = m_open(nullptr);
    }
    ~FakePointer() {
        if (m_display)
            m_close(m_display);
        for (void* library : {m_xtest, m_x11}) {
            if (library)
                dlclose(library);
        }
    }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    bool isReady() const { return m_display != nullptr; }
    // In window points.
    void moveTo(double x, double y) {
        m_motion(m_display, 0, static_cast<int>(std::lround(x * pixelsPerPoint)),
                 static_cast<int>(std::lround(y * pixelsPerPoint)), 0);
        m_flush(m_display);
    }
    void press(bool down) {
        m_button(m_display, 1, down ? 1 : 0, 0);
        m_flush(m_display);
    }

private:
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned, int, unsigned long);

    void* m_x11{nullptr};
    void* m_xtest{nullptr};
    Open m_open{nullptr};
    Close m_close{nullptr};
    Close m_flush{nullptr};
    Motion m_motion{nullptr};
    Button m_button{nullptr};
    void* m_display{nullptr};
};

struct Move {
    int drag;
    double x;
    Clock::time_point sent;
};

struct Frame {
    Clock::time_point begun;
    Clock::time_point presented;
    double pointerX;
};

// The finger, on a thread of its own: drags at each pace, every move stamped as it is sent.
class Finger {
public:
    void start() {
        m_thread = std::thread([this] { dragAll(); });
    }
    void join() {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    const std::vector<Move>& moves() const { return m_moves; }

private:
    void dragAll() {
        FakePointer pointer;
        m_failed = !pointer.isReady();
        int drag = 0;
        for (const auto& pace : paces) {
            for (int round = 0; !m_failed && round < dragsPerPace; ++round, ++drag) {
                bool leftwards = round % 2 == 0;
                dragOnce(pointer, drag, pace.movesPerSecond, leftwards ? dragFromX : dragToX,
                         leftwards ? dragToX : dragFromX);
            }
        }
        m_done = true;
    }

    void dragOnce(FakePointer& pointer, int drag, double movesPerSecond, double fromX, double toX) {
        auto interval = std::chrono::duration<double>(1 / movesPerSecond);
        int count = static_cast<int>(std::lround(dragSeconds * movesPerSecond));
        pointer.moveTo(fromX, dragY);
        pointer.press(true);
        auto next = Clock::now() + interval;
        for (int move = 1; move <= count; ++move) {
            std::this_thread::sleep_until(next);
            next += interval;
            double x = fromX + (toX - fromX) * move / count;
            m_moves.push_back({drag, std::round(x * pixelsPerPoint) / pixelsPerPoint, Clock::now()});
            pointer.moveTo(x, dragY);
        }
        std::this_thread::sleep_until(next);
        pointer.press(false);
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    }

    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_failed{false};
    std::vector<Move> m_moves;
};

// In the bench's child process, on the display: the app in its window while the finger drags. Prints the
// refresh interval, then one line per move (drag, seconds from sending to the frame that showed it or -1,
// and the frame's number), then one line per frame (seconds from the first move to its beginning).
int runWindow(int port, const std::filesystem::path& folder) {
    core::Log::setSink([](std::string_view) {});
    auto& loop = core::MainLoop::main();
    loop.reset(core::MainLoop::ClockMode::Real);
    app::prepareApp(bench::appCommandLine(port, folder));
    core::UserDefaults::standard().set("firstLaunch", true);
    Finger finger;
    std::vector<Frame> frames;
    double refresh = 0;
    {
        host::WindowHost window(false, "Phone");
        refresh = window.refreshInterval();
        window.setFrameObserver([&](double begun) {
            auto now = Clock::now();
            auto took = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(loop.uptime() - begun));
            frames.push_back({now - took, now, window.pointer().x});
        });
        core::Application::setExitHook([&](int) { window.applicationExited(); });
        core::Application::launch("BRVAppDelegate");
        core::Application::becomeActive();
        loop.schedule(startSeconds, false, [&] { finger.start(); });
        auto watch = loop.schedule(0.05, true, [&] {
            if (finger.isDone())
                window.close();
        });
        window.run();
        watch->invalidate();
        finger.join();
    }
    core::Application::reset();
    app::endAppWork();
    auto& moves = finger.moves();
    if (finger.failed() || moves.empty())
        return 1;
    std::printf("%.6f\n", refresh);
    // A move shows in the first frame after it whose pointer has gone at least as far.
    for (auto& move : moves) {
        bool leftwards = move.drag % 2 == 0;
        auto shown = std::find_if(frames.begin(), frames.end(), [&](const Frame& frame) {
            return frame.presented >= move.sent &&
                   (leftwards ? frame.pointerX <= move.x + 1e-6 : frame.pointerX >= move.x - 1e-6);
        });
        double latency = shown == frames.end() ? -1 : secondsSince(move.sent, shown->presented);
        double drawing = shown == frames.end() ? -1 : secondsSince(shown->begun, shown->presented);
        std::printf("move %d %.6f %ld %.6f\n", move.drag, latency, static_cast<long>(shown - frames.begin()),
                    drawing);
    }
    for (auto& frame : frames) {
        if (frame.presented >= moves.front().sent)
            std::printf("frame %.6f\n", secondsSince(moves.front().sent, frame.begun));
    }
    return 0;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(index > 0 ? index - 1 : 0, values.size() - 1)];
}

// The child's lines, reported pace by pace.
bool report(const std::string& output) {
    std::istringstream lines(output);
    double refresh = 0;
    lines >> refresh;
    std::vector<std::vector<double>> latencies(std::size(paces));
    // Of each latency: from the move's sending to the start of the frame that shows it (the X server, the
    // host's next poll, the wait for the frame's slot), and from the frame's start to its presenting
    // (drawing, the texture, the swap).
    std::vector<std::vector<double>> waits(std::size(paces));
    std::vector<std::vector<double>> drawings(std::size(paces));
    std::vector<int> unshown(std::size(paces));
    std::vector<std::set<long>> showingFrames(std::size(paces));
    std::vector<double> frames;
    for (std::string kind; lines >> kind;) {
        if (kind == "move") {
            int drag = 0;
            double latency = 0;
            long frame = 0;
            double drawing = 0;
            lines >> drag >> latency >> frame >> drawing;
            auto pace = static_cast<size_t>(drag / dragsPerPace);
            if (pace >= latencies.size())
                continue;
            if (latency < 0) {
                ++unshown[pace];
                continue;
            }
            latencies[pace].push_back(latency * 1e3);
            waits[pace].push_back((latency - drawing) * 1e3);
            drawings[pace].push_back(drawing * 1e3);
            showingFrames[pace].insert(frame);
        } else if (kind == "frame") {
            double at = 0;
            lines >> at;
            frames.push_back(at * 1e3);
        }
    }
    if (refresh <= 0 || frames.size() < 2)
        return false;
    double closest = INFINITY;
    for (size_t index = 1; index < frames.size(); ++index)
        closest = std::min(closest, frames[index] - frames[index - 1]);
    std::printf("window on a virtual display, refresh %.1f ms; frames begun at least %.1f ms apart:\n",
                refresh * 1e3, closest);
    for (size_t pace = 0; pace < latencies.size(); ++pace) {
        auto& shown = latencies[pace];
        if (shown.empty())
            return false;
        std::printf(
            "  drag %-24s %3.0f moves/s: %zu moves shown in %zu frames, %d never; input to frame: median "
            "%5.1f ms, 95th percentile %5.1f ms (goal: median under one refresh, %.1f ms)\n"
            "  %32s of which from the move to its frame's start: median %5.1f ms, 95th percentile %5.1f ms;\n"
            "  %32s from the frame's start to its presenting: median %5.1f ms, 95th percentile %5.1f ms\n",
            paces[pace].name, paces[pace].movesPerSecond, shown.size(), showingFrames[pace].size(),
            unshown[pace], percentile(shown, 0.5), percentile(shown, 0.95), refresh * 1e3, "",
            percentile(waits[pace], 0.5), percentile(waits[pace], 0.95), "", percentile(drawings[pace], 0.5),
            percentile(drawings[pace], 0.95));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    auto options = bench::Options::parse(argc, argv);
    if (options.port) {
        auto folder = bench::ScratchFolder("window-bench");
        return runWindow(*options.port, folder.path());
    }
    services::VirtualDisplay display(screenWidth, screenHeight);
    if (display.name().empty()) {
        std::printf(
            "window bench: not measured (no virtual X display: Xvfb comes from scripts/install-deps.sh)\n");
        return 0;
    }
    bench::StandIn standIn;
    if (standIn.port() <= 0) {
        std::printf("window bench: the stand-in web service did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    auto output = bench::runSelf({"--port=" + std::to_string(standIn.port())});
    if (!output || !report(*output)) {
        std::printf("window bench: the run failed (no window, or XTest missing)\n");
        return 1;
    }
    return 0;
}
