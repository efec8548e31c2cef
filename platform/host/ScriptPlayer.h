#pragma once

#include "platform/host/Host.h"
#include "platform/host/Script.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace host {

// Plays a script's steps on a host as a person would: taps and drags are touches through the window, as the
// pointer's are, typing and keys go to the first responder, and waits pass through the host's own waiting
// (the virtual clock headless, real time in the window).
class ScriptPlayer {
public:
    // A drag moves the finger in this many steps, then holds it still for a moment before lifting it.
    static constexpr int dragSteps = 10;
    static constexpr double dragHoldSeconds = 0.1;

    using Wait = std::function<void(double seconds)>;

    ScriptPlayer(Host& host, Wait wait) : m_host(host), m_wait(std::move(wait)) {}

    // Runs the steps, writing screenshots into the folder, which is made when missing. The host follows the
    // key window after each step and the run stops early once it is closed. Returns the screenshots
    // written, in order. Throws ScriptError for a step that cannot be done (nothing shows the text, no such
    // outlet, the view is covered by an alert) and std::runtime_error when a screenshot cannot be written.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

private:
    void runStep(const ScriptStep& step);
    void tapText(const ScriptStep& step);
    void scan(const ScriptStep& step);
    void tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    void pressKeyStep(const ScriptStep& step);
    void tap(ui::Point point);
    void drag(ui::Point from, ui::Point to, double seconds);

    Host& m_host;
    Wait m_wait;
};

} // namespace host
