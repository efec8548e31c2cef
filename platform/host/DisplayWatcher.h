#pragma once

#include "platform/core/MainLoop.h"

#include <array>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace host {

// Wakes the main loop for the window: a thread of its own waits until the display's connection has something
// to read, or until SIGINT or SIGTERM asks the app to end, and then posts one turn to the main loop. It waits
// again only when rearmed, once the main loop has read what the connection held. While it waits, the window
// costs nothing.
class DisplayWatcher {
public:
    static constexpr std::array endSignals{SIGINT, SIGTERM};

    // The connection's file descriptor; the turn runs on the main loop.
    DisplayWatcher(int connection, core::Task turn);
    ~DisplayWatcher();
    DisplayWatcher(const DisplayWatcher&) = delete;
    DisplayWatcher& operator=(const DisplayWatcher&) = delete;

    // Lets the thread wait for the connection again.
    void rearm();
    // Whether SIGINT or SIGTERM came since the watcher started.
    static bool isEndAsked();
    // For other signal handlers (async-signal-safe): one turn, whatever the connection holds.
    static void wakeFromSignal();

private:
    void watch();
    bool waitUntilArmed();

    int m_connection;
    int m_wake;
    core::Task m_turn;
    std::mutex m_mutex;
    std::condition_variable m_armed;
    bool m_isArmed{true};
    bool m_stopping{false};
    std::array<struct sigaction, endSignals.size()> m_formerActions{};
    std::thread m_thread;
};

} // namespace host
