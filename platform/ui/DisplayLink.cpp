/*
 * Drives per-frame callbacks from a repeating main-loop timer and keeps a count of running links
 * shared by all of them, which isAnyRunning reads. start and stop change that count only when the
 * running state actually changes.
 */
#include "platform/ui/DisplayLink.h"

#include "platform/core/FrameTurn.h"

namespace ui {

int& DisplayLink::runningCount() {
    static int count = 0;
    return count;
}

void DisplayLink::start() {
    if (isRunning())
        return;
    ++runningCount();
    auto& loop = core::MainLoop::main();
    m_lastFrame = loop.uptime();
    m_timer = loop.schedule(frameInterval, true, [this] {
        double now = core::MainLoop::main().uptime();
        double elapsed = now - m_lastFrame;
        m_lastFrame = now;
        // What moves on its own steps as part of the frame.
        core::FrameTurn::Scope frame;
        m_callback(elapsed);
    });
}

void DisplayLink::stop() {
    if (isRunning())
        --runningCount();
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

} // namespace ui
