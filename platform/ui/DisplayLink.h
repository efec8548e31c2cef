#pragma once

#include "platform/core/MainLoop.h"

#include <functional>

namespace ui {

// Calls back once a frame (sixty times a second) on the main loop's clock while running, with the time
// elapsed since the previous frame. Scrolling views step their motion with it.
class DisplayLink {
public:
    static constexpr double frameInterval = 1.0 / 60;

    explicit DisplayLink(std::function<void(double elapsed)> callback) : m_callback(std::move(callback)) {}
    ~DisplayLink() { stop(); }
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void start();
    void stop();
    bool isRunning() const { return m_timer && m_timer->isValid(); }
    // Whether any display link runs: something on screen is moving.
    static bool isAnyRunning() { return runningCount() > 0; }

private:
    static int& runningCount();

    std::function<void(double)> m_callback;
    core::TimerPtr m_timer;
    double m_lastFrame{0};
};

} // namespace ui
