/*
 * Checks the view tree built from plain Views and a Window, then animations and transitions
 * measured on the loop's clock. The ViewTree tests need no loop. AnimationTest uses LoopTest
 * because animations, posted completions and transitions progress as loop() is advanced or run.
 * tags() reads the subview order back as a list, so each order check compares a single vector.
 */
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using ui::Point;
using ui::Rect;
using ui::View;

std::shared_ptr<View> makeView(Rect frame, int tag = 0) {
    auto view = std::make_shared<View>(frame);
    view->setTag(tag);
    return view;
}

// Lists subview tags in subviews() order, where the front-most view comes last.
std::vector<int> tags(const View& view) {
    std::vector<int> result;
    for (auto& subview : view.subviews())
        result.push_back(subview->tag());
    return result;
}

// deep, a grandchild, is found before b, a direct child with the same tag 5, because the search
// goes down a's branch before moving on to b.
TEST(ViewTree, ViewWithTagSearchesSelfThenDepthFirst) {
    auto root = makeView({}, 1);
    auto a = makeView({}, 2);
    auto deep = makeView({}, 5);
    auto b = makeView({}, 5);
    a->addSubview(deep);
    root->addSubview(a);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(5), deep);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

// insertSubview at 0 puts c first (3,1,2), and insertSubviewAbove places d just after c.
// bringSubviewToFront moves c to the end, and sendSubviewToBack moves b to the start.
// insertSubviewBelow moves c, already a subview, to just before b.
TEST(ViewTree, SubviewOrdering) {
    auto root = makeView({});
    auto a = makeView({}, 1), b = makeView({}, 2), c = makeView({}, 3), d = makeView({}, 4);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);
    EXPECT_EQ(tags(*root), (std::vector{3, 1, 2}));
    root->insertSubviewAbove(d, c);
    EXPECT_EQ(tags(*root), (std::vector{3, 4, 1, 2}));
    root->bringSubviewToFront(c);
    EXPECT_EQ(tags(*root), (std::vector{4, 1, 2, 3}));
    root->sendSubviewToBack(b);
    EXPECT_EQ(tags(*root), (std::vector{2, 4, 1, 3}));
    root->insertSubviewBelow(c, b);
    EXPECT_EQ(tags(*root), (std::vector{3, 2, 4, 1}));
    a->removeFromSuperview();
    EXPECT_EQ(tags(*root), (std::vector{3, 2, 4}));
    EXPECT_EQ(a->superview(), nullptr);
    // Moving a view to another parent takes it out of the first.
    auto other = makeView({});
    other->addSubview(d);
    EXPECT_EQ(tags(*root), (std::vector{3, 2}));
    EXPECT_EQ(d->superview(), other);
}

