#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace core {

// One worker thread that runs tasks in the order given. Stopping or destroying the queue drops the tasks
// not yet started and waits for the running one; a task added after a stop starts a new worker. The worker
// runs in short turns, so that a thread that wakes to draw on its processor takes it at once.
class BackgroundQueue {
public:
    enum class Priority {
        Normal,
        // The worker runs only while its processor has nothing else to do (SCHED_IDLE): for work that
        // nobody waits on.
        Idle,
    };

    // The worker thread goes by the name (at most 15 bytes) in the system's lists of threads.
    explicit BackgroundQueue(std::string name = "worker", Priority priority = Priority::Normal)
        : m_name(std::move(name)), m_priority(priority) {}
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Thread-safe.
    void add(std::function<void()> task);
    void stop();
    // Runs the tasks not yet begun on the calling thread, once the running one has ended: for a caller that
    // needs their outcome now. Tasks added meanwhile still go to the worker.
    void finishHere();

private:
    void run(unsigned generation);

    std::string m_name;
    Priority m_priority;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::condition_variable m_ended;
    std::deque<std::function<void()>> m_tasks;
    // Tasks begun and not yet ended: one, or two while a stopped worker ends its last.
    int m_running{0};
    // Counts the stops: a worker ends when the count is no longer the one it started with.
    unsigned m_generation{0};
    std::thread m_thread;
};

} // namespace core
