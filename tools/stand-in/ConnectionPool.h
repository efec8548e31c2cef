#pragma once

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
// that send slowly hold only threads of their own while the others are answered.
class ConnectionPool : public httplib::TaskQueue {
public:
    explicit ConnectionPool(size_t limit);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> job) override;
    // Lets the workers finish the jobs already queued, then joins them.
    void shutdown() override;

private:
    void work();

    const size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    size_t m_idle{0};
    bool m_shuttingDown{false};
};

} // namespace standin
