/*
 * Hands the HTTP server's connection jobs to worker threads, which a starter thread creates on
 * demand up to the thread limit. enqueue stamps each job with its acceptance time and queues it
 * under the one mutex. It then wakes a worker, and wakes the starter when queued jobs outnumber
 * idle workers. Past the waiting limit, it runs the job on the caller's thread, marked as turned
 * away. Workers take the newest job first and count themselves busy while it runs. Thread-local
 * values set around each job let that job call turningAway() and acceptedAt().
 */
#include "tools/stand-in/ConnectionPool.h"

namespace standin {

namespace {

// Thread-local, so jobs running at once on different workers each read their own values through
// the static accessors.
thread_local bool turnedAwayNow = false;
thread_local std::chrono::steady_clock::time_point acceptedNow;

} // namespace

// m_starter is declared last, so every other member is initialized before the starter thread
// begins running startWorkers().
ConnectionPool::ConnectionPool(size_t threadLimit, size_t waitingLimit)
    : m_threadLimit(threadLimit), m_waitingLimit(waitingLimit), m_starter([this] { startWorkers(); }) {}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

bool ConnectionPool::turningAway() {
    return turnedAwayNow;
}

std::chrono::steady_clock::time_point ConnectionPool::acceptedAt() {
    return acceptedNow;
}

void ConnectionPool::run(const Job& job, bool turnedAway) {
    turnedAwayNow = turnedAway;
    acceptedNow = job.accepted;
    job.run();
    turnedAwayNow = false;
}

void ConnectionPool::enqueue(std::function<void()> task) {
    Job job{std::move(task), std::chrono::steady_clock::now()};
    std::unique_lock lock(m_mutex);
    // Each thread there may be that is not busy takes one of the jobs queued; the others wait.
    size_t freeThreads = m_threadLimit - m_busy;
    // The new job is not counted yet. Example: limit 8, 6 busy, 5 queued gives 2 free and 3
    // waiting, so with a waiting limit of 3 this job is turned away.
    size_t waiting = m_jobs.size() > freeThreads ? m_jobs.size() - freeThreads : 0;
    if (waiting >= m_waitingLimit) {
        lock.unlock();
        // The lock is released first, so workers and other enqueues go on while this thread writes
        // the refusal.
        run(job, true);
        return;
    }
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
    if (needsWorker())
        m_wakeStarter.notify_one();
}

void ConnectionPool::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
    }
    m_wake.notify_all();
    m_wakeStarter.notify_all();
    // The starter is joined first: it alone appends to m_workers, so the vector no longer changes
    // during the loop below.
    if (m_starter.joinable())
        m_starter.join();
    for (auto& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
    // Jobs no worker was started for end here (the server has stopped listening: they close at once).
    for (; !m_jobs.empty(); m_jobs.pop_front())
        run(m_jobs.front(), false);
}

bool ConnectionPool::needsWorker() const {
    // m_workerCount - m_busy is the number of idle workers. Example: 3 workers, 2 busy, 2 queued
    // jobs means 2 > 1, so one more is started if under the limit.
    return m_jobs.size() > m_workerCount - m_busy && m_workerCount < m_threadLimit;
}

void ConnectionPool::startWorkers() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wakeStarter.wait(lock, [this] { return m_shuttingDown || needsWorker(); });
        if (m_shuttingDown)
            return;
        ++m_workerCount;
        // Starting a thread can take a while, so the lock is dropped to let enqueue and workers go
        // on meanwhile.
        lock.unlock();
        std::thread worker([this] { work(); });
        lock.lock();
        m_workers.push_back(std::move(worker));
    }
}

void ConnectionPool::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shuttingDown; });
        // This returns only once the queue is empty, so after shutdown the workers still drain the
        // jobs already queued.
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.back());
        m_jobs.pop_back();
        ++m_busy;
        lock.unlock();
        run(job, false);
        lock.lock();
        --m_busy;
    }
}

} // namespace standin
