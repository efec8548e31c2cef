#pragma once

// The app in the bench's own process: headless on the virtual clock (keeping pace with real time in waits,
// so that the stand-in's replies come in), against the stand-in on the port, with its data and caches in the
// folder (and the arguments given), from its launch to the home screen past the opening video and without the
// introduction pages.
#include "app/AppSetup.h"
#include "bench/BenchSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/host/HeadlessHost.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

class BenchApp {
public:
    BenchApp(int port, const std::filesystem::path& folder, const std::vector<std::string>& arguments = {})
        : m_folder(folder) {
        core::Log::setSink([](std::string_view) {});
        core::MainLoop::main().reset(core::MainLoop::ClockMode::Virtual);
        app::prepareApp(appCommandLine(port, folder, arguments));
        // The introduction pages are a screen of their own.
        core::UserDefaults::standard().set("firstLaunch", true);
        m_host.emplace();
        m_host->setRealTimeWaits(true);
        core::Application::setExitHook([this](int code) {
            m_failure = code;
            m_host->applicationExited();
        });
        core::Application::launch("BRVAppDelegate");
        core::Application::becomeActive();
        if (!m_host->waitUntil([this] { return m_host->followKeyWindow(); }, 10))
            m_failure = 1;
        run("wait 4\n");
    }
    ~BenchApp() {
        m_host->close();
        m_host.reset();
        core::Application::reset();
        app::endAppWork();
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    host::HeadlessHost& host() { return *m_host; }
    // The exit status the app ended with, or 1 when a step could not be done; 0 while all goes well.
    int failure() const { return m_failure; }
    bool runs() const { return m_failure == 0 && !m_host->isClosed(); }

    // Runs the script's steps while the app runs; a step that cannot be done is a failure.
    void run(const std::string& steps) {
        if (!runs())
            return;
        try {
            m_host->run(host::Script::parse(steps), m_folder / "shots");
        } catch (const host::ScriptError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            m_failure = 1;
        }
    }

private:
    std::filesystem::path m_folder;
    std::optional<host::HeadlessHost> m_host;
    int m_failure{0};
};

} // namespace bench
