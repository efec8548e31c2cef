#pragma once

#include "platform/host/Host.h"
#include "platform/host/Script.h"

#include <filesystem>
#include <vector>

namespace host {

// A host with no window on a display: tests and runs without a display drive it, mostly through scripts.
class HeadlessHost : public Host {
public:
    // A drag moves the finger in this many steps, then holds it still for a moment before lifting it.
    static constexpr int dragSteps = 10;
    static constexpr double dragHoldSeconds = 0.1;

    using Host::Host;

    // Runs the steps on the main loop's virtual clock (waits advance it), writing screenshots into the
    // folder, which is made when missing. Returns the screenshots written, in order. Throws ScriptError for
    // a step that cannot be done (nothing shows the text, no such outlet), std::logic_error when the main
    // loop is not on the virtual clock, and std::runtime_error when a screenshot cannot be written.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

private:
    void runStep(const ScriptStep& step);
    void tapText(const ScriptStep& step);
    void tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    void tap(ui::Point point);
    void drag(ui::Point from, ui::Point to, double seconds);
    void advance(double seconds);
};

} // namespace host
