/*
 * Tests the main loop through the LoopTest fixture: tasks posted from any thread, timers on a
 * virtual clock advanced by hand, watched file descriptors, a before-waiting observer and objects
 * released at the end of a turn. Nothing posted runs until the loop is driven by runUntilIdle,
 * advance, runUntil, run or the fixture's waitUntil.
 */
#include "tests/support/LoopFixture.h"

#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::LoopTest;

class MainLoopTest : public LoopTest {};

TEST_F(MainLoopTest, TasksRunInOrderOnlyWhenTheLoopRuns) {
    std::string order;
    loop().post([&] { order += "a"; });
    loop().post([&] {
        order += "b";
        // A task posted from inside a task still runs within the same runUntilIdle, after the
        // tasks queued before it.
        loop().post([&] { order += "c"; });
    });
    EXPECT_EQ(order, "");
    loop().runUntilIdle();
    EXPECT_EQ(order, "abc");
}

TEST_F(MainLoopTest, TimersFireInTimeOrderAsTheVirtualClockAdvances) {
    std::string fired;
    loop().schedule(2, false, [&] { fired += "two "; });
    loop().schedule(1, false, [&] { fired += "one "; });
    auto repeating = loop().schedule(0.5, true, [&] { fired += "r "; });
    loop().advance(0.9);
    EXPECT_EQ(fired, "r ");
    loop().advance(1.1);
    // Advancing from 0.9 to 2.0 fires one before r at 1.0, r at 1.5, and two before r at 2.0. So
    // timers due at the same moment fire in the order they were scheduled.
    EXPECT_EQ(fired, "r one r r two r ");
    repeating->invalidate();
    loop().advance(5);
    EXPECT_EQ(fired, "r one r r two r ");
    // Advances of 0.9, 1.1 and 5 seconds give an uptime of exactly 7.
    EXPECT_DOUBLE_EQ(loop().uptime(), 7.0);
}

TEST_F(MainLoopTest, ARepeatingTimerCanInvalidateItselfAndAOneShotDoesNotRepeat) {
    int count = 0;
    core::TimerPtr timer;
    timer = loop().schedule(1, true, [&] {
        // The timer invalidates itself inside its third callback, at 3 seconds, which stops it for
        // the rest of the same advance.
        if (++count == 3)
            timer->invalidate();
    });
    auto once = loop().schedule(1, false, [] {});
    loop().advance(10);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(once->isValid());
}

TEST_F(MainLoopTest, ObjectsHeldForTheTurnAreReleasedAfterItEnds) {
    auto object = std::make_shared<int>(1);
    std::weak_ptr<int> watch = object;
    bool aliveInsideTurn = false;
    loop().post([&] {
        // The loop takes the last reference but holds it until the turn ends, so the object is
        // still alive inside this task.
        loop().releaseAtEndOfTurn(std::move(object));
        aliveInsideTurn = !watch.expired();
    });
    loop().runUntilIdle();
    EXPECT_TRUE(aliveInsideTurn);
    EXPECT_TRUE(watch.expired());
}

TEST_F(MainLoopTest, WorkerResultsArriveAsMainLoopTasks) {
    std::atomic<bool> ranOnWorker{false};
    bool deliveredOnMain = false;
    std::thread worker([&] {
        // Computed on the worker, where isMainThread must be false.
        ranOnWorker = !loop().isMainThread();
        loop().post([&] { deliveredOnMain = loop().isMainThread(); });
    });
    // The worker's post must wake the loop, and its task must then run on the main thread.
    EXPECT_TRUE(waitUntil("the task posted from the worker", [&] { return deliveredOnMain; }));
    worker.join();
    EXPECT_TRUE(ranOnWorker);
}

// A watched descriptor wakes a waiting loop (as a worker's post does) and its task runs until unwatched.
TEST_F(MainLoopTest, AWatchedDescriptorThatBecomesReadableRunsItsTask) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::string read;
    loop().watch(pipe[0], [&] {
        char c;
        // Only one byte is read per call, so collecting ab needs the task to run again while the
        // pipe stays readable.
        if (::read(pipe[0], &c, 1) == 1)
            read += c;
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        [[maybe_unused]] auto written = ::write(pipe[1], "ab", 2);
    });
    EXPECT_TRUE(waitUntil("the bytes read", [&] { return read == "ab"; }));
    writer.join();
    // After unwatch, the byte written next is left unread: running the loop for 0.05 seconds must
    // not call the task.
    loop().unwatch(pipe[0]);
    [[maybe_unused]] auto written = ::write(pipe[1], "c", 1);
    loop().runUntil([] { return false; }, 0.05);
    EXPECT_EQ(read, "ab");
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// The observer sees the loop about to sleep, and what it schedules runs before the loop waits.
TEST_F(MainLoopTest, BeforeWaitingRunsWhenTheLoopHasNothingLeftAndMayAddWork) {
    // On the real clock, run actually waits, so the before-waiting observer is reached.
    loop().reset(core::MainLoop::ClockMode::Real);
    std::vector<std::string> seen;
    int calls = 0;
    loop().post([&] { seen.push_back("task"); });
    loop().setBeforeWaiting([&] {
        seen.push_back("before waiting");
        if (++calls == 2)
            loop().quit();
        else
            loop().schedule(0, false, [&] { seen.push_back("timer"); });
    });
    loop().run();
    // The zero-delay timer scheduled by the first observer call runs before the loop waits. Then
    // the loop is idle again and calls the observer a second time, which quits.
    EXPECT_EQ(seen, (std::vector<std::string>{"task", "before waiting", "timer", "before waiting"}));
}

TEST_F(MainLoopTest, APinnedWallClockMovesWithTheVirtualClock) {
    loop().setWallTime(1'700'000'000);
    loop().advance(30);
    // The wall clock pinned at 1'700'000'000 moves with the 30 virtual seconds to 1'700'000'030.
    EXPECT_DOUBLE_EQ(loop().wallTime(), 1'700'000'030);
}

} // namespace
