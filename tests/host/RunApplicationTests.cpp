/*
 * Runs whole applications through host::runApplication with a delegate that shows its window late,
 * via another thread and then a timer. It checks the exit code, the script's taps and screenshots,
 * the delegate's life-cycle calls and the log. Flags on the delegate make it never show a window,
 * quit during launch, quit from an alert or quit soon after showing. The fixture captures log
 * lines and resets the application between tests.
 */
#include "platform/core/Application.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "platform/host/Run.h"
#include "platform/host/WindowHost.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "tests/host/HostSample.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The main loop, which the worker thread posts to and which runs the timers.
core::MainLoop& loop() {
    return core::MainLoop::main();
}

// Makes its window the way the app does: a reply from another thread first, then a short timer.
class DelayedWindowDelegate : public core::Object,
                              public core::ApplicationDelegate,
                              public ui::AlertViewDelegate {
public:
    // Never makes a window.
    bool silent{false};
    // Ends the process with this code while launching.
    std::optional<int> exitWhileLaunching;
    // Shows an alert whose "Quit" button ends the process with code 3, once the window shows.
    bool offerQuit{false};
    // Ends the process with code 4 a moment after the window shows.
    bool leaveSoon{false};

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<host_sample::SampleScreen> screen;
    int becameActive{0};
    int terminated{0};

    // Joins the worker so that no thread outlives the delegate it was started for.
    ~DelayedWindowDelegate() override {
        if (m_worker.joinable())
            m_worker.join();
    }

    bool didFinishLaunching(const core::Value&) override {
        if (exitWhileLaunching)
            core::Application::exit(*exitWhileLaunching);
        else if (!silent)
            m_worker = std::thread([weak = weakSelf()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                loop().post([weak] {
                    if (auto self = weak.lock())
                        loop().schedule(0.1, false, [weak] {
                            if (auto self = weak.lock())
                                self->showWindow();
                        });
                });
            });
        return true;
    }
    void didBecomeActive() override { ++becameActive; }
    void willTerminate() override { ++terminated; }
    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>&, int) override {
        // Any button of the alert ends the run with code 3.
        core::Application::exit(3);
    }

private:
    std::weak_ptr<DelayedWindowDelegate> weakSelf() {
        // Needs the delegate to be owned by a shared_ptr already; every test here creates it with
        // make_shared.
        return std::static_pointer_cast<DelayedWindowDelegate>(shared_from_this());
    }

    void showWindow() {
        window = std::make_shared<ui::Window>(ui::Screen::bounds());
        screen = std::make_shared<host_sample::SampleScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        if (leaveSoon)
            loop().schedule(0.1, false, [] { core::Application::exit(4); });
        if (!offerQuit)
            return;
        auto alert = std::make_shared<ui::AlertView>("Leave?", "", weakSelf());
        alert->addButtonWithTitle("Quit");
        alert->show();
    }

    std::thread m_worker;
};

class RunApplicationTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        // Every log line is kept so tests can search it with logged. TearDown removes the sink
        // before the fixture goes away.
        core::Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
        options.headless = true;
        options.screenshotFolder = folder / "shots";
        options.launchTimeout = 5;
    }
    void TearDown() override {
        core::Log::setSink({});
        // Clears any alerts left on screen and the application's delegate, so the next test starts
        // with neither.
        ui::AlertView::removeAllVisible();
        core::Application::reset();
        LoopTest::TearDown();
    }

    void useScript(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before a run reads it.
        std::ofstream(folder / "run.script") << text;
        options.script = folder / "run.script";
    }
    int run(const std::shared_ptr<DelayedWindowDelegate>& delegate) {
        // The factory hands back the test's own delegate, so its counters and screen can be read
        // after the run.
        return host::runApplication(options, [delegate] { return delegate; });
    }
    bool logged(std::string_view text) const {
        return std::ranges::any_of(lines, [&](auto& line) { return line.find(text) != std::string::npos; });
    }

    testing_support::ScratchFolder folder{"run-application-tests"};
    host::RunOptions options;
    std::vector<std::string> lines;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(RunApplicationTest, ScriptRunsOnTheWindowTheAppMakesLater) {
    useScript("tap \"Press\"\nscreenshot first.png\n");
    auto delegate = std::make_shared<DelayedWindowDelegate>();

    EXPECT_EQ(run(delegate), 0);

    ASSERT_TRUE(delegate->screen);
    EXPECT_EQ(delegate->screen->presses, 1);
    auto image = gfx::Image::decode(readFile(options.screenshotFolder / "first.png"));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 1136);
    EXPECT_EQ(delegate->becameActive, 1);
    EXPECT_EQ(delegate->terminated, 1);
    // After the run the application holds no delegate; willTerminate ran once and didBecomeActive
    // once.
    EXPECT_FALSE(core::Application::delegate());
    // On failure, the last log line is printed to show where the run stopped.
    EXPECT_TRUE(logged("1 screenshot(s) written to " + options.screenshotFolder.string())) << lines.back();
}

