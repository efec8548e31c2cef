#pragma once

#include "platform/core/Application.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    // How long a launched application may take to show its first window (or an alert).
    double launchTimeout{30};
    // Where the window writes its screen and views when sent SIGUSR1 (see WindowHost);
    // none by default.
    std::filesystem::path snapshotFolder;
    // When set, runApplication calls it with the exit code as soon as the run has ended (the application
    // told that it terminates), before the window, the application or anything else is torn down: the
    // program's own way to end the process at once. Left empty where the process goes on (tests).
    std::function<void(int code)> endProcess;

    // The settings "smallScreen", "headless", "script", "screenshotFolder", "launchTimeout" and
    // "snapshotFolder" over the defaults.
    static RunOptions fromSettings();
};

using RootControllerFactory = std::function<std::shared_ptr<ui::ViewController>()>;

// Shows the screen the factory makes: in an SDL window until it is closed when a display is there and no
// headless run is asked for, else headless through the script. Resets the main loop to the clock of the
// host (real for the window, virtual headless) before calling the factory, reports the app active once the
// screen shows and terminating at the end. Headless runs log where the screenshots were written. Returns
// the process's exit code: 0, or 1 after logging why the run failed.
int run(const RunOptions& options, const RootControllerFactory& makeRootController);

using DelegateFactory = std::function<std::shared_ptr<core::ApplicationDelegate>()>;

// Runs the application: launches it with the delegate the factory makes, reports it active, and shows the
// window it makes key whenever it does (the delegate makes its own window, possibly after asynchronous work).
// In the SDL window until it is closed, or headless, where the script runs once a window or an alert shows
// and real time passes while the run waits, so that network replies come in. The application may end
// itself through core::Application::exit; the run then ends with that code. Resets the main loop as run()
// does, and drops the delegate at the end. Returns the process's exit code: 0, the application's own, or 1
// after logging why the run failed (no window within the launch time-out, a bad script, ...).
int runApplication(const RunOptions& options, const DelegateFactory& makeDelegate);
// The same with the delegate made by class name through core::Application::launch.
int runApplication(const RunOptions& options, std::string_view delegateClassName);

} // namespace host
