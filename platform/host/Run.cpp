#include "platform/host/Run.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/WindowHost.h"

#include <exception>

namespace host {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

Script scriptOf(const RunOptions& options) {
    if (options.script)
        return Script::load(*options.script);
    return Script::parse("screenshot screen.png");
}

int runHeadless(const RunOptions& options, const RootControllerFactory& makeRootController) {
    loop().reset(core::MainLoop::ClockMode::Virtual);
    auto script = scriptOf(options);
    HeadlessHost host(options.smallScreen);
    host.setRootViewController(makeRootController());
    core::Application::becomeActive();
    auto written = host.run(script, options.screenshotFolder);
    host.close();
    auto folder = std::filesystem::absolute(options.screenshotFolder).lexically_normal();
    core::Log::line("host: " + std::to_string(written.size()) + " screenshot(s) written to " +
                    folder.string());
    return 0;
}

int runWindow(const RunOptions& options, const RootControllerFactory& makeRootController) {
    loop().reset(core::MainLoop::ClockMode::Real);
    WindowHost host(options.smallScreen, options.title);
    host.setRootViewController(makeRootController());
    core::Application::becomeActive();
    host.run();
    return 0;
}

} // namespace

RunOptions RunOptions::fromSettings() {
    RunOptions options;
    options.smallScreen = core::Settings::boolean("smallScreen", options.smallScreen);
    options.headless = core::Settings::boolean("headless", options.headless);
    if (auto script = core::Settings::text("script"); !script.empty())
        options.script = script;
    if (auto folder = core::Settings::text("screenshotFolder"); !folder.empty())
        options.screenshotFolder = folder;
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

} // namespace host
