#include "platform/host/HeadlessHost.h"

#include "platform/core/LargeBlocks.h"
#include "platform/core/MainLoop.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/ui/NextFrame.h"

#include <algorithm>
#include <stdexcept>

namespace host {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

} // namespace

std::vector<std::filesystem::path> HeadlessHost::run(const Script& script,
                                                     const std::filesystem::path& folder) {
    if (loop().clockMode() != core::MainLoop::ClockMode::Virtual)
        throw std::logic_error("a scripted run needs the main loop on the virtual clock");
    auto waitUntil = [this](const std::function<bool()>& done, double seconds) {
        ui::NextFrame::shown();
        return this->waitUntil(done, seconds);
    };
    return ScriptPlayer(
               *this, [this](double seconds) { advance(seconds); }, waitUntil)
        .run(script, folder);
}

bool HeadlessHost::waitUntil(const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += realTimeSlice) {
        double slice = std::min(realTimeSlice, seconds - waited);
        if (loop().runUntil(done, slice))
            return true;
        loop().advance(slice);
    }
    loop().runUntilIdle();
    return done();
}

void HeadlessHost::advance(double seconds) {
    // The screen as it stands is what the time passes on: a moment of rest, where what the steps before freed
    // goes back to the system as the window's rest gives it back.
    ui::NextFrame::shown();
    core::giveFreedPagesBack();
    if (m_realTimeWaits) {
        waitUntil([this] { return isClosed(); }, seconds);
        return;
    }
    loop().advance(seconds);
    loop().runUntilIdle();
}

} // namespace host
