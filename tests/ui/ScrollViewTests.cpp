/*
 * Exercises a keyboard-avoiding scroll view on a simulated loop clock. A helper sends a horizontal
 * drag as timed touches to the window, the loop is advanced to let deceleration, paging,
 * animations and indicator fades run, and a Recorder delegate logs the callbacks in order. The
 * content is four screens wide (1280×480), so horizontal offsets run from 0 to 960 and each page
 * is 320. The keyboard test posts show and hide notifications to the default center and checks the
 * inset and offset.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/ui/KeyboardAvoidingScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>

namespace {

using ui::TouchPhase;

struct Recorder : ui::ScrollViewDelegate {
    std::vector<std::string> events;
    // A run of scroll callbacks collapses into one entry, so the logged sequence does not depend
    // on how many frames a move or deceleration takes.
    void scrollViewDidScroll(ui::ScrollView&) override {
        if (events.empty() || events.back() != "scroll")
            events.push_back("scroll");
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { events.push_back("begin drag"); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "end drag decelerating" : "end drag");
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { events.push_back("end decelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { events.push_back("end animation"); }
};

class ScrollViewTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        scroll = std::make_shared<ui::KeyboardAvoidingScrollView>(ui::Rect{0, 0, 320, 480});
        scroll->setContentSize({320 * 4, 480});
        window->addSubview(scroll);
        recorder = std::make_shared<Recorder>();
        scroll->setDelegate(recorder);
    }

    void TearDown() override {
        // The default center is shared across tests; clearing it stops observers registered here
        // from receiving later tests' posts.
        core::NotificationCenter::defaultCenter().removeAll();
        LoopTest::TearDown();
    }

    // Ten Moved touches split both distance and time evenly; for example, drag(300, 100, 2) moves
    // 20 points every 0.2 s. A drag to the left raises contentOffset.x.
    void drag(double fromX, double toX, double seconds) {
        double time = loop().uptime();
        window->sendTouch(TouchPhase::Began, {fromX, 200}, time);
        for (int i = 1; i <= 10; ++i)
            window->sendTouch(TouchPhase::Moved, {fromX + (toX - fromX) * i / 10, 200},
                              time + seconds * i / 10);
        window->sendTouch(TouchPhase::Ended, {toX, 200}, time + seconds);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ScrollViewTest, PagingSnapsToAPageInDelegateOrder) {
    scroll->setPagingEnabled(true);
    struct Case {
        double from, to, seconds;
        double page;
    };
    // The cases run in sequence, each from the page the last one left. 100 points slowly is under
    // half of 320, so it returns to 0. 200 points passes half, giving page 1. A 40-point fling
    // still moves on to page 2. A fast 290-point drag right returns to page 1.
    Case cases[] = {
        {300, 200, 2, 0},   // a slow short drag falls back
        {300, 100, 2, 1},   // past half a page
        {300, 260, 0.1, 2}, // a short fling moves one page on
        {10, 300, 0.1, 1},  // and back
    };
    for (auto& c : cases) {
        recorder->events.clear();
        drag(c.from, c.to, c.seconds);
        loop().advance(1);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.page * 320) << c.from << "->" << c.to;
        // Even the case that falls back decelerates to its page, so the callback order is the same
        // in every case.
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin drag", "scroll", "end drag decelerating",
                                                              "scroll", "end decelerating"}))
            << c.from << "->" << c.to;
    }
}

TEST_F(ScrollViewTest, FlingDeceleratesAndBouncesBackInsideTheContent) {
    drag(300, 200, 0.1);
    EXPECT_TRUE(scroll->isDecelerating());
    loop().advance(5);
    double x = scroll->contentOffset().x;
    // A 100-point fling carries past the drag's own 100 points but not beyond the last offset,
    // 960.
    EXPECT_GT(x, 300);
    EXPECT_LE(x, 960);
    EXPECT_EQ(recorder->events.back(), "end decelerating");

    scroll->setContentOffset({0, 0});
    drag(100, 300, 1); // beyond the start: rubber band, then back
    EXPECT_LT(scroll->contentOffset().x, 0);
    loop().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);

    // With bouncing off, the offset is held at 0 during the drag itself, so no loop time is
    // needed.
    scroll->setBounces(false);
    drag(100, 300, 1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesOnTheClock) {
    scroll->setContentOffset({640, 0}, true);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
    loop().advance(0.1);
    EXPECT_GT(scroll->contentOffset().x, 0);
    loop().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 640);
    EXPECT_EQ(recorder->events.back(), "end animation");

    scroll->flashScrollIndicators();
    EXPECT_TRUE(scroll->areScrollIndicatorsFlashing());
    loop().advance(2);
    EXPECT_FALSE(scroll->areScrollIndicatorsFlashing());
}

TEST_F(ScrollViewTest, IndicatorsShowOnTheScrollingAxesWhileDraggedOrFlashedAndThenFade) {
    const auto& indicators = scroll->scrollIndicators();
    EXPECT_EQ(indicators.horizontal(), nullptr) << "none until shown";
    drag(300, 100, 0.5);
    auto bar = indicators.horizontal();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->superview(), scroll);
    EXPECT_EQ(indicators.vertical(), nullptr) << "the content is no taller than the view";
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(bar->autoresizingMask(), ui::FlexibleTopMargin);
    ui::Rect visible = scroll->bounds();
    EXPECT_LT(bar->frame().height(), 10);
    EXPECT_NEAR(bar->frame().maxY(), visible.maxY() - ui::ScrollIndicators::edgeMargin, 1e-9);
    EXPECT_GE(bar->frame().minX(), visible.minX());
    EXPECT_LE(bar->frame().maxX(), visible.maxX());
    // The track is the visible width less 4, and the bar takes the visible fraction of the
    // content, 320 of 1280: (320 − 4) / 4 = 79.
    EXPECT_NEAR(bar->frame().width(), (visible.width() - 4) / 4, 1e-9) << "a quarter of the track";
    // It stays while the content glides, then fades.
    loop().advance(5);
    EXPECT_EQ(recorder->events.back(), "end decelerating");
    EXPECT_EQ(bar->alpha(), 0);

    // A flash shows the bar for a second; a rule on image views may keep it.
    scroll->flashScrollIndicators();
    EXPECT_EQ(bar->alpha(), 1);
    // With this rule installed, the bar is still at 1 after the flash's second has passed.
    // Installing an empty function removes the rule, and a new flash then fades to 0.
    ui::ImageView::installAlphaRule([](const ui::ImageView&, double alpha) { return alpha == 0; });
    loop().advance(2);
    EXPECT_EQ(bar->alpha(), 1);
    ui::ImageView::installAlphaRule({});
    scroll->flashScrollIndicators();
    loop().advance(2);
    EXPECT_EQ(bar->alpha(), 0);

    // Pages without bouncing: a drag on past the last page leaves it resting there, and the bar goes too.
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setContentOffset({960, 0});
    recorder->events.clear();
    // At 960 there is no further page and no bounce, so the drag ends without deceleration and the
    // offset stays put.
    drag(300, 100, 0.5);
    EXPECT_EQ(recorder->events.back(), "end drag");
    loop().advance(2);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 960);
    EXPECT_EQ(bar->alpha(), 0);
}

TEST_F(ScrollViewTest, KeyboardShrinksTheVisibleAreaAndShowsTheFocusedView) {
    // A plain view that accepts first responder, so becomeFirstResponder succeeds and the scroll
    // view has a focused view to reveal.
    struct Field : ui::View {
        using View::View;
        bool canBecomeFirstResponder() const override { return true; }
    };
    scroll->setContentSize({320, 800});
    auto field = std::make_shared<Field>(ui::Rect{20, 600, 200, 30});
    scroll->addSubview(field);
    field->becomeFirstResponder();
    auto& center = core::NotificationCenter::defaultCenter();
    center.post("UIKeyboardWillShowNotification", nullptr,
                core::Dictionary{{"frameY", 264.0}, {"duration", 0.0}});
    // A keyboard top at 264 covers 480 − 264 = 216 of the view, which becomes the bottom inset.
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 216);
    // The field's bottom (630) now sits at the keyboard's top.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 630 - 264);

    center.post("UIKeyboardWillHideNotification", nullptr, core::Dictionary{{"duration", 0.25}});
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    loop().advance(1);
    // Hiding clears the inset at once. The offset of 366 is then past the new maximum, 800 − 480 =
    // 320, and moves back there as the loop runs.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 800 - 480);
}

} // namespace
