/*
 * Drives a drawer controller in a 320×568 key window. Its centre is a navigation controller rooted
 * at a logging "home" screen, and its left drawer is a "menu" screen that opens to 280 points. A
 * shared ScreenLog records the appearance calls and notes of each screen, and setup clears it so
 * tests see only their own events. Helpers send a four-step pan or a tap on an always-advancing
 * clock, then run the loop for a second so animations finish. Tests check toggle animation with
 * its completion order, which gestures the open and close masks allow, swapping the centre from
 * inside a handler, controls that claim a drag, and taps during the slide.
 */
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/ui/LoggingScreen.h"

#include <gtest/gtest.h>

namespace {

using Log = testing_support::ScreenLog;

struct PressCounter : core::Object {
    int presses{0};
    // Counts touch-up-inside presses from the button added in the last test.
    void pressed(std::shared_ptr<ui::Control>) { ++presses; }
};

class Screen : public testing_support::LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;

    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<ViewController> replacement;
    std::weak_ptr<ViewController> formerWhileHandling;

    // Replaces itself as the drawer's centre, then still reads its own members, as a menu action does.
    void replaceMe() {
        // Once this call returns, the drawer no longer holds this screen as its centre. The note
        // after it shows where the handler's last step falls in the log.
        drawer->setCenterViewController(replacement, true);
        note("handled");
    }
};

class DrawerTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        home = std::make_shared<Screen>("home", log);
        menu = std::make_shared<Screen>("menu", log);
        navigation = ui::NavigationController::withRoot(home);
        drawer = std::make_shared<ui::DrawerController>(navigation, menu);
        drawer->setMaximumLeftDrawerWidth(280);
        drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModePanningNavigationBar |
                                             ui::OpenDrawerGestureModePanningCenterView |
                                             ui::OpenDrawerGestureModeBezelPanningCenterView);
        drawer->setCloseDrawerGestureModeMask(
            ui::CloseDrawerGestureModePanningNavigationBar | ui::CloseDrawerGestureModePanningCenterView |
            ui::CloseDrawerGestureModeBezelPanningCenterView | ui::CloseDrawerGestureModeTapNavigationBar |
            ui::CloseDrawerGestureModeTapCenterView | ui::CloseDrawerGestureModePanningDrawerView);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        log->clear();
    }

    void pan(ui::Point from, double dx, double dy = 0) {
        // Each of the four Moved steps covers a quarter of the motion 0.1 s after the last one. So
        // dx 200 moves 50 points per step, and Ended lands at the final point.
        window->sendTouch(ui::TouchPhase::Began, from, clock);
        for (int step = 1; step <= 4; ++step)
            window->sendTouch(ui::TouchPhase::Moved, {from.x + dx * step / 4, from.y + dy * step / 4},
                              clock += 0.1);
        window->sendTouch(ui::TouchPhase::Ended, {from.x + dx, from.y + dy}, clock += 0.1);
        loop().advance(1);
    }

    void tap(ui::Point at) {
        // The clock jumps a second before each tap, which keeps successive taps a second apart.
        window->sendTouch(ui::TouchPhase::Began, at, clock += 1);
        window->sendTouch(ui::TouchPhase::Ended, at, clock += 0.05);
        loop().advance(1);
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Screen> home;
    std::shared_ptr<Screen> menu;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<ui::Window> window;
    // Starts at 10 and only ever grows, so every gesture carries later timestamps than the one
    // before.
    double clock{10};
};

