/*
 * Runs one event loop of posted tasks, timers and watched descriptors, on a real clock or, for
 * tests, a virtual one. Any thread may post or quit: each locks the queue, then writes an eventfd
 * that the wait polls, so a sleeping loop wakes. A turn runs one task, else one due timer, else
 * polls the watches without waiting. Objects handed to releaseAtEndOfTurn are dropped after each
 * turn.
 */
#include "platform/core/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace core {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// One loop for the process, made on the first call.
MainLoop& MainLoop::main() {
    static MainLoop loop;
    return loop;
}

MainLoop::MainLoop()
    : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_mainThread(std::this_thread::get_id()),
      m_realStart(steadySeconds()) {}

void MainLoop::reset(ClockMode mode) {
    // Everything is swapped into locals under the lock and destroyed on return, after the lock is
    // released. Watches and the timer order counter are kept.
    std::deque<Task> tasks;
    std::vector<TimerPtr> timers;
    std::vector<std::shared_ptr<void>> held;
    {
        std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
        timers.swap(m_timers);
        held.swap(m_endOfTurn);
        m_mainThread = std::this_thread::get_id();
        m_mode = mode;
        m_virtualTime = 0;
        m_realStart = steadySeconds();
        m_pinnedWallTime.reset();
        m_pinnedAtUptime = 0;
        m_quit = false;
    }
    // Destroyed outside the lock: a destructor may post.
    m_beforeWaiting = nullptr;
}

void MainLoop::post(Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

void MainLoop::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

TimerPtr MainLoop::schedule(double seconds, bool repeats, Task task) {
    // A negative delay acts as zero. The order number breaks ties, so timers due at the same time
    // fire in the order they were scheduled.
    auto timer = TimerPtr(new Timer(std::max(seconds, 0.0), repeats, std::move(task)));
    timer->m_fireAt = uptime() + timer->m_interval;
    std::lock_guard lock(m_mutex);
    timer->m_order = ++m_timerOrder;
    m_timers.push_back(timer);
    return timer;
}

void MainLoop::releaseAtEndOfTurn(std::shared_ptr<void> object) {
    std::lock_guard lock(m_mutex);
    m_endOfTurn.push_back(std::move(object));
}

double MainLoop::uptime() const {
    if (m_mode == ClockMode::Virtual)
        return m_virtualTime;
    return steadySeconds() - m_realStart;
}

double MainLoop::wallTime() const {
    // A pinned time moves with uptime: pinned to 1000 at uptime 5, it reads 1002.5 at uptime 7.5.
    // In virtual mode only advance moves it.
    if (m_pinnedWallTime)
        return *m_pinnedWallTime + (uptime() - m_pinnedAtUptime);
    return systemSeconds();
}

void MainLoop::setWallTime(double secondsSince1970) {
    m_pinnedWallTime = secondsSince1970;
    m_pinnedAtUptime = uptime();
}

std::optional<Task> MainLoop::takeTask() {
    std::lock_guard lock(m_mutex);
    if (m_tasks.empty())
        return std::nullopt;
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return task;
}

TimerPtr MainLoop::takeDueTimer() {
    std::lock_guard lock(m_mutex);
    // Invalid timers are dropped first; then the earliest fire time wins, with the order number
    // breaking ties.
    std::erase_if(m_timers, [](const TimerPtr& timer) { return !timer->isValid(); });
    double now = uptime();
    auto due = std::min_element(m_timers.begin(), m_timers.end(), [](const TimerPtr& a, const TimerPtr& b) {
        return a->m_fireAt != b->m_fireAt ? a->m_fireAt < b->m_fireAt : a->m_order < b->m_order;
    });
    if (due == m_timers.end() || (*due)->m_fireAt > now)
        return nullptr;
    TimerPtr timer = *due;
    if (timer->m_repeats) {
        // A repeating timer is re-armed from its last fire time, not from now, so it keeps its
        // cadence. A zero interval steps by 1 ms, so its fire time always moves forward.
        timer->m_fireAt += std::max(timer->m_interval, 1e-3);
        timer->m_order = ++m_timerOrder;
    } else {
        m_timers.erase(due);
    }
    return timer;
}

double MainLoop::nextTimerTime() const {
    std::lock_guard lock(m_mutex);
    double next = std::numeric_limits<double>::infinity();
    for (const auto& timer : m_timers) {
        if (timer->isValid())
            next = std::min(next, timer->m_fireAt);
    }
    return next;
}

void MainLoop::endTurn() {
    std::vector<std::shared_ptr<void>> held;
    {
        std::lock_guard lock(m_mutex);
        held.swap(m_endOfTurn);
    }
}

bool MainLoop::runOneTurn() {
    // Tasks come before timers, so a task posted by a timer runs before the next timer fires.
    if (auto task = takeTask()) {
        (*task)();
        endTurn();
        return true;
    }
    if (auto timer = takeDueTimer()) {
        // A one-shot timer is marked spent before it runs, so it already reads as invalid inside
        // its own task.
        if (!timer->m_repeats)
            timer->m_valid = false;
        Task task = timer->m_task; // the task may invalidate its own timer
        task();
        endTurn();
        return true;
    }
    endTurn();
    // Ready watches post tasks, which the next turn runs. With no watches, an empty queue ends the
    // run of turns.
    return !m_watches.empty() && pollWatches(0);
}

void MainLoop::runUntilIdle() {
    while (runOneTurn()) {
    }
}

void MainLoop::advance(double seconds) {
    runUntilIdle();
    // Real mode only drains pending work. Virtual mode jumps to each timer due by the target in
    // turn. From 0 with timers at 1 and 3, advance(2) runs the first at 1, stops because 3 > 2,
    // and ends at 2. The max keeps the clock from going back for overdue timers.
    double target = uptime() + seconds;
    if (m_mode == ClockMode::Real)
        return;
    for (;;) {
        double next = nextTimerTime();
        if (next > target)
            break;
        m_virtualTime = std::max(m_virtualTime, next);
        runUntilIdle();
    }
    m_virtualTime = target;
    runUntilIdle();
}

// Waits on the wake-up descriptor and the watched ones; post() and quit() after the check below write the
// former, so no wake-up is lost.
void MainLoop::waitForWork(double realSeconds) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_tasks.empty() || m_quit)
            return;
    }
    // Rounded up: a timer due within the next millisecond is not waited for with a string of zero waits.
    double milliseconds = std::ceil(std::clamp(realSeconds, 0.0, 3600.0) * 1000);
    pollWatches(static_cast<int>(milliseconds));
}

