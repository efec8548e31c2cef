/*
 * Exercises the carousel through a Source that is both its data source and its delegate. Source
 * serves 100-point items, each holding a 30-point button tagged 1000 + index, plus optional
 * placeholders tagged -100 - index and a wrap option. It also logs scroll, index, drag,
 * deceleration and animation callbacks. Tests either set the offset directly or send touches
 * through the window at explicit times, and advance the loop's clock to run animations. They cover
 * how an offset maps to an index with clamping or wrapping, when the item count is read, which
 * item and placeholder views are loaded, animated scrolling, flinging, bouncing, taps, and the
 * cylinder transform.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ui::TouchPhase;

struct Source : ui::CarouselDataSource, ui::CarouselDelegate {
    int items{5};
    int placeholders{0};
    bool wrap{false};
    // Counts calls to numberOfItems, so tests can see when the carousel reads the item count.
    int countReads{0};
    std::vector<std::string> events;
    std::vector<int> selected;
    std::function<void(ui::Carousel&)> onScroll;

    int numberOfItems(ui::Carousel&) override {
        ++countReads;
        return items;
    }
    std::shared_ptr<ui::View> viewForItem(ui::Carousel&, int index, std::shared_ptr<ui::View>) override {
        auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 80});
        view->setTag(index);
        auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 30, 30});
        button->setTag(1000 + index);
        view->addSubview(button);
        return view;
    }
    int numberOfPlaceholders(ui::Carousel&) override { return placeholders; }
    std::shared_ptr<ui::View> placeholderView(ui::Carousel&, int index, std::shared_ptr<ui::View>) override {
        auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 80});
        view->setTag(-100 - index);
        return view;
    }
    double itemWidth(ui::Carousel&) override { return 100; }
    double valueForOption(ui::Carousel&, ui::CarouselOption option, double value) override {
        // Only the Wrap option is answered here; every other option keeps the carousel's own
        // value.
        return option == ui::CarouselOption::Wrap ? wrap : value;
    }
    void carouselDidScroll(ui::Carousel& carousel) override {
        events.push_back("scroll");
        if (onScroll)
            onScroll(carousel);
    }
    void currentItemIndexDidChange(ui::Carousel& carousel) override {
        events.push_back("index " + std::to_string(carousel.currentItemIndex()));
    }
    void carouselWillBeginDragging(ui::Carousel&) override { events.push_back("begin drag"); }
    void carouselDidEndDragging(ui::Carousel&, bool decelerate) override {
        events.push_back(decelerate ? "end drag decelerating" : "end drag");
    }
    void carouselDidEndDecelerating(ui::Carousel&) override { events.push_back("end decelerating"); }
    void carouselDidEndScrollingAnimation(ui::Carousel&) override { events.push_back("end animation"); }
    void didSelectItem(ui::Carousel&, int index) override { selected.push_back(index); }
};

class CarouselTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        carousel = std::make_shared<ui::Carousel>(ui::Rect{0, 100, 320, 200});
        window->addSubview(carousel);
        source = std::make_shared<Source>();
        carousel->setDataSource(source);
        carousel->setDelegate(source);
    }

    void drag(double fromX, double toX, double seconds) {
        double time = loop().uptime();
        // Ten Moved touches evenly spaced in both position and time, so the speed at release is
        // the distance divided by seconds.
        int steps = 10;
        window->sendTouch(TouchPhase::Began, {fromX, 200}, time);
        for (int i = 1; i <= steps; ++i)
            window->sendTouch(TouchPhase::Moved, {fromX + (toX - fromX) * i / steps, 200},
                              time + seconds * i / steps);
        window->sendTouch(TouchPhase::Ended, {toX, 200}, time + seconds);
    }

    void tap(ui::Point point) {
        double time = loop().uptime() + 10;
        window->sendTouch(TouchPhase::Began, point, time);
        window->sendTouch(TouchPhase::Ended, point, time + 0.05);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Carousel> carousel;
    std::shared_ptr<Source> source;
};

TEST_F(CarouselTest, CurrentIndexIsTheOffsetRoundedAndClampedOrWrapped) {
    struct Case {
        bool wrap;
        double offset;
        int index;
        double offsetInPoints;
    };
    // Without wrap, 2.4 rounds to 2 and 2.6 rounds to 3, while -3 and 9 clamp both the index and
    // the offset (to 0 and 400 points). With wrap over 5 items the offset stays as given: 5 gives
    // index 0, -1 gives 4, 7.4 rounds to 7 and gives 2, and -6.2 rounds to -6 and gives 4.
    Case cases[] = {
        {false, 2.4, 2, 240}, {false, 2.6, 3, 260}, {false, -3, 0, 0},   {false, 9, 4, 400},
        {true, 5, 0, 500},    {true, -1, 4, -100},  {true, 7.4, 2, 740}, {true, -6.2, 4, -620},
    };
    for (auto& c : cases) {
        source->wrap = c.wrap;
        carousel->reloadData();
        carousel->setScrollOffset(c.offset);
        EXPECT_EQ(carousel->currentItemIndex(), c.index) << c.wrap << " " << c.offset;
        // The offset in points is the offset in items times the item width of 100.
        EXPECT_DOUBLE_EQ(carousel->scrollOffsetInPoints(), c.offsetInPoints) << c.wrap << " " << c.offset;
    }
}

TEST_F(CarouselTest, PlaceholdersStandAtBothEndsOnlyWithoutWrap) {
    source->placeholders = 2;
    carousel->reloadData();
    // With two placeholders and no wrap, placeholder 0 stands before item 0, and at offset 0 only
    // items 0 and 1 are visible.
    EXPECT_EQ(carousel->viewWithTag(-100)->superview(), carousel); // before item 0
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{0, 1}));
    // At offset 4, the last item, placeholder 1 appears after the end. Index 5 has no item view.
    carousel->setScrollOffset(4);
    EXPECT_EQ(carousel->viewWithTag(-101)->superview(), carousel); // after the last item
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    EXPECT_EQ(carousel->itemViewAtIndex(5), nullptr);

    source->wrap = true;
    carousel->reloadData();
    // Wrapping drops the placeholders, and items from the far end (3 and 4) are loaded beside item
    // 0.
    EXPECT_EQ(carousel->numberOfPlaceholders(), 0);
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{0, 3, 4}));
}

TEST_F(CarouselTest, ItemCountIsReadOnlyAtReload) {
    carousel->reloadData();
    EXPECT_EQ(source->countReads, 1);
    // The count changes without a reload, so scrolling to 8 clamps to the 5 items read at reload
    // and gives index 4. The count is not read again.
    source->items = 9;
    carousel->scrollToItemAtIndex(8, false);
    carousel->layoutIfNeeded();
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    EXPECT_EQ(source->countReads, 1);
    carousel->reloadData();
    EXPECT_EQ(source->countReads, 2);
    carousel->scrollToItemAtIndex(8, false);
    EXPECT_EQ(carousel->currentItemIndex(), 8);
}

TEST_F(CarouselTest, ItemViewsExistOnlyForLoadedItemsAndReloadOneItem) {
    carousel->reloadData();
    EXPECT_EQ(carousel->itemViewAtIndex(1)->tag(), 1);
    // Only items near the offset have views; item 3 has none at offset 0.
    EXPECT_EQ(carousel->itemViewAtIndex(3), nullptr);
    auto former = carousel->itemViewAtIndex(1);
    auto untouched = carousel->itemViewAtIndex(0);
    // Only item 1's view is rebuilt: the old one leaves the carousel, item 0 keeps its view, and
    // the count is not re-read.
    carousel->reloadItemAtIndex(1, false);
    EXPECT_NE(carousel->itemViewAtIndex(1), former);
    EXPECT_EQ(former->superview(), nullptr);
    EXPECT_EQ(carousel->itemViewAtIndex(0), untouched);
    EXPECT_EQ(source->countReads, 1);
}

TEST_F(CarouselTest, ScrollToItemIsClampedAndWrapsTheShortestWay) {
    carousel->reloadData();
    // Index 12 clamps to 4, and the last callback after the animation is "end animation".
    carousel->scrollToItemAtIndex(12, true);
    loop().advance(1);
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    EXPECT_EQ(source->events.back(), "end animation");

    source->wrap = true;
    carousel->reloadData();
    carousel->setScrollOffset(0);
    // With wrap, going from 0 to 4 is one step left, to -1, rather than four steps right. So the
    // offset turns negative partway through.
    carousel->scrollToItemAtIndex(4, true);
    loop().advance(0.2);
    EXPECT_LT(carousel->scrollOffset(), 0); // going left, from 0 to -1
    loop().advance(1);
    EXPECT_EQ(carousel->currentItemIndex(), 4);
}

TEST_F(CarouselTest, ScrollReportsMayScrollAgainFromInside) {
    // A small fling factor keeps the travel after release short, so it does not carry far past the
    // jump to 3.
    carousel->setFlingFactor(0.1);
    carousel->reloadData();
    source->events.clear();
    bool jumped = false;
    source->onScroll = [&](ui::Carousel& c) {
        if (!jumped && c.scrollOffset() > 3) {
            jumped = true;
            c.scrollToItemAtIndex(3, false);
        }
    };
    drag(300, -50, 5); // 3.5 items to the left: the jump comes at 3.15, while the finger still moves
    loop().advance(2);
    EXPECT_TRUE(jumped);
    // The jump made inside carouselDidScroll holds: the carousel settles exactly on 3 and reports
    // each of indexes 1, 2 and 3 once.
    EXPECT_EQ(carousel->currentItemIndex(), 3);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 3);
    EXPECT_EQ(source->events.front(), "begin drag");
    EXPECT_EQ(source->events.back(), "end animation");
    // Every index change reported once, in order.
    std::vector<std::string> indexes;
    for (auto& event : source->events)
        if (event.starts_with("index"))
            indexes.push_back(event);
    EXPECT_EQ(indexes, (std::vector<std::string>{"index 1", "index 2", "index 3"}));
}

TEST_F(CarouselTest, DragSettlesOnAnItemAndFlingsByTheFactor) {
    carousel->reloadData();
    // 70 points is 0.7 items, which rounds to item 1.
    drag(200, 130, 1); // 0.7 items slowly: settles on item 1
    loop().advance(1);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
    EXPECT_EQ(source->events.back(), "end animation");

    // A quick flick: 100 points in 0.05 s is 20 items per second at the finger.
    carousel->setFlingFactor(0.1);
    carousel->setScrollOffset(0);
    // 60 points in 0.03 s is the same 20 items per second. Only the fling factor differs between
    // the two runs, and the larger factor must travel further.
    drag(200, 140, 0.03);
    loop().advance(2);
    double slow = carousel->scrollOffset();
    carousel->setFlingFactor(1);
    carousel->setScrollOffset(0);
    drag(200, 140, 0.03);
    loop().advance(3);
    EXPECT_LT(slow, carousel->scrollOffset());
    // The fling still comes to rest on a whole item.
    EXPECT_EQ(carousel->scrollOffset(), std::round(carousel->scrollOffset()));
}

TEST_F(CarouselTest, WithoutBounceADragStopsAtTheEnds) {
    // Without bounce, dragging right at the start keeps the offset at 0. With bounce it goes
    // negative but stays short of bounceDistance, then springs back to 0.
    carousel->setBounces(false);
    carousel->reloadData();
    drag(100, 300, 1);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 0);
    carousel->setBounces(true);
    drag(100, 300, 1);
    EXPECT_LT(carousel->scrollOffset(), 0);
    EXPECT_GT(carousel->scrollOffset(), -carousel->bounceDistance());
    loop().advance(1);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 0);
}

TEST_F(CarouselTest, TapSelectsAnItemButNotThroughAButtonInside) {
    carousel->reloadData();
    // The carousel spans y 100 to 300, so y 200 is its middle. Item 0 is centred at x 160 (110 to
    // 210), so item 1's centre is at 260. The 80-point item runs from y 160, which puts its button
    // at x 110–140, y 160–190, and (115, 165) lands on it.
    tap({160, 200});          // the centre of item 0
    tap({260, 200});          // item 1, to the right
    tap({160 - 50 + 5, 165}); // the button in item 0's corner
    // The tap on the button selects nothing; only the two plain taps select their items.
    EXPECT_EQ(source->selected, (std::vector<int>{0, 1}));
}

TEST_F(CarouselTest, CylinderTurnsOffCentreItemsAboutTheVerticalAxis) {
    carousel->setType(ui::CarouselType::Cylinder);
    carousel->reloadData();
    carousel->setScrollOffset(1);
    auto centre = carousel->itemViewAtIndex(1)->transform();
    auto right = carousel->itemViewAtIndex(2)->transform();
    // Neighbouring items are turned by pi / 5.
    double angle = std::numbers::pi / 5; // one of ten slots
    EXPECT_NEAR(centre.m[0][0], 1, 1e-9);
    // The centre item is not rotated and carries only the perspective term in m34.
    EXPECT_NEAR(centre.m34(), ui::Carousel::perspective, 1e-12);
    EXPECT_NEAR(right.m[0][0], std::cos(angle), 1e-9);
    EXPECT_NEAR(right.m[2][0], std::sin(angle), 1e-9);
    // The axis lies half an item over tan 18° behind: the item's centre moves right and back.
    double radius = 50 / std::tan(angle / 2);
    EXPECT_NEAR(right.m[3][0], radius * std::sin(angle), 1e-6);
    EXPECT_NEAR(right.m[3][2], radius * std::cos(angle) - radius, 1e-6);

    carousel->setType(ui::CarouselType::Linear);
    // In Linear mode at offset 1, item 2 sits one item width (100) to the right, with no rotation.
    EXPECT_EQ(carousel->itemViewAtIndex(2)->transform(), ui::Transform3D::translation(100, 0, 0));
}

} // namespace
