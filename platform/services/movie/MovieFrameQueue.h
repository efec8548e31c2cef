#pragma once

#include "platform/services/movie/MovieDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace services {

// The frames a decoding thread has made ahead of the main loop, at most `capacity` of them: the thread waits
// for room, the main loop takes each frame once its time has come.
class MovieFrameQueue {
public:
    explicit MovieFrameQueue(size_t capacity) : m_capacity(capacity) {}

    // Waits for room and keeps the frame; false, without keeping it, once the queue is closed.
    bool push(MovieDecoder::Frame frame);
    // The time of the first frame waiting; nothing when none waits.
    std::optional<double> firstTime() const;
    // The latest frame whose time is at most `position` seconds; the earlier ones are dropped.
    std::optional<MovieDecoder::Frame> takeDue(double position);
    // Drops the frames and wakes the waiting thread; later pushes are refused.
    void close();
    bool isClosed() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<MovieDecoder::Frame> m_frames;
    size_t m_capacity;
    bool m_closed{false};
};

} // namespace services