TEST_F(DrawerTest, ToggleOpensThenClosesWithPostedCompletionsAndAppearance) {
    std::vector<bool> completions;
    // The completion is not called synchronously, but the menu's willAppear is logged at once.
    drawer->toggleDrawerSide(ui::DrawerSide::Left, true, [&](bool done) { completions.push_back(done); });
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(*log, (Log{"menu willAppear"}));
    loop().advance(0.1);
    EXPECT_GT(drawer->visualState(), 0);
    EXPECT_LT(drawer->visualState(), 1);
    // Toggling again mid-animation ends the first request with false and the second with true. The
    // drawer ends open, with the centre moved to x 280 in the window.
    drawer->toggleDrawerSide(ui::DrawerSide::Left, true, [&](bool done) { completions.push_back(done); });
    loop().advance(1);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    EXPECT_EQ(drawer->visualState(), 1);
    EXPECT_EQ(navigation->view()->convertRectTo(navigation->view()->bounds(), nullptr).x(), 280);

    // Even without animation the completion is posted to the loop rather than called at once;
    // running the loop delivers it.
    drawer->toggleDrawerSide(ui::DrawerSide::Left, false, [&](bool done) { completions.push_back(done); });
    EXPECT_EQ(completions.size(), 2u);
    loop().runUntilIdle();
    EXPECT_EQ(completions.size(), 3u);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    EXPECT_EQ(drawer->visualState(), 0);
    // Once closed, the menu's view is taken out of the hierarchy.
    EXPECT_EQ(menu->view()->superview(), nullptr);
    EXPECT_EQ(*log, (Log{"menu willAppear", "menu didAppear", "menu willDisappear", "menu didDisappear"}));
}

TEST_F(DrawerTest, GesturesOfTheMasksOpenAndClose) {
    struct Case {
        const char* name;
        bool startOpen;
        ui::Point from;
        double dx;
        double dy;
        bool isTap;
        ui::DrawerSide expected;
    };
    // The bar is at y 40, the centre at y 300, and the edge at x 5. A 60-point pan snaps back
    // while 200 opens, and 20 across with 200 down stays closed. When open, the centre starts at x
    // 280, so x 300 is on the centre and x 100 or 200 is on the drawer.
    const Case cases[] = {
        {"pan on the bar opens", false, {150, 40}, 200, 0, false, ui::DrawerSide::Left},
        {"pan on the centre opens", false, {100, 300}, 200, 0, false, ui::DrawerSide::Left},
        {"pan from the edge opens", false, {5, 300}, 200, 0, false, ui::DrawerSide::Left},
        {"short pan snaps back", false, {100, 300}, 60, 0, false, ui::DrawerSide::None},
        {"vertical drag leaves it closed", false, {100, 300}, 20, 200, false, ui::DrawerSide::None},
        {"tap on the centre does not open", false, {100, 300}, 0, 0, true, ui::DrawerSide::None},
        {"pan on the centre closes", true, {300, 300}, -250, 0, false, ui::DrawerSide::None},
        {"pan on the bar closes", true, {300, 40}, -250, 0, false, ui::DrawerSide::None},
        {"pan on the drawer closes", true, {200, 300}, -180, 0, false, ui::DrawerSide::None},
        {"tap on the centre closes", true, {300, 300}, 0, 0, true, ui::DrawerSide::None},
        {"tap on the bar closes", true, {300, 40}, 0, 0, true, ui::DrawerSide::None},
        {"tap on the drawer keeps it open", true, {100, 300}, 0, 0, true, ui::DrawerSide::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins closed, and opens without animation when it has to start open.
        drawer->closeDrawer(false);
        loop().runUntilIdle();
        if (c.startOpen) {
            drawer->openDrawerSide(ui::DrawerSide::Left, false);
            loop().runUntilIdle();
        }
        ASSERT_EQ(drawer->openSide(), c.startOpen ? ui::DrawerSide::Left : ui::DrawerSide::None);
        if (c.isTap)
            tap(c.from);
        else
            pan(c.from, c.dx, c.dy);
        EXPECT_EQ(drawer->openSide(), c.expected);
        // visualState is 1 when fully open and 0 when fully closed.
        EXPECT_EQ(drawer->visualState(), c.expected == ui::DrawerSide::Left ? 1 : 0);
    }
}

TEST_F(DrawerTest, GesturesOutsideTheMaskDoNothing) {
    // With only bezel panning allowed, a pan from x 100 is ignored and one from x 5 opens. With
    // the close mask set to none, neither a tap nor a pan on the centre closes it.
    drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeBezelPanningCenterView);
    pan({100, 300}, 200);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    pan({5, 300}, 200);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeNone);
    tap({300, 300});
    pan({300, 300}, -250);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
}

