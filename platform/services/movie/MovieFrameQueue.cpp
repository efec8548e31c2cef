/*
 * Hands frames from the decoding thread to the main loop under one mutex. push blocks on m_room
 * until a slot frees or the queue closes, takeDue frees slots and wakes it, and close empties the
 * queue and wakes every waiter.
 */
#include "platform/services/movie/MovieFrameQueue.h"

namespace services {

bool MovieFrameQueue::push(MovieDecoder::Frame frame) {
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_closed || m_frames.size() < m_capacity; });
    if (m_closed)
        return false;
    m_frames.push_back(std::move(frame));
    return true;
}

std::optional<double> MovieFrameQueue::firstTime() const {
    std::lock_guard lock(m_mutex);
    if (m_frames.empty())
        return std::nullopt;
    return m_frames.front().time;
}

std::optional<MovieDecoder::Frame> MovieFrameQueue::takeDue(double position) {
    std::optional<MovieDecoder::Frame> due;
    {
        std::lock_guard lock(m_mutex);
        // With position 2.0 and frames at 1.9, 1.95 and 2.1, this returns 1.95, drops 1.9 and
        // keeps 2.1.
        while (!m_frames.empty() && m_frames.front().time <= position) {
            due = std::move(m_frames.front());
            m_frames.pop_front();
        }
    }
    if (due)
        m_room.notify_one();
    return due;
}

void MovieFrameQueue::close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_frames.clear();
    }
    m_room.notify_all();
}

bool MovieFrameQueue::isClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

} // namespace services
