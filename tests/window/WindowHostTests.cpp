#include "platform/core/MainLoop.h"
#include "platform/host/WindowHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/window/VirtualDisplayTest.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using testing_support::VirtualDisplayTest;

// The window on a virtual display, in the test's own process.
class WindowHostTest : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loop().reset(core::MainLoop::ClockMode::Real);
        openWindow();
        auto controller = std::make_shared<ui::ViewController>();
        label = std::make_shared<ui::Label>(ui::Rect{20, 100, 280, 40});
        label->setText("before");
        controller->view()->addSubview(label);
        m_window->setRootViewController(controller);
        m_window->setFrameObserver([this](double begun) { frames.push_back(begun); });
    }
    void TearDown() override {
        m_window.reset();
#if defined(__SANITIZE_ADDRESS__)
        if (m_windowOpened)
            __lsan_enable();
#endif
        loop().reset(core::MainLoop::ClockMode::Virtual);
        VirtualDisplayTest::TearDown();
    }

    static core::MainLoop& loop() {
        return core::MainLoop::main();
    }
    host::WindowHost& window() {
        return *m_window;
    }
    size_t framesBetween(double from, double to) const {
        return static_cast<size_t>(
            std::ranges::count_if(frames, [&](double begun) { return begun >= from && begun < to; }));
    }

    std::shared_ptr<ui::Label> label;
    std::vector<double> frames;

private:
    void openWindow() {
#if defined(__SANITIZE_ADDRESS__)
        // What SDL's X11 video and its drivers keep for the process is not ours to free.
        __lsan_disable();
#endif
        m_windowOpened = true;
        m_window.emplace(false, "Phone", folder() / "snapshot");
    }

    std::optional<host::WindowHost> m_window;
    bool m_windowOpened{false};
};

// At rest the window draws nothing; what the main loop's own work changes (a timer here, a reply elsewhere)
// shows in the next frame without any input; SIGUSR1 writes the snapshot (whose drawing may lay out, and is
// followed by a frame) and SIGTERM closes the window. The window's mapping and focus come in its first
// moments, each with a frame of its own.
TEST_F(WindowHostTest, AtRestNothingIsDrawnAndWhatChangesShowsAtOnce) {
    double start = loop().uptime();
    double changedAt = 0;
    loop().schedule(4.0, false, [&] {
        changedAt = loop().uptime();
        label->setText("after");
    });
    loop().schedule(5.0, false, [] { std::raise(SIGUSR1); });
    loop().schedule(6.0, false, [] { std::raise(SIGTERM); });
    loop().schedule(30, false, [&] { window().close(); });

    window().run();

    EXPECT_LT(loop().uptime() - start, 20) << "SIGTERM did not close the window";
    EXPECT_EQ(framesBetween(changedAt - 1.5, changedAt), 0u) << "frames drawn at rest";
    EXPECT_GE(framesBetween(changedAt, changedAt + 0.5), 1u) << "the change was not drawn";
    EXPECT_EQ(framesBetween(changedAt + 0.6, start + 5.0), 0u) << "frames drawn at rest after the change";
    EXPECT_TRUE(std::filesystem::exists(folder() / "snapshot/screen.png")) << "SIGUSR1 wrote no snapshot";
}

} // namespace
