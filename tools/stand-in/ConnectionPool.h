#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// The server's workers: one more thread whenever every worker is busy, up to a limit, so that clients
// that send slowly hold only threads of their own while the others are answered. Threads are started
// by a thread of the pool's own, so that the server goes on accepting meanwhile, and the newest
// connection is served first: in a burst, those that came first are the likeliest to be holding on.
// Beyond the thread limit a number of connections wait their turn; beyond those, a connection is
// turned away at once: its job runs on the accepting thread with turningAway() true, for the server to
// answer that it is busy.
class ConnectionPool : public httplib::TaskQueue {
public:
    ConnectionPool(size_t threadLimit, size_t waitingLimit);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> job) override;
    // Lets the workers finish the jobs already queued, then joins them.
    void shutdown() override;

    // Whether the job running on this thread is one turned away.
    static bool turningAway();
    // When the job running on this thread was handed to the pool: its connection's acceptance.
    static std::chrono::steady_clock::time_point acceptedAt();

private:
    struct Job {
        std::function<void()> run;
        std::chrono::steady_clock::time_point accepted;
    };

    // Runs the job on this thread, for acceptedAt() and turningAway() to tell.
    static void run(const Job& job, bool turnedAway);
    bool needsWorker() const;
    void startWorkers();
    void work();

    const size_t m_threadLimit;
    const size_t m_waitingLimit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_wakeStarter;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_workers;
    // The workers, counted from before their threads start.
    size_t m_workerCount{0};
    size_t m_busy{0};
    bool m_shuttingDown{false};
    std::thread m_starter;
};

} // namespace standin
