#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace services {

// One worker thread that runs tasks in the order given. Destroying the queue drops the tasks not yet
// started and waits for the running one.
class BackgroundQueue {
public:
    BackgroundQueue();
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Thread-safe.
    void add(std::function<void()> task);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping{false};
    std::thread m_thread;
};

} // namespace services