bool MainLoop::runUntil(const std::function<bool()>& done, double realSecondsLimit) {
    double deadline = steadySeconds() + realSecondsLimit;
    for (;;) {
        runUntilIdle();
        if (done())
            return true;
        double left = deadline - steadySeconds();
        if (left <= 0)
            return false;
        // As run() does: a window host playing a script waits here.
        if (m_beforeWaiting)
            m_beforeWaiting();
        // In virtual mode timers never come due by waiting, so only posts, watches or the deadline
        // end the wait.
        double untilTimer = m_mode == ClockMode::Real ? nextTimerTime() - uptime() : left;
        waitForWork(std::min(left, untilTimer));
    }
}

void MainLoop::run() {
    while (!m_quit) {
        runUntilIdle();
        if (m_quit)
            break;
        if (m_beforeWaiting)
            m_beforeWaiting();
        double untilTimer = nextTimerTime() - uptime();
        waitForWork(std::min(untilTimer, 3600.0));
    }
    m_quit = false;
}

void MainLoop::quit() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    wake();
}

void MainLoop::watch(int fd, Task onReadable) {
    // A descriptor has at most one watch; watching it again replaces the task.
    unwatch(fd);
    m_watches.push_back({fd, std::move(onReadable)});
}

void MainLoop::unwatch(int fd) {
    std::erase_if(m_watches, [fd](const Watch& watch) { return watch.fd == fd; });
}

bool MainLoop::pollWatches(int timeoutMs) {
    // The wake-up descriptor is always at index 0. Its counter is read back to zero, and its
    // readiness alone returns false.
    std::vector<pollfd> fds{{m_wakeFd, POLLIN, 0}};
    for (const auto& watch : m_watches)
        fds.push_back({watch.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return false;
    std::uint64_t count;
    [[maybe_unused]] auto read = ::read(m_wakeFd, &count, sizeof count);
    bool ready = false;
    for (size_t i = 1; i < fds.size(); ++i) {
        if (!fds[i].revents)
            continue;
        ready = true;
        // The watch is looked up again when the task runs, so one removed in between is skipped.
        post([this, fd = fds[i].fd] {
            auto watch = std::ranges::find(m_watches, fd, &Watch::fd);
            if (watch != m_watches.end()) {
                Task task = watch->onReadable; // the task may unwatch
                task();
            }
        });
    }
    return ready;
}

} // namespace core
