/*
 * Drives a HeadlessHost through its pointer, wheel, focus and close calls. It checks what the
 * sample screen, its scroll view, a text view, a picker and the application delegate make of them.
 */
#include "platform/core/Application.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TextView.h"
#include "tests/host/HostFixture.h"

#include <string>
#include <vector>

namespace {

using testing_support::HostTest;

TEST_F(HostTest, PointerIsAFinger) {
    // (160, 102) is inside the press button; moving over it with nothing held starts no tracking.
    host->pointerMoved({160, 102});
    EXPECT_FALSE(host->window().isTracking());

    host->pointerDown({160, 102});
    host->pointerMoved({165, 104});
    // A move of a few points between down and up still counts as a tap.
    host->pointerUp({165, 104});
    loop().runUntilIdle();
    EXPECT_EQ(screen->presses, 1);
    EXPECT_FALSE(host->window().isTracking());
}

TEST_F(HostTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    // The wheel returns whether something scrolled; a negative vertical step moves the content
    // offset down by wheelStep.
    EXPECT_TRUE(host->wheel({160, 300}, 0, -1));
    EXPECT_EQ(screen->scrollView->contentOffset().y, ui::ScrollView::wheelStep);

    EXPECT_TRUE(host->wheel({160, 300}, 0, -100));
    // The offset is clamped at 1000 − 200 = 800, after which a further step scrolls nothing.
    EXPECT_EQ(screen->scrollView->contentOffset().y, 800);
    EXPECT_FALSE(host->wheel({160, 300}, 0, -1));

    EXPECT_TRUE(host->wheel({160, 300}, 0, 100));
    EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
    // (160, 40) is over the label, outside the scroll view.
    EXPECT_FALSE(host->wheel({160, 40}, 0, -1));
}

TEST_F(HostTest, TheWheelScrollsALongTextThenWhatHoldsIt) {
    auto text = std::make_shared<ui::TextView>(ui::Rect{0, 0, 320, 100});
    text->setText(std::string(12, '\n') + "end");
    screen->scrollView->addSubview(text);
    // The text view sits at the top of the scroll view, which starts at y 200, so y 250 is 50
    // points into the text.
    ui::Point onText{160, 250};
    double textRange = text->contentSize().height - 100;
    ASSERT_GT(textRange, ui::ScrollView::wheelStep);

    EXPECT_TRUE(host->wheel(onText, 0, -1));
    EXPECT_EQ(text->contentOffset().y, ui::ScrollView::wheelStep);
    EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
    EXPECT_TRUE(host->wheel(onText, 0, -100));
    EXPECT_EQ(text->contentOffset().y, textRange);
    EXPECT_TRUE(host->wheel(onText, 0, -1)) << "the text at its end, the scroll view holding it moves";
    EXPECT_EQ(screen->scrollView->contentOffset().y, ui::ScrollView::wheelStep);
}

TEST_F(HostTest, TheWheelTurnsAPickerARowANotch) {
    auto picker = ui::StringPicker::show("人数", {"1", "2", "3"}, 0, {}, {}, screen->view());
    loop().advance(1);
    // The middle of the picker's wheel, which sits at the foot of the 568-tall screen.
    ui::Point onWheel{160, 568 - ui::StringPicker::wheelHeight / 2};
    EXPECT_TRUE(host->wheel(onWheel, 0, -1));
    EXPECT_EQ(picker->selectedIndex(), 1);
    EXPECT_FALSE(host->wheel(onWheel, 0, -0.5));
    EXPECT_TRUE(host->wheel(onWheel, 0, -0.5)) << "a touch pad's half notches add up";
    EXPECT_EQ(picker->selectedIndex(), 2);
    EXPECT_FALSE(host->wheel(onWheel, 0, -1)) << "the last row";
    EXPECT_TRUE(host->wheel(onWheel, 0, 2));
    // A step of 2 goes back two rows, from 2 to 0.
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_EQ(screen->scrollView->contentOffset().y, 0) << "the screen beneath stays";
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

    // The first focusGained and every repeated loss or close add nothing. The pointer still held
    // down at closing is let go without counting a press.
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"resign", "background", "foreground", "active", "terminate"}));
    EXPECT_FALSE(host->window().isTracking());
    EXPECT_EQ(screen->presses, 0);
}

} // namespace
