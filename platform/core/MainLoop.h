#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace core {

using Task = std::function<void()>;

class MainLoop;

// A one-shot or repeating timer on the main loop. Invalidate stops it for good.
class Timer {
public:
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

private:
    friend class MainLoop;
    Timer(double interval, bool repeats, Task task)
        : m_interval(interval), m_repeats(repeats), m_task(std::move(task)) {}

    double m_interval;
    bool m_repeats;
    Task m_task;
    double m_fireAt{0};
    unsigned long m_order{0};
    bool m_valid{true};
};

using TimerPtr = std::shared_ptr<Timer>;

// The one loop that runs all app code. Time is either real (the app) or virtual (tests:
// it moves only through advance()). Worker threads hand results back with post().
class MainLoop {
public:
    enum class ClockMode { Real, Virtual };

    static MainLoop& main();

    // Drops every task, timer and held object, and makes the calling thread the main thread.
    void reset(ClockMode mode);

    // Thread-safe: the task runs on the main loop in a later turn.
    void post(Task task);
    TimerPtr schedule(double seconds, bool repeats, Task task);
    // Keeps the object alive until the current turn has ended.
    void releaseAtEndOfTurn(std::shared_ptr<void> object);

    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    ClockMode clockMode() const { return m_mode; }

    // Seconds since the loop started; only advance() moves it in virtual mode.
    double uptime() const;
    // Seconds since 1970. Pinned by setWallTime(); in virtual mode a pinned clock moves with advance().
    double wallTime() const;
    void setWallTime(double secondsSince1970);

    // Runs every ready task and due timer, until none is left. No time passes.
    void runUntilIdle();
    // Virtual mode: moves the clock forward, firing timers in time order.
    void advance(double seconds);
    // Runs ready work, and waits in real time for work posted by other threads, until done() or the limit.
    bool runUntil(const std::function<bool()>& done, double realSecondsLimit);

    // Real mode: runs until quit(). Each time run() has nothing left to do and is about to wait, it calls
    // the observer (one at most; an empty task removes it), which may post or schedule more work.
    void run();
    void setBeforeWaiting(Task observer) { m_beforeWaiting = std::move(observer); }
    void quit();

    // Main thread: runs the task in a turn of its own whenever the file descriptor is readable (or has hung
    // up), until unwatch(). Watches outlive reset().
    void watch(int fd, Task onReadable);
    void unwatch(int fd);

private:
    MainLoop();
    bool runOneTurn();
    std::optional<Task> takeTask();
    TimerPtr takeDueTimer();
    double nextTimerTime() const;
    void endTurn();
    void waitForWork(double realSeconds);
    void wake();
    // Posts the tasks of the watched descriptors that are ready within the time; whether any was.
    bool pollWatches(int timeoutMs);

    struct Watch {
        int fd;
        Task onReadable;
    };

    mutable std::mutex m_mutex;
    // Written by post() and quit(): wakes a wait of the main thread.
    int m_wakeFd{-1};
    std::vector<Watch> m_watches;
    std::deque<Task> m_tasks;
    std::vector<TimerPtr> m_timers;
    std::vector<std::shared_ptr<void>> m_endOfTurn;
    std::thread::id m_mainThread;
    ClockMode m_mode{ClockMode::Real};
    double m_virtualTime{0};
    double m_realStart{0};
    std::optional<double> m_pinnedWallTime;
    double m_pinnedAtUptime{0};
    unsigned long m_timerOrder{0};
    std::atomic<bool> m_quit{false};
    Task m_beforeWaiting;
};

} // namespace core
