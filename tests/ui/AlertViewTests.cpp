/*
 * Tests the alert view: button numbering with and without a cancel button, a stack of visible
 * alerts where only the top one takes presses, the order of delegate calls around a press, and the
 * weak hold on the delegate. A Recorder delegate logs each click and dismissal as text, including
 * whether the alert was still visible at click time and how many alerts were visible then. The
 * fixture makes its window key and visible first and removes every visible alert in teardown,
 * because the list of visible alerts is static and would otherwise carry over into the next test.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using ui::AlertView;

struct Recorder : ui::AlertViewDelegate {
    void clickedButtonAtIndex(const std::shared_ptr<AlertView>& alert, int index) override {
        // The visibility flag and the visible count recorded here let a test check that the press
        // has already taken the alert off the visible list before the click reaches the delegate.
        events.push_back("click " + std::to_string(index) + (alert->isVisible() ? " visible" : " hidden") +
                         " of " + std::to_string(AlertView::visibleAlerts().size()));
        // Runs inside the click callback, so a test can show another alert while the press is
        // still being handled.
        if (onClick)
            onClick();
    }
    void didDismiss(const std::shared_ptr<AlertView>&, int index) override {
        events.push_back("dismiss " + std::to_string(index));
    }
    std::vector<std::string> events;
    std::function<void()> onClick;
};

// Alerts pressed as a finger presses them, in the key window.
class AlertViewTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        AlertView::removeAllVisible();
        LoopTest::TearDown();
    }

    // Presses the button with this title on the top alert. It returns false when there is no such
    // button or no alert is showing.
    static bool press(std::string_view title) { return testing_support::UiDriver::pressAlertButton(title); }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
};

TEST_F(AlertViewTest, CancelButtonComesFirstAndOthersFollowInOrder) {
    // A cancel title takes index 0, so the added buttons get 1 and 2. An index past the end, 3
    // here, reads as an empty title.
    AlertView withCancel("提示", "message", {}, "取消");
    EXPECT_EQ(withCancel.addButtonWithTitle("确定"), 1);
    EXPECT_EQ(withCancel.addButtonWithTitle("再来"), 2);
    EXPECT_EQ(withCancel.cancelButtonIndex(), 0);
    EXPECT_EQ(withCancel.buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(withCancel.buttonTitleAtIndex(2), "再来");
    EXPECT_EQ(withCancel.buttonTitleAtIndex(3), "");

    // Without a cancel title the first added button gets index 0, and cancelButtonIndex reports
    // -1.
    AlertView withoutCancel("t", "m");
    EXPECT_EQ(withoutCancel.addButtonWithTitle("确定"), 0);
    EXPECT_EQ(withoutCancel.cancelButtonIndex(), -1);
}

TEST_F(AlertViewTest, AlertsStackNewestOnTopAndOnlyTheTopTakesPresses) {
    auto first = std::make_shared<AlertView>("first", "", std::weak_ptr<ui::AlertViewDelegate>{}, "OK");
    auto second = std::make_shared<AlertView>("second", "", std::weak_ptr<ui::AlertViewDelegate>{}, "OK");
    first->show();
    second->show();
    // Showing an alert that is already visible neither duplicates it nor lifts it: the list stays
    // {first, second}, with second on top.
    first->show();
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector{first, second}));
    EXPECT_EQ(AlertView::topAlert(), second);

    // There is no button 5, so this press leaves first visible.
    first->pressButtonAtIndex(5);
    EXPECT_TRUE(first->isVisible());
    // Presses reach only the top alert: "OK" dismisses second, then first, and a third press finds
    // nothing.
    EXPECT_FALSE(press("missing"));
    EXPECT_TRUE(press("OK"));
    EXPECT_EQ(AlertView::topAlert(), first);
    EXPECT_TRUE(press("OK"));
    EXPECT_FALSE(press("OK"));
    EXPECT_EQ(AlertView::topAlert(), nullptr);
}

TEST_F(AlertViewTest, PressEndsVisibilityBeforeTheClickSoAnAlertRaisedThenStays) {
    auto recorder = std::make_shared<Recorder>();
    auto alert = std::make_shared<AlertView>("t", "m", recorder, "取消");
    alert->addButtonWithTitle("确定");
    alert->setTag(9);
    auto raised = std::make_shared<AlertView>("raised", "m");
    recorder->onClick = [&] { raised->show(); };
    alert->show();

    EXPECT_TRUE(press("确定"));
    // "hidden of 0": the alert is already off the visible list when the click arrives. So the
    // alert shown from inside the click stays visible after the dismissal.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"click 1 hidden of 0", "dismiss 1"}));
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector{raised}));
    EXPECT_EQ(alert->tag(), 9);
}

TEST_F(AlertViewTest, DelegateIsHeldWeakly) {
    auto recorder = std::make_shared<Recorder>();
    auto alert = std::make_shared<AlertView>("t", "m", recorder, "OK");
    alert->show();
    // Dropping the only strong reference leaves delegate() null. The press still dismisses the
    // alert, with no delegate to tell.
    recorder.reset();
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_TRUE(press("OK"));
    EXPECT_FALSE(alert->isVisible());
}

} // namespace
