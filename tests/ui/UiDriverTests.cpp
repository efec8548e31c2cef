/*
 * Checks UiDriver's touch, clock, typing and alert helpers against a window holding a 320 x 200
 * area at y 100 that carries a pan recognizer. PanRecorder is the pan's target: it keeps every
 * state the pan reports, plus the translation and velocity, in window coordinates, from the most
 * recent call.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

struct PanRecorder : core::Object {
    std::vector<ui::GestureState> states;
    ui::Point endVelocity;
    ui::Point endTranslation;
    // The static_cast holds because this action is added only to the PanGestureRecognizer made in
    // SetUp.
    void panned(std::shared_ptr<ui::GestureRecognizer> recognizer) {
        auto& pan = static_cast<ui::PanGestureRecognizer&>(*recognizer);
        states.push_back(pan.state());
        endVelocity = pan.velocityIn(nullptr);
        endTranslation = pan.translationIn(nullptr);
    }
};

class UiDriverTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        area = std::make_shared<ui::View>(ui::Rect{0, 100, 320, 200});
        window->addSubview(area);
        pan = std::make_shared<ui::PanGestureRecognizer>();
        pan->addTarget(recorder, ui::GestureRecognizer::Action::of<&PanRecorder::panned>("panned:"));
        area->addGestureRecognizer(pan);
        driver = std::make_unique<testing_support::UiDriver>(window);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> area;
    std::shared_ptr<ui::PanGestureRecognizer> pan;
    std::shared_ptr<PanRecorder> recorder = std::make_shared<PanRecorder>();
    std::unique_ptr<testing_support::UiDriver> driver;
};

// A 0.5 s drag moves the loop's clock by 0.6 s and ends with zero velocity. A fling covering 200
// points in 0.1 s ends at 2000 points per second.
TEST_F(UiDriverTest, ADragEndsStillAndAFlingEndsMovingOnTheLoopsClock) {
    double start = loop().uptime();
    driver->drag({300, 200}, {100, 200}, 0.5);
    EXPECT_NEAR(loop().uptime() - start, 0.6, 1e-9);
    EXPECT_EQ(recorder->states.back(), ui::GestureState::Ended);
    EXPECT_EQ(recorder->endTranslation, (ui::Point{-200, 0}));
    EXPECT_EQ(recorder->endVelocity, (ui::Point{0, 0}));

    driver->fling({100, 200}, {300, 200}, 0.1, 5);
    EXPECT_EQ(recorder->states.back(), ui::GestureState::Ended);
    EXPECT_NEAR(recorder->endVelocity.x, 2000, 1e-6);
}

// advance runs the timer once its due time is reached across two half-second steps. dump prints
// one line per view, indented two spaces per level, with the tag and the hidden flag.
TEST_F(UiDriverTest, AdvanceRunsDueTimersAndTheDumpShowsTheTree) {
    int fired = 0;
    loop().schedule(1, false, [&] { ++fired; });
    driver->advance(0.5);
    EXPECT_EQ(fired, 0);
    driver->advance(0.5);
    EXPECT_EQ(fired, 1);

    area->setTag(4);
    area->setHidden(true);
    EXPECT_EQ(driver->dump(), "Window (0,0,320,480)\n  View (0,100,320,200) tag=4 hidden\n");
}

// tap focuses the field, so type reaches it. Alerts are found and pressed by button title through
// static helpers, and a pressed alert leaves the visible list.
TEST_F(UiDriverTest, TypingReachesTheFocusedFieldAndAlertButtonsArePressedByTitle) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{10, 10, 200, 30});
    window->addSubview(field);
    window->makeKeyAndVisible();
    ASSERT_TRUE(driver->tap(field));
    driver->type("北京 ok");
    EXPECT_EQ(field->text().value_or(""), "北京 ok");

    auto alert = std::make_shared<ui::AlertView>(
        "温馨提示", "收藏成功", std::weak_ptr<ui::AlertViewDelegate>{}, std::optional<std::string>("确定"));
    alert->show();
    ASSERT_EQ(testing_support::UiDriver::visibleAlerts().size(), 1u);
    EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    EXPECT_TRUE(testing_support::UiDriver::visibleAlerts().empty());
}

} // namespace
