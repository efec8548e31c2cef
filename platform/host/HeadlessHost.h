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
    // The virtual clock moves in slices of this many seconds while it keeps pace with real time.
    static constexpr double realTimeSlice = 0.01;

    using Host::Host;

    // Runs the steps (ScriptPlayer) on the main loop's virtual clock: waits advance it. Throws as the player
    // does, and std::logic_error when the main loop is not on the virtual clock.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

    // With real-time waits the clock moves no faster than real time, so that work finished on other
    // threads (network replies) comes in while it moves, as it would on a phone. Off by default.
    void setRealTimeWaits(bool realTime) { m_realTimeWaits = realTime; }
    // Moves the virtual clock in step with real time until done() holds or the seconds have passed;
    // returns whether done() holds.
    bool waitUntil(const std::function<bool()>& done, double seconds);

private:
    void advance(double seconds);

    bool m_realTimeWaits{false};
};

} // namespace host
