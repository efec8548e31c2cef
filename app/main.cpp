#include "app/AppSetup.h"
#include "platform/core/CommandLine.h"
#include "platform/core/LargeBlocks.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/host/Run.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "Usage: brivane [--FLAG=VALUE | --FLAG VALUE]...\n"
    "Every setting of resources/settings.json has a flag (and a BRV_ environment variable), among them:\n"
    "  --web-host=HOST:PORT        the web service to talk to\n"
    "  --data-dir=DIR              the app's data folder (--cache-dir=DIR for its caches)\n"
    "  --headless                  no window even when a display is there\n"
    "  --script=FILE               the steps of a headless run (platform/host/README.md)\n"
    "  --screenshot-folder=DIR     where a headless run writes its screenshots\n"
    "  --small-screen              a screen of 320 x 480 points\n"
    "  --launch-timeout=SECONDS    how long the launch may take to show its first window\n"
    "  --snapshot-folder=DIR       where the window writes its screen and views on SIGUSR1\n"
    "  --settings=FILE             another settings file\n";

// The process ends as soon as the app has. Its data is written as it changes, each file whole or not at all
// (the defaults, the stores, the secure store), so nothing waits for the workers: the process's end stops
// them where they are, and a cache file one was writing stays a temporary that the cache removes when it
// opens. Freeing what the run holds, or waking each worker to end on its own, would only take time.
[[maybe_unused]] [[noreturn]] void endProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int main(int argc, char** argv) {
    auto [commandLine, status] =
        core::CommandLine::open("brivane", usage, argc, argv, core::Settings::flags(argc, argv));
    if (!commandLine)
        return status;
    core::giveLargeBlocksBackWhenFreed();
    core::keepOneHeapForAllThreads();
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    app::prepareApp(*commandLine);
    auto options = host::RunOptions::fromSettings();
#ifndef BRV_LEAK_CHECK
    // Sanitizer builds tear everything down, for the leak check.
    options.endProcess = endProcess;
#endif
    int code = host::runApplication(options, "BRVAppDelegate");
    app::endAppWork();
    return code;
}
