/*
 * Runs added tasks one at a time on a single worker thread. add() appends under the mutex and
 * signals, and run() pops the front task and calls it with the lock released. The destructor sets
 * the stop flag and joins the worker.
 */
#include "platform/services/BackgroundQueue.h"

namespace services {

// m_thread is declared last, so the mutex, queue and flag already exist when run() starts.
BackgroundQueue::BackgroundQueue() : m_thread([this] { run(); }) {}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wakeUp.notify_one();
    m_thread.join();
}

void BackgroundQueue::add(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wakeUp.notify_one();
}

void BackgroundQueue::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // The task runs unlocked, so it can call add() without deadlocking on m_mutex.
        task();
    }
}

} // namespace services
