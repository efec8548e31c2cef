#include "platform/core/Application.h"
#include "tests/host/HostFixture.h"

#include <string>
#include <vector>

namespace {

using testing_support::HostTest;

TEST_F(HostTest, PointerIsAFinger) {
    host->pointerMoved({160, 102});
    EXPECT_FALSE(host->window().isTracking());

    host->pointerDown({160, 102});
    host->pointerMoved({165, 104});
    host->pointerUp({165, 104});
    loop().runUntilIdle();
    EXPECT_EQ(screen->presses, 1);
    EXPECT_FALSE(host->window().isTracking());
}

TEST_F(HostTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    EXPECT_TRUE(host->wheel({160, 300}, 0, -1));
    EXPECT_EQ(screen->scrollView->contentOffset().y, host::Host::wheelStep);

    EXPECT_TRUE(host->wheel({160, 300}, 0, -100));
    EXPECT_EQ(screen->scrollView->contentOffset().y, 800);
    EXPECT_FALSE(host->wheel({160, 300}, 0, -1));

    EXPECT_TRUE(host->wheel({160, 300}, 0, 100));
    EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
    EXPECT_FALSE(host->wheel({160, 40}, 0, -1));
}

class RecordingDelegate : public core::ApplicationDelegate {
public:
    void didBecomeActive() override { events.push_back("active"); }
    void willResignActive() override { events.push_back("resign"); }
    void didEnterBackground() override { events.push_back("background"); }
    void willEnterForeground() override { events.push_back("foreground"); }
    void willTerminate() override { events.push_back("terminate"); }

    std::vector<std::string> events;
};

TEST_F(HostTest, FocusAndClosingBecomeLifeCycleEvents) {
    auto delegate = std::make_shared<RecordingDelegate>();
    core::Application::launch(delegate);

    host->focusGained();
    host->focusLost();
    host->focusLost();
    host->focusGained();
    host->pointerDown({160, 102});
    host->close();
    host->close();
    host->focusLost();

    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"resign", "background", "foreground", "active", "terminate"}));
    EXPECT_FALSE(host->window().isTracking());
    EXPECT_EQ(screen->presses, 0);
}

} // namespace
