#include "platform/core/BackgroundQueue.h"

#include <future>
#include <gtest/gtest.h>
#include <pthread.h>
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

} // namespace
