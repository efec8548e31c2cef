/*
 * Drives GLib's default main context from the program's main loop without letting GLib block the
 * main thread. arm() prepares and queries the context, then publishes the descriptors and
 * time-out. The detached watcher polls those plus an eventfd, and posts turn() to the main loop
 * until one runs. turn() checks and dispatches, then re-arms. m_mutex and m_changed guard the
 * shared Poll and flags.
 */
#include "platform/services/GLibPump.h"

#include "platform/core/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace services {

namespace {

// The watcher looks again at least this often, and posts the turn again when a reset main loop dropped it.
constexpr int longestWaitMs = 100;
constexpr auto turnResendDelay = std::chrono::milliseconds(500);

} // namespace

struct GLibPump::Poll {
    std::vector<GPollFD> fds;
    gint maxPriority{0};
    gint timeoutMs{-1};
};

GLibPump& GLibPump::shared() {
    // Never destroyed: its watcher may still wait when the process ends.
    static auto* pump = new GLibPump;
    return *pump;
}

void GLibPump::start() {
    if (m_poll)
        return;
    g_main_context_acquire(g_main_context_default());
    m_poll = std::make_unique<Poll>();
    // wake() and stop() write to this eventfd to cut the watcher's poll short. Non-blocking keeps
    // the drain read from waiting when nothing was written.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::thread([this] { watch(); }).detach();
    std::atexit([] { shared().stop(); });
    arm();
}

void GLibPump::stop() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_changed.notify_all();
    lock.unlock();
    wake();
    lock.lock();
    m_changed.wait_for(lock, std::chrono::seconds(1), [this] { return m_watcherEnded; });
}

void GLibPump::wake() {
    if (m_wakeFd < 0)
        return;
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

// Asks the context what to wait for and hands that to the watcher.
void GLibPump::arm() {
    auto* context = g_main_context_default();
    Poll next;
    // True means a source is already ready; the time-out is then forced to 0 below, so the
    // watcher's poll returns at once.
    bool ready = g_main_context_prepare(context, &next.maxPriority);
    next.fds.resize(8);
    // query returns how many slots it needs. When that is more than the buffer, the buffer grows
    // and the query runs again: 8 slots with 11 needed resizes to 11 and repeats.
    for (;;) {
        auto needed = g_main_context_query(context, next.maxPriority, &next.timeoutMs, next.fds.data(),
                                           static_cast<gint>(next.fds.size()));
        if (static_cast<size_t>(needed) <= next.fds.size()) {
            next.fds.resize(static_cast<size_t>(needed));
            break;
        }
        next.fds.resize(static_cast<size_t>(needed));
    }
    if (ready)
        next.timeoutMs = 0;
    {
        std::lock_guard lock(m_mutex);
        *m_poll = std::move(next);
        m_armed = true;
    }
    m_changed.notify_all();
}

void GLibPump::turn() {
    Poll polled;
    {
        std::lock_guard lock(m_mutex);
        // The watcher can post several turns for one poll; only the first finds the flag set.
        if (!m_turnPending)
            return;
        m_turnPending = false;
        polled = *m_poll;
    }
    m_changed.notify_all();
    auto* context = g_main_context_default();
    if (g_main_context_check(context, polled.maxPriority, polled.fds.data(),
                             static_cast<gint>(polled.fds.size())))
        g_main_context_dispatch(context);
    arm();
}

void GLibPump::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_changed.wait(lock, [this] { return m_armed || m_stopping; });
        if (m_stopping)
            break;
        m_armed = false;
        std::vector<pollfd> fds;
        for (const auto& fd : m_poll->fds)
            fds.push_back({fd.fd, static_cast<short>(fd.events), 0});
        fds.push_back({m_wakeFd, POLLIN, 0});
        int timeout = m_poll->timeoutMs < 0 ? longestWaitMs : std::min(m_poll->timeoutMs, longestWaitMs);
        lock.unlock();
        ::poll(fds.data(), fds.size(), timeout);
        std::uint64_t count;
        // Drains the eventfd counter so the next poll blocks again.
        [[maybe_unused]] auto read = ::read(m_wakeFd, &count, sizeof count);
        lock.lock();
        // Results are copied back by position; the i + 1 bound keeps the trailing eventfd entry
        // out of m_poll.
        for (size_t i = 0; i < m_poll->fds.size() && i + 1 < fds.size(); ++i)
            m_poll->fds[i].revents = static_cast<gushort>(fds[i].revents);
        m_turnPending = true;
        // wait_for releases the lock, and the turn is posted again every turnResendDelay until
        // turn() clears the flag.
        while (m_turnPending && !m_stopping) {
            core::MainLoop::main().post([this] { turn(); });
            m_changed.wait_for(lock, turnResendDelay, [this] { return !m_turnPending || m_stopping; });
        }
    }
    m_watcherEnded = true;
    m_changed.notify_all();
}

} // namespace services
