/*
 * Drives a navigation controller inside a window on a test loop and checks, through the log each
 * screen writes to, the order of load and appearance events, the stack the controller returns, its
 * bar layout, and modal presentation. Each fixture builds a root screen, wraps it in a controller,
 * puts that in a visible window, then clears the log. Only then does a test push, pop or present.
 * Animated steps show their will-events at once and their did-events only after the loop is
 * advanced by the transition time.
 */
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/ui/LoggingScreen.h"

#include <gtest/gtest.h>

namespace {

using Log = testing_support::ScreenLog;

// A logging screen that notes its load and can pop itself the way a back button would.
class Screen : public testing_support::LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;

    // Pops itself and then still reads its own members, as a back button's handler does.
    void goBack() {
        navigationController()->popViewController(false);
        note("handled back");
    }

protected:
    void viewDidLoad() override { note("load"); }
};

// Shares one log among all screens it makes, so each test compares a single ordered list of events
// from every screen.
class NavigationTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        log = std::make_shared<Log>();
        root = screen("root");
        navigation = ui::NavigationController::withRoot(root);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Clearing here drops the root's load and appearance events from setup, so each test's
        // expected log starts at its own first call.
        log->clear();
    }

    std::shared_ptr<Screen> screen(std::string name) {
        return std::make_shared<Screen>(std::move(name), log);
    }

    std::shared_ptr<Log> log;
    std::shared_ptr<Screen> root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigationTest, AnimatedPushAppearanceOrder) {
    auto next = screen("next");
    navigation->pushViewController(next, true);
    // Before the transition time passes, only the new screen's load and the will-events are
    // logged.
    EXPECT_EQ(*log, (Log{"next load", "root willDisappear", "next willAppear"}));
    loop().advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(*log, (Log{"next load", "root willDisappear", "next willAppear", "root didDisappear",
                         "next didAppear"}));
    // After the push finishes, the covered root's view is taken out of the hierarchy.
    EXPECT_EQ(root->view()->superview(), nullptr);
    // The height is the window's 568 less 64, the bottom of a 44-point bar that starts 20 points
    // down.
    EXPECT_EQ(next->view()->frame(), (ui::Rect{0, 0, 320, 568 - 64}));
    EXPECT_EQ(next->navigationController(), navigation);
}

TEST_F(NavigationTest, PopAndPopToRootAppearanceOrder) {
    auto a = screen("a");
    auto b = screen("b");
    navigation->pushViewController(a, false);
    navigation->pushViewController(b, false);
    log->clear();
    // The animated pop returns the removed screen and moves the top at once, even though its
    // did-events wait for the transition.
    auto popped = navigation->popViewController(true);
    EXPECT_EQ(popped, b);
    EXPECT_EQ(navigation->topViewController(), a);
    loop().advance(ui::NavigationController::transitionDuration);
    EXPECT_EQ(*log, (Log{"b willDisappear", "a willAppear", "b didDisappear", "a didAppear"}));

    navigation->pushViewController(b, false);
    log->clear();
    auto poppedToRoot = navigation->popToRootViewController(false);
    // Every screen above the root comes back in stack order, yet only the visible top, b, logs
    // appearance events; a logs none.
    EXPECT_EQ(poppedToRoot, (std::vector<std::shared_ptr<ui::ViewController>>{a, b}));
    EXPECT_EQ(*log, (Log{"b willDisappear", "root willAppear", "b didDisappear", "root didAppear"}));
    // At the root there is nothing to pop, so the result is null.
    EXPECT_EQ(navigation->popViewController(false), nullptr);
}

TEST_F(NavigationTest, NoAppearanceOutsideAWindow) {
    // Never put in a window, so loading views logs only "load" and no appearance event.
    auto offscreen = ui::NavigationController::withRoot(screen("hidden root"));
    offscreen->view();
    offscreen->pushViewController(screen("hidden next"), false);
    EXPECT_EQ(*log, (Log{"hidden root load", "hidden next load"}));
}

TEST_F(NavigationTest, PoppedScreenIsFreedAfterTheTurnNotInsideItsHandler) {
    std::weak_ptr<Screen> weak;
    {
        auto next = screen("next");
        weak = next;
        // Once the block ends, the controller's stack holds the only strong reference to the
        // screen.
        navigation->pushViewController(next, false);
    }
    // goBack pops the screen and then logs; the last log entry shows it was still alive inside the
    // handler.
    loop().post([weak] { weak.lock()->goBack(); });
    loop().runUntilIdle();
    EXPECT_EQ(log->back(), "next handled back");
    // Freed only after the posted task has returned and the loop has gone idle.
    EXPECT_TRUE(weak.expired());
}