TEST_F(RunApplicationTest, NoWindowWithinTheTimeOutFails) {
    options.launchTimeout = 0.2;
    auto delegate = std::make_shared<DelayedWindowDelegate>();
    delegate->silent = true;

    // With a 0.2 timeout and no window, the run ends with 1, never creates the screenshot folder,
    // and still calls willTerminate once.
    EXPECT_EQ(run(delegate), 1);

    EXPECT_TRUE(logged("showed no window")) << lines.back();
    EXPECT_FALSE(std::filesystem::exists(options.screenshotFolder));
    EXPECT_EQ(delegate->terminated, 1);
}

TEST_F(RunApplicationTest, AnAppThatEndsItselfEndsTheRunWithItsCode) {
    struct Case {
        const char* name;
        std::optional<int> exitWhileLaunching;
        bool offerQuit;
        int code;
    };
    const Case cases[] = {
        {"while launching", 2, false, 2},
        {"from an alert's button", std::nullopt, true, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScript("screenshot before.png\ntap \"Quit\"\nscreenshot after.png\n");
        auto delegate = std::make_shared<DelayedWindowDelegate>();
        delegate->exitWhileLaunching = c.exitWhileLaunching;
        delegate->offerQuit = c.offerQuit;

        EXPECT_EQ(run(delegate), c.code);

        EXPECT_EQ(delegate->terminated, 1);
        // Only the alert case shows a window, so only it takes before.png; in both cases the quit
        // comes before after.png.
        EXPECT_EQ(std::filesystem::exists(options.screenshotFolder / "before.png"), c.offerQuit);
        EXPECT_FALSE(std::filesystem::exists(options.screenshotFolder / "after.png"));
    }
}

// A headless run loads none of SDL and what it pulls in; checked in a fresh process.
TEST_F(RunApplicationTest, HeadlessRunLoadsNoWindowLibrary) {
    // The threadsafe death test style re-runs the test binary in a fresh process, so SDL loaded by
    // another test cannot affect the check. With no display and headless off, the run must still
    // end with 0. RTLD_NOLOAD only asks whether the library is already loaded, and _Exit skips
    // destructors on the way out.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    options.headless = false;
    EXPECT_EXIT(
        {
            auto status = run(std::make_shared<DelayedWindowDelegate>());
            bool sdlLoaded = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr;
            std::_Exit(status == 0 && !sdlLoaded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RunApplicationTest, WindowRunShowsTheAppsWindowUntilItEnds) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("DISPLAY", ":0", 0);
    // SDL_VIDEODRIVER selects the dummy driver. DISPLAY is set only where it was unset, because
    // the last argument 0 keeps any existing value.
    if (!host::WindowHost::isDisplayAvailable())
        GTEST_SKIP() << "SDL has no dummy video driver here";
    options.headless = false;
    auto delegate = std::make_shared<DelayedWindowDelegate>();
    delegate->leaveSoon = true;

    // The window shows, then the leaveSoon timer ends the run with 4.
    EXPECT_EQ(run(delegate), 4);

    EXPECT_TRUE(delegate->screen);
    EXPECT_EQ(delegate->becameActive, 1);
    EXPECT_EQ(delegate->terminated, 1);
}

TEST_F(RunApplicationTest, LaunchesADelegateByClassName) {
    std::shared_ptr<DelayedWindowDelegate> made;
    // The factory records the delegate it makes so the test can inspect it after the run.
    core::ClassRegistry::shared().registerClass("RunTestDelegate", "Object", [&] {
        made = std::make_shared<DelayedWindowDelegate>();
        return made;
    });

    EXPECT_EQ(host::runApplication(options, "RunTestDelegate"), 0);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->screen);
    // No script is set here, and the run still leaves a screen.png in the screenshot folder.
    EXPECT_TRUE(std::filesystem::exists(options.screenshotFolder / "screen.png"));

    // An unregistered name and an empty factory both give exit code 1.
    EXPECT_EQ(host::runApplication(options, "NoSuchDelegate"), 1);
    EXPECT_EQ(host::runApplication(options, host::DelegateFactory{}), 1);
}

} // namespace
