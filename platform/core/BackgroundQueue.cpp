#include "platform/core/BackgroundQueue.h"

#include <pthread.h>

namespace core {

BackgroundQueue::~BackgroundQueue() {
    stop();
}

void BackgroundQueue::add(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (!m_thread.joinable())
            m_thread = std::thread([this, generation = m_generation] { run(generation); });
    }
    m_wakeUp.notify_one();
}

void BackgroundQueue::stop() {
    std::thread stopped;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        dropped.swap(m_tasks);
        stopped.swap(m_thread);
    }
    m_wakeUp.notify_all();
    if (stopped.joinable())
        stopped.join();
}

void BackgroundQueue::run(unsigned generation) {
    pthread_setname_np(pthread_self(), m_name.c_str());
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [&] { return m_generation != generation || !m_tasks.empty(); });
            if (m_generation != generation)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace core
