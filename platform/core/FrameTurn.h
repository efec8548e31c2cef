#pragma once

#include <chrono>

namespace core {

// The main thread's turns of drawing a frame (its input, its timers and the painting), which work on other
// threads that can wait gives way to: where a worker shares the drawing thread's processor, a picture's
// decoding holds off from just before a frame is due until it is drawn, so that the frame finds the
// processor free and has it to itself. A host marks each frame with a Scope and says when the next is due;
// a worker's patient work calls giveWay() between small steps.
class FrameTurn {
public:
    using Clock = std::chrono::steady_clock;

    // A worker waits this long at most, and once a frame, however long the frame takes.
    static constexpr std::chrono::milliseconds longestWait{8};
    // A worker stops this long before a frame is due.
    static constexpr std::chrono::microseconds leadTime{1000};

    // While it lives, the calling thread draws a frame; scopes opened inside it belong to the same frame.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // While it lives, the calling thread's work can wait for frames: work that the drawing thread never
    // waits on (a downloaded picture's decoding, say).
    class Patient {
    public:
        Patient();
        ~Patient();
        Patient(const Patient&) = delete;
        Patient& operator=(const Patient&) = delete;
    };

    // On the drawing thread: the next frame is due then (the display's next slot while something moves), or
    // not known (a zero time point). A frame that begins from the lead time before then is that frame.
    static void expectFrameAt(Clock::time_point due);

    // On a patient thread on the drawing thread's processor, from the lead time before a frame is due until
    // it is drawn: waits until then, at most `longest`, and only once for that frame. Returns at once
    // otherwise (a few loads of atomics while no frame is near).
    static void giveWay(std::chrono::milliseconds longest = longestWait);
};

} // namespace core