TEST_F(DrawerTest, CentreSwapClosesAndReleasesTheOldCentreAfterTheTurn) {
    auto next = std::make_shared<Screen>("next", log);
    home->drawer = drawer;
    home->replacement = next;
    drawer->openDrawerSide(ui::DrawerSide::Left, false);
    loop().runUntilIdle();
    log->clear();

    // Weak references watch the old centre and its root once the test's strong references are
    // dropped. keepHomeUntilHandler keeps home alive only until the posted handler has run.
    std::weak_ptr<ui::ViewController> former = navigation;
    std::weak_ptr<Screen> formerRoot = home;
    navigation.reset();
    auto keepHomeUntilHandler = home;
    home.reset();
    loop().post([&] {
        keepHomeUntilHandler->replaceMe();
        keepHomeUntilHandler.reset();
        // During this turn, after the swap, both the old centre and its root are still alive.
        EXPECT_FALSE(former.expired());
        EXPECT_FALSE(formerRoot.expired());
    });
    loop().runUntilIdle();
    // After the turn both are gone, so the drawer let them go only once the handler had returned.
    EXPECT_TRUE(former.expired());
    EXPECT_TRUE(formerRoot.expired());
    EXPECT_EQ(drawer->centerViewController(), next);
    EXPECT_EQ(next->view()->window(), window);
    EXPECT_TRUE(drawer->isAnimating());
    loop().advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    // home's handled note lands between the menu's willDisappear and didDisappear, while the
    // drawer is still closing.
    EXPECT_EQ(*log, (Log{"home willDisappear", "next willAppear", "home didDisappear", "next didAppear",
                         "menu willDisappear", "home handled", "menu didDisappear"}));
}

TEST_F(DrawerTest, ADragThatAControlFollowsStaysWithItAndOnlyUnclaimedDragsMoveTheDrawer) {
    auto content = home->view();
    auto stars = std::make_shared<ui::StarRatingControl>(ui::Rect{20, 100, 200, 40});
    auto field = std::make_shared<ui::TextField>(ui::Rect{20, 160, 280, 30});
    field->setText("a line to select by dragging");
    auto button = std::make_shared<ui::Button>(ui::Rect{20, 220, 200, 44});
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>>{stars, field, button})
        content->addSubview(view);
    auto leftOf = [](const std::shared_ptr<ui::View>& view) {
        // A point 4 points in from the view's left edge at its vertical middle, in window
        // coordinates.
        return view->convertPointTo({4, view->bounds().midY()}, nullptr);
    };

    struct Case {
        const char* name;
        std::shared_ptr<ui::View> view;
        ui::DrawerSide expected;
    };
    const Case cases[] = {
        {"the stars rate", stars, ui::DrawerSide::None},
        {"the edited text selects", field, ui::DrawerSide::None},
        {"a button does not follow a drag", button, ui::DrawerSide::Left},
    };
    // Tapping the field first puts it into editing, so the drag over it becomes a text selection.
    tap(leftOf(field));
    ASSERT_TRUE(field->isEditing());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawer->closeDrawer(false);
        loop().runUntilIdle();
        pan(leftOf(c.view), 200);
        EXPECT_EQ(drawer->openSide(), c.expected);
    }
    // The 200-point pan runs the width of the 200-point stars control, and the field selects more
    // than 10 characters.
    EXPECT_EQ(stars->rating(), 5) << "slid across every star";
    EXPECT_GT(field->selectedRange().length, 10u);
}

TEST_F(DrawerTest, ATapOnTheSlidingCentreReachesNothingBeneath) {
    auto counter = std::make_shared<PressCounter>();
    // Near the left edge, so that it stays on the screen with the centre slid open.
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 220, 30, 44});
    button->addTarget(counter, ui::Control::Action::of<&PressCounter::pressed>("pressed:"),
                      ui::TouchUpInside);
    home->view()->addSubview(button);
    // Recomputed for each tap, because the button moves with the sliding centre.
    auto onButton = [&] { return button->convertPointTo(button->bounds().center(), nullptr); };

    drawer->openDrawerSide(ui::DrawerSide::Left, true);
    loop().advance(0.05);
    // Tapped mid-way through the opening slide: the drawer still ends open and the button is not
    // pressed.
    tap(onButton());
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    drawer->closeDrawer(true);
    loop().advance(0.05);
    // Tapped mid-way through the closing slide: the drawer still ends closed, and again there is
    // no press.
    tap(onButton());
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    EXPECT_EQ(counter->presses, 0);
    tap(onButton());
    EXPECT_EQ(counter->presses, 1) << "the closed centre takes touches again";
}

} // namespace