TEST_F(NavigationTest, OverlayStaysAboveEveryPushedScreen) {
    auto overlay = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 40});
    navigation->view()->addSubview(overlay);
    auto next = screen("next");
    navigation->pushViewController(next, false);
    // A view added by hand stays the last, topmost subview, so pushed screens go in beneath it.
    EXPECT_EQ(navigation->view()->subviews().back(), overlay);
    EXPECT_TRUE(next->view()->isDescendantOf(*navigation->view()));
}

TEST_F(NavigationTest, BarSitsBelowTheStatusStripAndCanHide) {
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 20, 320, 44}));
    navigation->setNavigationBarHidden(true, false);
    EXPECT_TRUE(bar->isHidden());
    // With the bar hidden, the root's content starts right below the 20-point strip.
    EXPECT_EQ(root->view()->convertPointTo({0, 0}, nullptr).y, 20);
    navigation->setNavigationBarHidden(false, true);
    loop().advance(ui::NavigationController::barHideDuration);
    EXPECT_FALSE(bar->isHidden());
    // Shown again after the hide duration, the content starts at 20 + 44 = 64.
    EXPECT_EQ(root->view()->convertPointTo({0, 0}, nullptr).y, 64);
}

TEST_F(NavigationTest, BarItemsSitAtThePlatformMargins) {
    auto item = root->navigationItem();
    item->setLeftBarButtonItem(
        std::make_shared<ui::BarButtonItem>(std::make_shared<ui::View>(ui::Rect{0, 0, 40, 33})));
    item->setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>(std::make_shared<ui::View>(ui::Rect{0, 0, 40, 33})));
    item->setTitleView(std::make_shared<ui::View>(ui::Rect{0, 0, 200, 33}));
    // Items are centred vertically in the 44-point bar: (44 - 33) / 2 = 5.5; the left one sits 5
    // points in.
    EXPECT_EQ(item->leftBarButtonItem()->customView()->frame(), (ui::Rect{5, 5.5, 40, 33}));
    // The right margin is also 5: 320 - 5 - 40 = 275.
    EXPECT_EQ(item->rightBarButtonItem()->customView()->frame(), (ui::Rect{275, 5.5, 40, 33}));
    // The title is centred across the bar: (320 - 200) / 2 = 60.
    EXPECT_EQ(item->titleView()->frame(), (ui::Rect{60, 5.5, 200, 33}));
    EXPECT_EQ(item->titleView()->superview(), navigation->navigationBar());
}

TEST_F(NavigationTest, ReplaceableBarClass) {
    // A bar subclass given by a factory; it reports a 33-point height and counts its insertions.
    struct ShortBar : ui::NavigationBar {
        int insertions = 0;
        ui::Size sizeThatFits(ui::Size) const override { return {320, 33}; }
        void insertSubview(std::shared_ptr<ui::View> view, size_t index) override {
            ++insertions;
            NavigationBar::insertSubview(std::move(view), index);
        }
    };
    auto custom =
        ui::NavigationController::withRoot(screen("r"), [] { return std::make_shared<ShortBar>(); });
    // Loading the view creates the bar from the factory.
    custom->view();
    custom->topViewController()->navigationItem()->setTitle("Title");
    auto bar = std::dynamic_pointer_cast<ShortBar>(custom->navigationBar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame().height(), 33);
    // Setting a title must reach the bar through its overridable insertSubview.
    EXPECT_GT(bar->insertions, 0);
}

TEST_F(NavigationTest, ModalPresentAndDismissPostTheirCompletions) {
    auto modal = screen("modal");
    bool presented = false;
    root->presentViewController(modal, false, [&] { presented = true; });
    // The completion is posted to the loop, not run inside presentViewController.
    EXPECT_FALSE(presented);
    loop().runUntilIdle();
    EXPECT_TRUE(presented);
    EXPECT_EQ(*log, (Log{"modal load", "root willDisappear", "modal willAppear", "root didDisappear",
                         "modal didAppear"}));
    EXPECT_EQ(navigation->presentedViewController(), modal);
    log->clear();
    bool dismissed = false;
    modal->dismissViewController(true, [&] { dismissed = true; });
    // One second of loop time is enough for the animated dismiss to finish and run its completion.
    loop().advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(*log, (Log{"modal willDisappear", "root willAppear", "modal didDisappear", "root didAppear"}));
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

} // namespace
