#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace services {

// Runs GLib's default main context from our main loop: a watcher thread only waits on the context's file
// descriptors and time-out, and the main-loop turn that it posts then checks and dispatches the ready
// sources without blocking. The main thread owns the context from start() on.
class GLibPump {
public:
    static GLibPump& shared();

    // Idempotent; on the main thread.
    void start();
    bool isStarted() const { return m_poll != nullptr; }
    // For work the main thread gave the context (a source it attached): looks at the context again soon.
    void wake();

private:
    struct Poll;

    GLibPump() = default;
    void turn();
    void arm();
    void watch();
    // Ends the watcher before the main loop goes, at exit.
    void stop();

    std::unique_ptr<Poll> m_poll;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed{false};
    bool m_turnPending{false};
    bool m_stopping{false};
    bool m_watcherEnded{false};
    int m_wakeFd{-1};
};

} // namespace services
