#include "platform/core/FrameTurn.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sched.h>

namespace core {

namespace {

// Frames are numbered from 1 as they begin: the number of the one being drawn (0 while none is), of the
// last one ended, and the processor that draws them.
std::atomic<std::uint64_t> framesBegun{0};
std::atomic<std::uint64_t> frameDrawn{0};
std::atomic<std::uint64_t> framesEnded{0};
std::atomic<int> drawingProcessor{-1};
// When the next frame is due, in the clock's ticks (0 for not known), and when the last one began: a frame
// that began from the lead time before the due time on is the one that was due.
std::atomic<FrameTurn::Clock::rep> nextFrameDue{0};
std::atomic<FrameTurn::Clock::rep> lastFrameBegan{0};
std::mutex mutex;
std::condition_variable frameEnded;

// Scopes open on this thread: a frame's step inside the host's frame is the same frame.
thread_local int scopesHere = 0;
// Patient scopes open on this thread.
thread_local int patienceHere = 0;
// The last frame this thread waited for.
thread_local std::uint64_t waitedFor = 0;

// The frame a patient thread on the drawing processor is to wait for now (being drawn, or due soon); 0 for
// none.
std::uint64_t frameToWaitFor() {
    if (auto drawn = frameDrawn.load(std::memory_order_acquire))
        return drawn;
    auto lead = std::chrono::duration_cast<FrameTurn::Clock::duration>(FrameTurn::leadTime).count();
    auto waitFrom = nextFrameDue.load(std::memory_order_relaxed) - lead;
    if (waitFrom <= 0 || lastFrameBegan.load(std::memory_order_relaxed) >= waitFrom ||
        FrameTurn::Clock::now().time_since_epoch().count() < waitFrom)
        return 0;
    return framesBegun.load(std::memory_order_acquire) + 1;
}

} // namespace

FrameTurn::Scope::Scope() {
    if (scopesHere++ > 0)
        return;
    drawingProcessor.store(sched_getcpu(), std::memory_order_relaxed);
    lastFrameBegan.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    frameDrawn.store(framesBegun.fetch_add(1) + 1, std::memory_order_release);
}

FrameTurn::Scope::~Scope() {
    if (--scopesHere > 0)
        return;
    {
        std::lock_guard lock(mutex);
        framesEnded.store(frameDrawn.load(std::memory_order_relaxed), std::memory_order_release);
        frameDrawn.store(0, std::memory_order_release);
    }
    frameEnded.notify_all();
}

FrameTurn::Patient::Patient() {
    ++patienceHere;
}

FrameTurn::Patient::~Patient() {
    --patienceHere;
}

void FrameTurn::expectFrameAt(Clock::time_point due) {
    drawingProcessor.store(sched_getcpu(), std::memory_order_relaxed);
    nextFrameDue.store(due.time_since_epoch().count(), std::memory_order_relaxed);
}

void FrameTurn::giveWay(std::chrono::milliseconds longest) {
    if (patienceHere == 0 || scopesHere > 0)
        return;
    auto frame = frameToWaitFor();
    if (frame == 0 || frame == waitedFor ||
        sched_getcpu() != drawingProcessor.load(std::memory_order_relaxed))
        return;
    waitedFor = frame;
    std::unique_lock lock(mutex);
    frameEnded.wait_for(lock, longest,
                        [frame] { return framesEnded.load(std::memory_order_acquire) >= frame; });
}

} // namespace core
