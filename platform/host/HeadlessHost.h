#pragma once

#include "platform/host/Host.h"
#include "platform/host/Script.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace host {

// A host with no window on a display: tests and runs without a display drive it, mostly through scripts.
class HeadlessHost : public Host {
public:
    // A drag moves the finger in this many steps, then holds it still for a moment before lifting it.
    static constexpr int dragSteps = 10;
    static constexpr double dragHoldSeconds = 0.1;

    // The virtual clock moves in slices of this many seconds while it keeps pace with real time.
    static constexpr double realTimeSlice = 0.01;

    using Host::Host;

    // Runs the steps on the main loop's virtual clock (waits advance it), writing screenshots into the
    // folder, which is made when missing. Taps are touches through the window, as the pointer's are. The
    // host follows the key window after each step and stops early once it is closed. Returns the
    // screenshots written, in order. Throws ScriptError for a step that cannot be done (nothing shows the
    // text, no such outlet, the view is covered by an alert), std::logic_error when the main loop is not
    // on the virtual clock, and std::runtime_error when a screenshot cannot be written.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

    // With real-time waits the clock moves no faster than real time, so that work finished on other
    // threads (network replies) comes in while it moves, as it would on a phone. Off by default.
    void setRealTimeWaits(bool realTime) { m_realTimeWaits = realTime; }
    // Moves the virtual clock in step with real time until done() holds or the seconds have passed;
    // returns whether done() holds.
    bool waitUntil(const std::function<bool()>& done, double seconds);

private:
    void runStep(const ScriptStep& step);
    void tapText(const ScriptStep& step);
    void scan(const ScriptStep& step);
    void tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    void pressKeyStep(const ScriptStep& step);
    void tap(ui::Point point);
    void drag(ui::Point from, ui::Point to, double seconds);
    void advance(double seconds);

    bool m_realTimeWaits{false};
};

} // namespace host
