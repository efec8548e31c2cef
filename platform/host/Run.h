#pragma once

#include "platform/ui/ViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host {

struct RunOptions {
    // 320 x 480 points in place of 320 x 568.
    bool smallScreen{false};
    // Headless even when a display is there.
    bool headless{false};
    // The steps of a headless run; without one it takes a single screenshot, "screen.png".
    std::optional<std::filesystem::path> script;
    std::filesystem::path screenshotFolder{"screenshots"};
    std::string title{"Phone"};

    // The settings "smallScreen", "headless", "script" and "screenshotFolder" over the defaults.
    static RunOptions fromSettings();
};

using RootControllerFactory = std::function<std::shared_ptr<ui::ViewController>()>;

// Shows the screen the factory makes: in an SDL window until it is closed when a display is there and no
// headless run is asked for, else headless through the script. Resets the main loop to the clock of the
// host (real for the window, virtual headless) before calling the factory, reports the app active once the
// screen shows and terminating at the end. Headless runs log where the screenshots were written. Returns
// the process's exit code: 0, or 1 after logging why the run failed.
int run(const RunOptions& options, const RootControllerFactory& makeRootController);

} // namespace host