// The front view covers the back one at (30, 30), and each change to front should let the hit fall
// through to back. Alpha 0.005 counts as transparent and 0.02 does not, so the cut-off lies
// between them. A point outside the root returns nullptr.
TEST(ViewTree, HitTestingSkipsHiddenTransparentAndInertViews) {
    struct Case {
        const char* name;
        void (*change)(View&);
        bool frontIsHit;
    };
    Case cases[] = {
        {"visible", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"nearly transparent", [](View& v) { v.setAlpha(0.005); }, false},
        {"faint but visible", [](View& v) { v.setAlpha(0.02); }, true},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (auto& c : cases) {
        auto root = makeView({0, 0, 100, 100});
        auto back = makeView({10, 10, 50, 50}, 1);
        auto front = makeView({20, 20, 50, 50}, 2);
        root->addSubview(back);
        root->addSubview(front);
        c.change(*front);
        auto hit = root->hitTest({30, 30}, {});
        EXPECT_EQ(hit, c.frontIsHit ? front : back) << c.name;
    }
    auto root = makeView({0, 0, 100, 100});
    EXPECT_EQ(root->hitTest({150, 10}, {}), nullptr);
}

TEST(ViewTree, AutoresizingFollowsMasks) {
    using namespace ui;
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // A 100 x 100 parent grows to 200 x 150; the child starts at 10, 20, 30 x 40.
    Case cases[] = {
        {AutoresizingNone, {10, 20, 30, 40}},
        {FlexibleWidth, {10, 20, 130, 40}},
        {FlexibleLeftMargin, {110, 20, 30, 40}},
        // Flexible parts share the change in proportion to their lengths.
        {FlexibleHeight | FlexibleTopMargin, {10, 20 + 50.0 / 3, 30, 40 + 100.0 / 3}},
        {FlexibleLeftMargin | FlexibleRightMargin, {10 + 100 * 10.0 / 70, 20, 30, 40}},
        {FlexibleWidth | FlexibleHeight | FlexibleTopMargin, {10, 20 + 50.0 / 3, 130, 40 + 100.0 / 3}},
    };
    // With both side margins flexible, the width grows by 100 while the margins are 10 and 100 -
    // 10 - 30 = 60, so x gains 100 * 10 / 70. With the top margin and height flexible, 50 more
    // height splits 20 : 40, so y gains 50/3 and the height 100/3.
    for (auto& c : cases) {
        auto parent = makeView({0, 0, 100, 100});
        auto child = makeView({10, 20, 30, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent's frame changes after addSubview, so the child is resized through its parent.
        parent->setFrame({0, 0, 200, 150});
        Rect frame = child->frame();
        EXPECT_NEAR(frame.x(), c.expected.x(), 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(frame.y(), c.expected.y(), 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(frame.width(), c.expected.width(), 1e-9) << "mask " << c.mask;
        EXPECT_NEAR(frame.height(), c.expected.height(), 1e-9) << "mask " << c.mask;
    }
}

// inner's (1,1) is (6, 6) within a, and a sits at (10, 20), giving (16, 26) in the window.
// Relative to b at (200, 300) that is (-184, -274), the same from either direction.
TEST(ViewTree, PointConversionAcrossBranches) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    auto a = makeView({10, 20, 100, 100});
    auto inner = makeView({5, 5, 50, 50});
    auto b = makeView({200, 300, 50, 50});
    a->addSubview(inner);
    window->addSubview(a);
    window->addSubview(b);
    EXPECT_EQ(inner->convertPointTo({1, 1}, nullptr), (Point{16, 26}));
    EXPECT_EQ(inner->convertPointTo({1, 1}, b.get()), (Point{-184, -274}));
    EXPECT_EQ(b->convertPointFrom({1, 1}, inner.get()), (Point{-184, -274}));
    a->setBounds({0, 10, 100, 100}); // scrolled down by 10
    EXPECT_EQ(inner->convertPointTo({1, 1}, nullptr), (Point{16, 16}));
    EXPECT_EQ(inner->window(), window);
}

// Every change to what a view shows moves the scene's stamp; reading and setting what it already has do not.
TEST(ViewTree, TheSceneStampMovesWithEveryVisibleChange) {
    auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto child = std::make_shared<View>(Rect{0, 0, 10, 10});
    parent->addSubview(child);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"frame",
         [&] {
             child->setFrame({5, 5, 10, 10});
         }},
        {"bounds origin",
         [&] {
             child->setBounds({{3, 0}, {10, 10}});
         }},
        {"hidden", [&] { child->setHidden(true); }},
        {"alpha", [&] { child->setAlpha(0.5); }},
        {"transform", [&] { child->setTransform(ui::Transform3D::scale(2, 2, 1)); }},
        {"background", [&] { child->setBackgroundColor(ui::Color::black()); }},
        {"clipping", [&] { child->setClipsToBounds(true); }},
        {"layer", [&] { child->layer().cornerRadius = 4; }},
        {"layout asked", [&] { child->setNeedsLayout(); }},
        {"display asked", [&] { child->setNeedsDisplay(); }},
        {"order", [&] { parent->sendSubviewToBack(child); }},
        {"removed", [&] { child->removeFromSuperview(); }},
        {"added", [&] { parent->addSubview(child); }},
    };
    // Each change runs on the state the earlier ones left; for example, 'added' depends on the
    // removal just before it.
    for (auto& [name, change] : changes) {
        auto before = View::sceneStamp();
        change();
        EXPECT_NE(View::sceneStamp(), before) << name;
    }
    // Setting the current frame and hidden flag again, and reading the layer through std::as_const
    // to reach its const overload, must all leave the stamp where it was.
    auto before = View::sceneStamp();
    child->setFrame(child->frame());
    child->setHidden(child->isHidden());
    std::as_const(*child).layer();
    EXPECT_EQ(View::sceneStamp(), before);
}

// Probe counts didMoveToWindow calls. Joining the parent that has no window leaves window() null,
// so the count of 2 matches the parent entering and then leaving the window.
TEST(ViewTree, WindowMovesReachTheSubtree) {
    struct Probe : View {
        int moves = 0;
        void didMoveToWindow() override { ++moves; }
    };
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    auto parent = makeView({});
    auto probe = std::make_shared<Probe>();
    parent->addSubview(probe);
    window->addSubview(parent);
    EXPECT_EQ(probe->window(), window);
    parent->removeFromSuperview();
    EXPECT_EQ(probe->window(), nullptr);
    EXPECT_EQ(probe->moves, 2);
}

// Adds nothing to LoopTest; it gives these tests a loop whose clock they can advance.
class AnimationTest : public testing_support::LoopTest {};

// What the scene shows moves while a view animates, with no further change of the model.
TEST_F(AnimationTest, AnAnimationMovesTheSceneStampWhenItIsAddedAndWhenItEnds) {
    auto view = makeView({0, 0, 100, 100});
    std::uint64_t changed = 0;
    View::animate(0.3, [&] {
        view->setAlpha(0.5);
        changed = View::sceneStamp();
    });
    ASSERT_TRUE(view->hasAnimations());
    EXPECT_NE(View::sceneStamp(), changed) << "the animation added";
    loop().advance(0.2);
    auto running = View::sceneStamp();
    loop().advance(0.2);
    ASSERT_FALSE(view->hasAnimations());
    EXPECT_NE(View::sceneStamp(), running) << "the animation ended";
}

// Runs linearly over 1 s, from x 0 to 100 and from alpha 1 to 0. The model holds the final values
// at once, while at 0.5 s the presentation shows x 50 and alpha 0.5. The completion receives true
// only after the full second.
TEST_F(AnimationTest, PresentationFollowsTheClockWhileTheModelChangesAtOnce) {
    auto view = makeView({0, 0, 100, 100});
    bool finished = false;
    View::animate(
        1.0, 0, ui::AnimationCurve::Linear,
        [&] {
            view->setFrame({100, 0, 100, 100});
            view->setAlpha(0);
        },
        [&](bool done) { finished = done; });
    EXPECT_EQ(view->frame().x(), 100);
    loop().advance(0.5);
    EXPECT_DOUBLE_EQ(view->presentationState().frame.x(), 50);
    EXPECT_DOUBLE_EQ(view->presentationState().alpha, 0.5);
    EXPECT_FALSE(finished);
    loop().advance(0.5);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->hasAnimations());
    EXPECT_EQ(view->presentationState().frame.x(), 100);
}

// The curve is symmetric about the midpoint, below linear near the start and above it near the
// end.
TEST_F(AnimationTest, EaseInOutIsSymmetricAndSlowAtTheEnds) {
    EXPECT_NEAR(ui::applyCurve(ui::AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
    EXPECT_LT(ui::applyCurve(ui::AnimationCurve::EaseInOut, 0.1), 0.1);
    EXPECT_GT(ui::applyCurve(ui::AnimationCurve::EaseInOut, 0.9), 0.9);
}

// With zero duration the model value is set at once, but the completion waits for the loop to run
// instead of being called inside animate.
TEST_F(AnimationTest, ZeroDurationCompletionIsPostedNotCalled) {
    auto view = makeView({});
    bool finished = false;
    View::animate(
        0, [&] { view->setAlpha(0.3); }, [&](bool done) { finished = done; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(view->alpha(), 0.3);
    loop().runUntilIdle();
    EXPECT_TRUE(finished);
}

// The block's changes show in the model at once, before any time passes: back is unhidden and
// brought to the front, giving tags 1, 2. The completion runs exactly at 1.0 s, not at 0.99, and
// only once; five more seconds add no further call.
TEST_F(AnimationTest, FlipChangesTheContentAtOnceAndCompletesOnceAtTheEnd) {
    auto container = makeView({0, 0, 100, 100});
    auto front = makeView({}, 1);
    auto back = makeView({}, 2);
    back->setHidden(true);
    container->addSubview(back);
    container->addSubview(front);
    std::vector<bool> finishes;
    View::transition(
        container, 1.0, ui::TransitionKind::FlipFromLeft,
        [&] {
            back->setHidden(false);
            container->bringSubviewToFront(back);
        },
        [&](bool finished) { finishes.push_back(finished); });
    EXPECT_FALSE(back->isHidden());
    EXPECT_EQ(tags(*container), (std::vector{1, 2}));
    ASSERT_TRUE(container->currentTransition());
    loop().advance(0.99);
    EXPECT_TRUE(finishes.empty());
    loop().advance(0.01);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_FALSE(container->currentTransition());
    loop().advance(5);
    EXPECT_EQ(finishes, std::vector<bool>{true});
}

// The second flip, started halfway through the first, finishes the first with false and becomes
// the current transition. The second then completes with true one second after it began, at 1.5 s.
TEST_F(AnimationTest, AFlipStartedDuringAnotherTakesOver) {
    auto container = makeView({0, 0, 100, 100});
    std::vector<std::string> finishes;
    View::transition(container, 1.0, ui::TransitionKind::FlipFromLeft, {},
                     [&](bool finished) { finishes.push_back(finished ? "first" : "first taken over"); });
    loop().advance(0.5);
    View::transition(container, 1.0, ui::TransitionKind::FlipFromRight, {},
                     [&](bool finished) { finishes.push_back(finished ? "second" : "second taken over"); });
    loop().advance(0.5);
    EXPECT_EQ(finishes, std::vector<std::string>{"first taken over"});
    ASSERT_TRUE(container->currentTransition());
    EXPECT_EQ(container->currentTransition()->kind, ui::TransitionKind::FlipFromRight);
    loop().advance(0.5);
    EXPECT_EQ(finishes, (std::vector<std::string>{"first taken over", "second"}));
    EXPECT_FALSE(container->currentTransition());
}

} // namespace
