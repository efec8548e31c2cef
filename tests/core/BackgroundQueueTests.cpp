#include "platform/core/BackgroundQueue.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct WorkerFacts {
    std::thread::id thread;
    std::string name;
};

WorkerFacts factsOfThisThread() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return {std::this_thread::get_id(), name};
}

// Background work runs in order on one thread, named so that a profile tells it apart.
TEST(BackgroundQueueTest, TasksRunInOrderOnOneNamedThread) {
    core::BackgroundQueue queue("images");
    std::vector<WorkerFacts> facts;
    std::vector<int> order;
    std::promise<void> done;
    for (int task = 0; task < 3; ++task) {
        queue.add([&, task] {
            order.push_back(task);
            facts.push_back(factsOfThisThread());
        });
    }
    queue.add([&] { done.set_value(); });
    done.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (auto& fact : facts) {
        EXPECT_EQ(fact.thread, facts.front().thread);
        EXPECT_NE(fact.thread, std::this_thread::get_id());
        EXPECT_EQ(fact.name, "images");
    }
}

// Work nobody waits on runs only while the processor is free; a caller that needs its outcome finishes it,
// after the task that is running.
TEST(BackgroundQueueTest, IdleWorkRunsAtTheIdlePolicyAndCanBeFinishedByTheCaller) {
    for (auto [priority, policy] : {std::pair{core::BackgroundQueue::Priority::Normal, SCHED_OTHER},
                                    std::pair{core::BackgroundQueue::Priority::Idle, SCHED_IDLE}}) {
        core::BackgroundQueue queue("stores", priority);
        std::promise<void> begun;
        std::vector<int> policies;
        std::mutex mutex;
        auto record = [&] {
            std::lock_guard lock(mutex);
            policies.push_back(sched_getscheduler(0));
        };
        queue.add([&] {
            begun.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            record();
        });
        begun.get_future().wait();
        queue.add(record);
        queue.finishHere();
        std::lock_guard lock(mutex);
        ASSERT_EQ(policies.size(), 2u);
        EXPECT_EQ(policies[0], policy);
    }
}

} // namespace
