/*
 * Tests how touches reach controls and gesture recognizers by sending timed touches through a
 * window that holds one 40×30 button tagged 7 at (100, 100). A Recorder object collects the
 * controls that send it an action and the recognizer state at each gesture action. The two Action
 * constants bind its methods under selector-style names for addTarget. Cases cover duplicate
 * targets, touch-up-inside with drag slop, disabled controls, per-state titles falling back to
 * normal, image and title layout in a button, and tap, double-tap, pan and screen-edge pan
 * recognition. They also cover a window tap recognizer leaving a single tap to a control.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using ui::TouchPhase;

struct Recorder : core::Object {
    std::vector<std::shared_ptr<ui::Control>> senders;
    std::vector<ui::GestureState> states;
    void pressed(std::shared_ptr<ui::Control> sender) { senders.push_back(std::move(sender)); }
    // Reads the state at the moment of each action, so the vector shows the sequence of
    // transitions.
    void gesture(std::shared_ptr<ui::GestureRecognizer> recognizer) { states.push_back(recognizer->state()); }
};

const auto pressed = ui::Control::Action::of<&Recorder::pressed>("pressed:");
const auto gesture = ui::GestureRecognizer::Action::of<&Recorder::gesture>("gesture:");

class TouchTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        button = std::make_shared<ui::Button>(ui::Rect{100, 100, 40, 30});
        button->setTag(7);
        window->addSubview(button);
        recorder = std::make_shared<Recorder>();
    }

    void drag(std::vector<ui::Point> points, double step = 0.05) {
        // The first point is Began at time 1 and each middle point is Moved, one step later than
        // the one before. The last point is Ended one step after that, so a two-point path is a
        // plain down and up with no Moved.
        double time = 1;
        window->sendTouch(TouchPhase::Began, points.front(), time);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            window->sendTouch(TouchPhase::Moved, points[i], time += step);
        window->sendTouch(TouchPhase::Ended, points.back(), time + step);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(TouchTest, SameTargetAndActionTwiceFiresOnceWithTheSender) {
    button->addTarget(recorder, pressed, ui::TouchUpInside);
    // Adding the same target, action and events a second time adds nothing: the count stays 1 and
    // a tap fires once.
    button->addTarget(recorder, pressed, ui::TouchUpInside);
    EXPECT_EQ(button->targetCount(), 1u);
    drag({{110, 110}, {110, 110}});
    ASSERT_EQ(recorder->senders.size(), 1u);
    EXPECT_EQ(recorder->senders[0], button);
    EXPECT_EQ(recorder->senders[0]->tag(), 7);
}

TEST_F(TouchTest, TouchUpInsideOnlyWhenTheTouchEndsNearTheControl) {
    button->addTarget(recorder, pressed, ui::TouchUpInside);
    struct Case {
        const char* name;
        std::vector<ui::Point> path;
        size_t fired;
    };
    // The button spans x 100–140 and y 100–130. Ending at (160, 150), 20 points outside both
    // edges, still fires, and (300, 300) does not. Coming back to (120, 110) fires even after
    // leaving. The highlight is cleared in every case.
    Case cases[] = {
        {"tap", {{110, 110}, {110, 110}}, 1},
        {"small drag within the slop", {{110, 110}, {150, 140}, {160, 150}}, 1},
        {"dragged out", {{110, 110}, {200, 200}, {300, 300}}, 0},
        {"dragged out and back", {{110, 110}, {300, 300}, {120, 110}}, 1},
    };
    for (auto& c : cases) {
        recorder->senders.clear();
        drag(c.path);
        EXPECT_EQ(recorder->senders.size(), c.fired) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(TouchTest, DisabledControlSendsNothing) {
    // Neither of the two masked events is sent while the control is disabled.
    button->addTarget(recorder, pressed, ui::TouchUpInside | ui::TouchDown);
    button->setEnabled(false);
    drag({{110, 110}, {110, 110}});
    EXPECT_TRUE(recorder->senders.empty());
}

TEST_F(TouchTest, ButtonStatesFallBackToNormal) {
    button->setTitle("Go", ui::StateNormal);
    button->setTitle("Chosen", ui::StateSelected);
    // States without a title of their own fall back to the normal title, and Selected |
    // Highlighted uses Selected's title.
    EXPECT_EQ(button->titleForState(ui::StateHighlighted), "Go");
    EXPECT_EQ(button->titleForState(ui::StateDisabled), "Go");
    EXPECT_EQ(button->titleForState(ui::StateSelected | ui::StateHighlighted), "Chosen");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Chosen");
    // The title label shows the current title once layout has run.
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->text(), "Chosen");
}

TEST_F(TouchTest, AButtonShowsItsImageWholeAndPlacesItsTitleByItsAlignment) {
    testing_support::UiDriver::prepareUi();
    // A 44×44 bitmap of opaque white pixels.
    auto icon = std::make_shared<const gfx::Image>(44, 44, std::vector<std::uint8_t>(44 * 44 * 4, 0xff));
    struct Case {
        ui::TextAlignment alignment;
        double imageX;
        double titleX;
    };
    // An icon of 44 points in the 30 x 29 left of a row, the title from 34 points on.
    const Case cases[] = {
        {ui::TextAlignment::Left, 0, 34},
        {ui::TextAlignment::Right, 1, 34},
        {ui::TextAlignment::Center, 0.5, 48.5},
    };
    for (auto& c : cases) {
        auto row = std::make_shared<ui::Button>(ui::Rect{6, 30, 106, 33});
        row->setImage(ui::Image{icon, {}, {}}, ui::StateNormal);
        ASSERT_EQ(row->currentImage()->size(), (ui::Size{44, 44}));
        row->setTitle("微信朋友圈", ui::StateNormal);
        row->titleLabel()->setTextAlignment(c.alignment);
        // Taking the insets as top, left, bottom, right, the 106×33 row leaves the image a 30×29
        // box at the left. The 44-point icon is shown whole at 29×29 inside it, and the title gets
        // the 72 points from x 34 on.
        row->setImageEdgeInsets({2, 0, 2, 76});
        row->setTitleEdgeInsets({0, 34, 0, 0});
        row->layoutIfNeeded();
        double titleWidth = row->titleLabel()->sizeThatFits({72, 33}).width;
        // For centred text the expected image x is 0.5 less half the title's fitted width; the
        // other alignments use the table value as it stands.
        double imageX = c.alignment == ui::TextAlignment::Center ? c.imageX - titleWidth / 2 : c.imageX;
        EXPECT_EQ(row->imageView()->frame(), (ui::Rect{imageX, 2, 29, 29})) << static_cast<int>(c.alignment);
        EXPECT_EQ(row->titleLabel()->frame(), (ui::Rect{c.titleX, 0, 72, 33}))
            << static_cast<int>(c.alignment);
    }
}

TEST_F(TouchTest, TapRecognizerFiresAndCancelsTheViewsTouches) {
    struct Pad : ui::View {
        std::vector<TouchPhase> phases;
        using View::View;
        void touchesBegan(const ui::Touch& t, const ui::Event&) override { phases.push_back(t.phase); }
        void touchesEnded(const ui::Touch& t, const ui::Event&) override { phases.push_back(t.phase); }
        void touchesCancelled(const ui::Touch& t, const ui::Event&) override { phases.push_back(t.phase); }
    };
    auto pad = std::make_shared<Pad>(ui::Rect{0, 200, 320, 200});
    window->addSubview(pad);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(recorder, gesture);
    pad->addGestureRecognizer(tap);

    // A move of 2 by 1 points still counts as a tap. Once the recognizer fires, the view gets
    // Cancelled instead of Ended.
    drag({{50, 250}, {52, 251}});
    EXPECT_EQ(recorder->states, (std::vector{ui::GestureState::Recognized}));
    EXPECT_EQ(pad->phases, (std::vector{TouchPhase::Began, TouchPhase::Cancelled}));

    recorder->states.clear();
    // A 50-point move fails the tap, and no action is sent.
    drag({{50, 250}, {50, 300}, {50, 300}});
    EXPECT_TRUE(recorder->states.empty()) << "a moved finger is no tap";
}

TEST_F(TouchTest, SingleTapOnAControlIsLeftToTheControl) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(recorder, gesture);
    window->addGestureRecognizer(tap);
    button->addTarget(recorder, pressed, ui::TouchUpInside);
    // The window's tap recognizer stays silent for a single tap on the button, and the button
    // sends its touch-up-inside.
    drag({{110, 110}, {110, 110}});
    EXPECT_TRUE(recorder->states.empty());
    EXPECT_EQ(recorder->senders.size(), 1u);
}

TEST_F(TouchTest, DoubleTapNeedsTwoQuickTaps) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->setNumberOfTapsRequired(2);
    tap->addTarget(recorder, gesture);
    window->addGestureRecognizer(tap);
    // The second tap begins 0.15 s after the first one ends and 2 points away. The recognizer
    // fires once, only after that second tap ends.
    window->sendTouch(TouchPhase::Began, {10, 300}, 1.0);
    window->sendTouch(TouchPhase::Ended, {10, 300}, 1.05);
    EXPECT_TRUE(recorder->states.empty());
    window->sendTouch(TouchPhase::Began, {12, 300}, 1.2);
    window->sendTouch(TouchPhase::Ended, {12, 300}, 1.25);
    EXPECT_EQ(recorder->states.size(), 1u);
}

TEST_F(TouchTest, PanReportsTranslationVelocityAndStart) {
    auto panned = std::make_shared<ui::View>(ui::Rect{0, 200, 320, 200});
    window->addSubview(panned);
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(recorder, gesture);
    panned->addGestureRecognizer(pan);

    window->sendTouch(TouchPhase::Began, {100, 250}, 1.0);
    // A 4-point move is still inside the hysteresis, so the pan has not begun.
    window->sendTouch(TouchPhase::Moved, {104, 250}, 1.1);
    EXPECT_TRUE(recorder->states.empty()) << "within the hysteresis";
    window->sendTouch(TouchPhase::Moved, {120, 250}, 1.2);
    window->sendTouch(TouchPhase::Moved, {140, 260}, 1.3);
    // Translation is measured from where the touch began, (100, 250). The x velocity is 20 points
    // in 0.1 s, i.e. 200 per second. The start point in panned's coordinates is y 250 - 200 = 50.
    EXPECT_EQ(pan->translationIn(panned.get()), (ui::Point{40, 10}));
    EXPECT_NEAR(pan->velocityIn(panned.get()).x, 200, 1e-6);
    EXPECT_EQ(pan->startLocationIn(panned.get()), (ui::Point{100, 50}));
    // Zeroing the translation makes the next 10-point move read as (10, 0).
    pan->setTranslation({}, panned.get());
    window->sendTouch(TouchPhase::Moved, {150, 260}, 1.4);
    EXPECT_EQ(pan->translationIn(panned.get()), (ui::Point{10, 0}));
    window->sendTouch(TouchPhase::Ended, {150, 260}, 1.5);
    // Began comes at the 20-point move, then Changed for each later move, then Ended.
    EXPECT_EQ(recorder->states, (std::vector{ui::GestureState::Began, ui::GestureState::Changed,
                                             ui::GestureState::Changed, ui::GestureState::Ended}));
    // Once the pan has ended, the recognizer is back to Possible.
    EXPECT_EQ(pan->state(), ui::GestureState::Possible);
}

TEST_F(TouchTest, EdgePanStartsOnlyAtTheLeftEdge) {
    auto edge = std::make_shared<ui::ScreenEdgePanGestureRecognizer>();
    edge->addTarget(recorder, gesture);
    window->addGestureRecognizer(edge);
    // A pan starting at x 30 is not taken as an edge pan; one starting at x 15 begins.
    drag({{30, 300}, {80, 300}, {120, 300}});
    EXPECT_TRUE(recorder->states.empty());
    drag({{15, 300}, {80, 300}, {120, 300}});
    EXPECT_EQ(recorder->states.front(), ui::GestureState::Began);
}

} // namespace
