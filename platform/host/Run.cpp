/*
 * Picks a window or a headless host, either for a screen a factory makes or for an application
 * launched through its delegate, and drives it to the end. Each run resets the main loop to its
 * host's clock first, makes the root controller or launches the delegate next, and only then
 * reports the application active. Headless runs play a script and log how many screenshots they
 * wrote. Launched runs also wait up to the launch time-out for a window or an alert, and end with
 * the code LaunchedApplication records. An exception thrown by any run is logged with a "host: "
 * prefix and becomes exit code 1.
 */
#include "platform/host/Run.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"
#include "platform/ui/AlertView.h"

#include <exception>
#include <optional>
#include <sstream>

namespace host {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

// Without a script option the run is the one step "screenshot screen.png", parsed like any script
// text.
Script scriptOf(const RunOptions& options) {
    if (options.script)
        return Script::load(*options.script);
    return Script::parse("screenshot screen.png");
}

void logScreenshots(const std::vector<std::filesystem::path>& written, const std::filesystem::path& folder) {
    // lexically_normal drops "." parts, so a folder given as "./screenshots" is logged as an
    // absolute path ending in "/screenshots".
    auto absolute = std::filesystem::absolute(folder).lexically_normal();
    core::Log::line("host: " + std::to_string(written.size()) + " screenshot(s) written to " +
                    absolute.string());
}

int runHeadless(const RunOptions& options, const RootControllerFactory& makeRootController) {
    // The reset comes before the host and the factory's controller are made, so both start on the
    // virtual clock.
    loop().reset(core::MainLoop::ClockMode::Virtual);
    auto script = scriptOf(options);
    HeadlessHost host(options.smallScreen);
    host.setRootViewController(makeRootController());
    core::Application::becomeActive();
    auto written = host.run(script, options.screenshotFolder);
    // Closing after the script is what tells the application it terminates; Host::close does this
    // only once.
    host.close();
    logScreenshots(written, options.screenshotFolder);
    return 0;
}

int runWindow(const RunOptions& options, const RootControllerFactory& makeRootController) {
    loop().reset(core::MainLoop::ClockMode::Real);
    WindowHost host(options.smallScreen, options.title, options.snapshotFolder);
    host.setLayerCacheBytes(options.layerCacheBytes);
    host.setRootViewController(makeRootController());
    core::Application::becomeActive();
    host.run();
    return 0;
}

// Launches the application; false, after logging why, when there is no delegate to launch.
using Launch = std::function<bool()>;

// While a launched application runs: its exit ends the host's run with the application's code, and the
// delegate is dropped when the run ends.
class LaunchedApplication {
public:
    // The hook captures this and the host by reference, so both must outlive any exit call. It
    // stores the code and closes through applicationExited, which does not tell the application it
    // terminates a second time.
    explicit LaunchedApplication(Host& host) {
        core::Application::setExitHook([this, &host](int code) {
            m_exitCode = code;
            host.applicationExited();
        });
    }
    ~LaunchedApplication() { core::Application::reset(); }
    LaunchedApplication(const LaunchedApplication&) = delete;
    LaunchedApplication& operator=(const LaunchedApplication&) = delete;

