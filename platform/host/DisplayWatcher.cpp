/*
 * Runs a thread that blocks in poll on the display connection and an eventfd, posts the turn to
 * the main loop once either becomes readable, and then sleeps on a condition variable until rearm
 * is called. The SIGINT and SIGTERM handlers set a flag and write to the eventfd, so signals use
 * the same wake path. The destructor sets the stopping flag, wakes both waits and joins the thread
 * before it restores the former handlers.
 */
#include "platform/host/DisplayWatcher.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace host {

namespace {

// Written by the signal handler; volatile sig_atomic_t lets the main code read it after a signal.
volatile std::sig_atomic_t endAsked = 0;
// The watcher's wake-up descriptor, for the signal handler; -1 without a watcher.
volatile std::sig_atomic_t signalWake = -1;

// Adds one to the eventfd counter, which makes it readable; the write's result is ignored.
void wakeUp(int descriptor) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(descriptor, &one, sizeof one);
}

void askToEnd(int) {
    endAsked = 1;
    DisplayWatcher::wakeFromSignal();
}

} // namespace

DisplayWatcher::DisplayWatcher(int connection, core::Task turn)
    : m_connection(connection), m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_turn(std::move(turn)) {
    endAsked = 0;
    // Set before the handlers are installed, so a signal that arrives at once already has a
    // descriptor to wake.
    signalWake = m_wake;
    struct sigaction action {};
    action.sa_handler = askToEnd;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls elsewhere resume after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t index = 0; index < endSignals.size(); ++index)
        sigaction(endSignals[index], &action, &m_formerActions[index]);
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "display");
        watch();
    });
}

DisplayWatcher::~DisplayWatcher() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_armed.notify_all();
    wakeUp(m_wake);
    m_thread.join();
    // Cleared before the descriptor is closed, so a late signal no longer writes to it.
    signalWake = -1;
    for (size_t index = 0; index < endSignals.size(); ++index)
        sigaction(endSignals[index], &m_formerActions[index], nullptr);
    close(m_wake);
}

void DisplayWatcher::wakeFromSignal() {
    if (signalWake >= 0)
        wakeUp(signalWake);
}

bool DisplayWatcher::isEndAsked() {
    return endAsked != 0;
}

void DisplayWatcher::rearm() {
    {
        std::lock_guard lock(m_mutex);
        m_isArmed = true;
    }
    m_armed.notify_all();
}

bool DisplayWatcher::waitUntilArmed() {
    std::unique_lock lock(m_mutex);
    // m_isArmed starts true, so the first wait falls straight through to poll; the flag is
    // consumed here, so each rearm allows exactly one more turn.
    m_armed.wait(lock, [this] { return m_isArmed || m_stopping; });
    m_isArmed = false;
    return !m_stopping;
}

void DisplayWatcher::watch() {
    while (waitUntilArmed()) {
        std::array<pollfd, 2> ready{pollfd{m_connection, POLLIN, 0}, pollfd{m_wake, POLLIN, 0}};
        int count = 0;
        do
            count = poll(ready.data(), ready.size(), -1);
        while (count < 0 && errno == EINTR);
        if (count < 0)
            return;
        if (ready[1].revents & POLLIN) {
            // Reading empties the eventfd counter so that the next poll blocks again.
            std::uint64_t count = 0;
            [[maybe_unused]] auto taken = read(m_wake, &count, sizeof count);
        }
        // The turn is posted under the mutex, after the stopping check, so no turn is posted once
        // the destructor has set stopping.
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        core::MainLoop::main().post(m_turn);
    }
}

} // namespace host
