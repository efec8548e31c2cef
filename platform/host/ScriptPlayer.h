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
// (the virtual clock headless, real time in the window). A wait for the page waits as a person does, until
// the web page on screen has loaded and drawn, and then for a moment in which it changes no more.
class ScriptPlayer {
public:
    // A drag moves the finger in this many steps, then holds it still for a moment before lifting it.
    static constexpr int dragSteps = 10;
    static constexpr double dragHoldSeconds = 0.1;
    // The page is taken as drawn once it has drawn nothing, and taken nothing, for this long.
    static constexpr double pageQuietSeconds = 1;

    using Wait = std::function<void(double seconds)>;
    // Lets time pass until done() holds or the seconds have passed; whether done() holds.
    using WaitUntil = std::function<bool(const std::function<bool()>& done, double seconds)>;

    ScriptPlayer(Host& host, Wait wait, WaitUntil waitUntil)
        : m_host(host), m_wait(std::move(wait)), m_waitUntil(std::move(waitUntil)) {}

    // Runs the steps, writing screenshots into the folder, which is made when missing. The host follows the
    // key window after each step and the run stops early once it is closed. Returns the screenshots
    // written, in order. Throws ScriptError for a step that cannot be done (nothing shows the text, no such
    // outlet, the view is covered by an alert, the page did not come in time) and std::runtime_error when a
    // screenshot cannot be written.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

private:
    void runStep(const ScriptStep& step);
    void tapText(const ScriptStep& step);
    void scan(const ScriptStep& step);
    void tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    std::shared_ptr<ui::View> outletView(const ScriptStep& step);
    void dragAcross(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    // Throws when the view is not on screen, hidden, or covered where a finger would touch it.
    void expectReachable(const std::shared_ptr<ui::View>& view, const ScriptStep& step);
    void pressKeyStep(const ScriptStep& step);
    void waitForPage(const ScriptStep& step);
    void tap(ui::Point point);
    void drag(ui::Point from, ui::Point to, double seconds);

    Host& m_host;
    Wait m_wait;
    WaitUntil m_waitUntil;
};

} // namespace host