    // An application that never called exit ends the run with 0.
    int exitCode() const { return m_exitCode.value_or(0); }

private:
    std::optional<int> m_exitCode;
};

// Whether the application shows something: a key window of its own (which the host then shows) or an alert.
bool showsScreen(Host& host) {
    // followKeyWindow also adopts a new key window, so polling this inside a wait is what brings
    // the application's window on screen; the alert is checked only when there is no key window.
    return host.followKeyWindow() || ui::AlertView::topAlert();
}

int launchFailed(const RunOptions& options, Host& host) {
    std::ostringstream message;
    message << "host: the application showed no window within " << options.launchTimeout
            << " s of its launch";
    core::Log::line(message.str());
    // The host is closed even though nothing showed, so the application still hears that it
    // terminates.
    host.close();
    return 1;
}

// The run's end: the process's own end when the options ask for it, else the code.
int ended(const RunOptions& options, int code) {
    // This runs inside the caller's return expression, so endProcess sees the code while the
    // caller's host and LaunchedApplication still exist.
    if (options.endProcess)
        options.endProcess(code);
    return code;
}

int runApplicationHeadless(const RunOptions& options, const Launch& launch) {
    loop().reset(core::MainLoop::ClockMode::Virtual);
    auto script = scriptOf(options);
    HeadlessHost host(options.smallScreen);
    host.setRealTimeWaits(true);
    // Before the launch: the faces need threads of pango's, which cannot start while the launch's opening
    // video loads its libraries, and the first screenshot would wait for them.
    host.drawScreenshotAhead();
    LaunchedApplication application(host);
    // On a failed launch the LaunchedApplication destructor still resets the application.
    if (!launch())
        return 1;
    // The application may have ended itself during the launch, closing the host through the exit
    // hook; it is then not reported active.
    if (!host.isClosed())
        core::Application::becomeActive();
    // The wait stops as soon as the host closes or something shows; only a time-out counts as a
    // failed launch.
    if (!host.waitUntil([&] { return host.isClosed() || showsScreen(host); }, options.launchTimeout))
        return launchFailed(options, host);
    auto written = host.run(script, options.screenshotFolder);
    host.close();
    logScreenshots(written, options.screenshotFolder);
    return ended(options, application.exitCode());
}

// The script starts once a window or an alert shows, as headless; the window closes at its end.
int runScriptInWindow(const RunOptions& options, WindowHost& host, const LaunchedApplication& application) {
    auto script = Script::load(*options.script);
    // Unlike the headless run, the window waits on the main loop's real clock.
    if (!loop().runUntil([&] { return host.isClosed() || showsScreen(host); }, options.launchTimeout))
        return launchFailed(options, host);
    auto written = host.run(script, options.screenshotFolder);
    host.close();
    logScreenshots(written, options.screenshotFolder);
    return ended(options, application.exitCode());
}

int runApplicationWindow(const RunOptions& options, const Launch& launch) {
    loop().reset(core::MainLoop::ClockMode::Real);
    WindowHost host(options.smallScreen, options.title, options.snapshotFolder);
    host.setLayerCacheBytes(options.layerCacheBytes);
    LaunchedApplication application(host);
    if (!launch())
        return 1;
    if (!host.isClosed())
        core::Application::becomeActive();
    if (options.script)
        return runScriptInWindow(options, host, application);
    std::optional<int> failure;
    // After launchTimeout seconds this checks once whether anything shows; if nothing does,
    // launchFailed closes the host, which ends host.run, and its 1 replaces the application's
    // code.
    auto deadline = loop().schedule(options.launchTimeout, false, [&] {
        if (!host.isClosed() && !showsScreen(host))
            failure = launchFailed(options, host);
    });
    host.run();
    // The callback captures locals by reference, so it must not fire once this function has
    // returned.
    deadline->invalidate();
    return ended(options, failure.value_or(application.exitCode()));
}

int runApplication(const RunOptions& options, const Launch& launch) {
    try {
        // The same choice as run(): a window only when one is not refused and a display exists.
        if (!options.headless && WindowHost::isDisplayAvailable())
            return runApplicationWindow(options, launch);
        return runApplicationHeadless(options, launch);
    } catch (const std::exception& error) {
        core::Log::line(std::string("host: ") + error.what());
        return 1;
    }
}

} // namespace

RunOptions RunOptions::fromSettings() {
    RunOptions options;
    // Each setting falls back to the default already in options, so an absent setting changes
    // nothing.
    options.smallScreen = core::Settings::boolean("smallScreen", options.smallScreen);
    options.headless = core::Settings::boolean("headless", options.headless);
    if (auto script = core::Settings::text("script"); !script.empty())
        options.script = script;
    if (auto folder = core::Settings::text("screenshotFolder"); !folder.empty())
        options.screenshotFolder = folder;
    // Zero or a negative count keeps the default of 30 seconds.
    if (auto seconds = core::Settings::integer("launchTimeout"); seconds > 0)
        options.launchTimeout = static_cast<double>(seconds);
    options.snapshotFolder = core::Settings::text("snapshotFolder");
    // The default of -1 tells an absent setting from 0, which is allowed; the shift turns
    // megabytes into bytes, e.g. 64 becomes 67108864.
    if (auto megabytes = core::Settings::integer("layerCacheMB", -1); megabytes >= 0)
        options.layerCacheBytes = static_cast<size_t>(megabytes) << 20;
    return options;
}

int run(const RunOptions& options, const RootControllerFactory& makeRootController) {
    try {
        if (!options.headless && WindowHost::isDisplayAvailable())
            return runWindow(options, makeRootController);
        return runHeadless(options, makeRootController);
    } catch (const std::exception& error) {
        core::Log::line(std::string("host: ") + error.what());
        return 1;
    }
}

int runApplication(const RunOptions& options, const DelegateFactory& makeDelegate) {
    // An empty factory and a null delegate are both logged and reported as a failed launch, which
    // gives exit code 1.
    return runApplication(options, [&] {
        auto delegate = makeDelegate ? makeDelegate() : nullptr;
        if (!delegate) {
            core::Log::line("host: no application delegate to launch");
            return false;
        }
        core::Application::launch(std::move(delegate));
        return true;
    });
}

int runApplication(const RunOptions& options, std::string_view delegateClassName) {
    return runApplication(options, [delegateClassName] {
        core::Application::launch(delegateClassName);
        // Success is judged only by whether a delegate exists after the launch, so an unknown
        // class name yields exit code 1 without a log from here.
        return core::Application::delegate() != nullptr;
    });
}

} // namespace host
