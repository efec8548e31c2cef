#include "platform/core/FrameTurn.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using core::FrameTurn;

constexpr std::chrono::milliseconds longEnough{60'000};

// The calling thread, and the threads it starts, on one processor.
class OneProcessor {
public:
    OneProcessor() {
        sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }

private:
    cpu_set_t m_allowed{};
};

// Patient work on the drawing processor waits, while a frame is drawn or from just before one is due,
// until that frame has been drawn.
TEST(FrameTurnTest, PatientWorkOnTheDrawingProcessorWaitsForTheFrame) {
    OneProcessor pinned;
    for (bool due : {false, true}) {
        SCOPED_TRACE(due ? "a frame due" : "a frame drawn");
        std::optional<FrameTurn::Scope> frame;
        if (due)
            FrameTurn::expectFrameAt(FrameTurn::Clock::now());
        else
            frame.emplace();
        std::atomic<bool> frameOver{false};
        std::atomic<bool> wentOnBefore{false};
        std::promise<void> waiting;
        std::thread worker([&] {
            FrameTurn::Patient patient;
            waiting.set_value();
            FrameTurn::giveWay(longEnough);
            wentOnBefore = !frameOver;
        });
        waiting.get_future().wait();
        std::this_thread::sleep_for(20ms);
        if (due)
            frame.emplace();
        frameOver = true;
        frame.reset();
        worker.join();
        EXPECT_FALSE(wentOnBefore);
    }
}

// The drawing thread and work that is not patient never wait; patient work waits at most as long as it is
// told, and once a frame.
TEST(FrameTurnTest, OnlyPatientWorkWaitsAndOnceAFrameAtMostItsLimit) {
    OneProcessor pinned;
    FrameTurn::Scope frame;
    {
        FrameTurn::Patient patient;
        FrameTurn::giveWay(longEnough);
    }
    auto waited = std::async(std::launch::async, [] {
        FrameTurn::giveWay(longEnough);
        FrameTurn::Patient patient;
        auto start = FrameTurn::Clock::now();
        FrameTurn::giveWay(5ms);
        // The frame lasts past this test's end: a second wait would outlast it.
        FrameTurn::giveWay(longEnough);
        return FrameTurn::Clock::now() - start;
    });
    auto took = waited.get();
    EXPECT_GE(took, 5ms);
    EXPECT_LT(took, longEnough);
}

} // namespace
