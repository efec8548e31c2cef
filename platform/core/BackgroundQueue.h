#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace core {

// One worker thread that runs tasks in the order given. Stopping or destroying the queue drops the tasks
// not yet started and waits for the running one; a task added after a stop starts a new worker.
class BackgroundQueue {
public:
    // The worker thread goes by the name (at most 15 bytes) in the system's lists of threads.
    explicit BackgroundQueue(std::string name = "worker") : m_name(std::move(name)) {}
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Thread-safe.
    void add(std::function<void()> task);
    void stop();

private:
    void run(unsigned generation);

    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_tasks;
    // Counts the stops: a worker ends when the count is no longer the one it started with.
    unsigned m_generation{0};
    std::thread m_thread;
};

} // namespace core
