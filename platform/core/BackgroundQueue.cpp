/*
 * Runs queued tasks in order on one worker thread, which starts lazily. A generation count lets
 * stop() retire a worker, so later tasks can start a fresh one. add, stop, finishHere and the
 * worker loop share m_tasks, m_running and m_generation under m_mutex. m_wakeUp rouses the worker,
 * and m_ended tells finishHere that no task is running. Each worker sets its own thread name and
 * scheduling when it starts.
 */
#include "platform/core/BackgroundQueue.h"

#include <cstdint>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace core {

namespace {

// The kernel's struct sched_attr (its first version), which the C library does not declare.
struct SchedulingAttributes {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    // Under the normal policies: the longest the thread runs before others may take its processor
    // (since Linux 6.12, which ignored it before; at least 0.1 ms).
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};

// 100,000 ns is 0.1 ms, the least runtime the field accepts.
constexpr std::uint64_t turnNanoseconds = 100'000;

void setScheduling(BackgroundQueue::Priority priority) {
    SchedulingAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.policy = priority == BackgroundQueue::Priority::Idle ? SCHED_IDLE : SCHED_OTHER;
    // sched_setattr sets the nice value along with the policy, so the current one is read first to
    // keep it unchanged.
    attributes.nice = getpriority(PRIO_PROCESS, 0);
    attributes.runtime = turnNanoseconds;
    // If the call fails for Normal, nothing more is done. For Idle it falls back to
    // pthread_setschedparam, which sets the policy without a runtime; SCHED_IDLE takes priority 0,
    // hence the zeroed parameters.
    if (syscall(SYS_sched_setattr, 0, &attributes, 0) == 0 || priority != BackgroundQueue::Priority::Idle)
        return;
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
}

} // namespace

BackgroundQueue::~BackgroundQueue() {
    stop();
}

void BackgroundQueue::add(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // A worker starts only when none is held. It captures the generation current under the
        // lock, so it ends once stop raises the count.
        if (!m_thread.joinable())
            m_thread = std::thread([this, generation = m_generation] { run(generation); });
    }
    m_wakeUp.notify_one();
}

void BackgroundQueue::stop() {
    // The thread and tasks are swapped out under the lock and handled after it. Joining while
    // holding m_mutex would block the worker, which needs the lock to see the new generation.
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

void BackgroundQueue::finishHere() {
    std::deque<std::function<void()>> waiting;
    {
        std::unique_lock lock(m_mutex);
        waiting.swap(m_tasks);
        // Waiting until nothing runs keeps order: the taken tasks start only after the one already
        // under way.
        m_ended.wait(lock, [this] { return m_running == 0; });
    }
    for (auto& task : waiting)
        task();
}

void BackgroundQueue::run(unsigned generation) {
    pthread_setname_np(pthread_self(), m_name.c_str());
    setScheduling(m_priority);
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // The generation is tested before a task is taken, so a stopped worker returns even
            // when add has queued tasks meant for its successor.
            m_wakeUp.wait(lock, [&] { return m_generation != generation || !m_tasks.empty(); });
            if (m_generation != generation)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            ++m_running;
        }
        task();
        // m_running falls under the lock so finishHere's wait predicate sees the change.
        std::lock_guard lock(m_mutex);
        if (--m_running == 0)
            m_ended.notify_all();
    }
}

} // namespace core
