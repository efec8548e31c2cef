/*
 * Tests the tab strip. It is a bar of tab buttons over a content area whose views come from a
 * delegate, with a sliding marker under the selected tab and a painted fill that leaves a
 * tab-shaped window round it. RecordingTabsOwner answers the delegate calls from settable fields
 * and logs each height query, view request and selection, so tests can check the order of
 * callbacks. The fixture keeps a key window for taps, while paintStrip and the path test drive
 * TabsView alone.
 */
#include "looks/EGViewsTabBar.h"
#include "looks/TabsView.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Button.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// Each optional left empty means no answer from the owner, so the strip falls back to its own
// choice.
class RecordingTabsOwner : public EGViewsTabBarDelegate {
public:
    int tabs{3};
    std::optional<int> initialTab;
    std::optional<double> height;
    std::optional<ui::Color> color;
    std::optional<std::vector<ui::Color>> gradient;
    std::optional<ui::Image> image;
    Events events;
    std::vector<std::shared_ptr<ui::View>> made;

    int viewsTabBarNumberOfTabs(EGViewsTabBar&) override { return tabs; }
    // Every request builds a new 320 by 150 view tagged 100 plus the index, so shownTags tells
    // which tab's view shows and made counts how many views were built.
    std::shared_ptr<ui::View> viewsTabBarViewForTabIndex(EGViewsTabBar&, int index) override {
        events.push_back("view " + std::to_string(index));
        made.push_back(std::make_shared<ui::View>(ui::Rect{0, 0, 320, 150}));
        made.back()->setTag(100 + index);
        return made.back();
    }
    std::optional<int> viewsTabBarInitialTab(EGViewsTabBar&) override { return initialTab; }
    std::optional<ui::Color> viewsTabBarBackgroundColor(EGViewsTabBar&) override { return color; }
    std::optional<std::vector<ui::Color>> viewsTabBarBackgroundGradient(EGViewsTabBar&) override {
        return gradient;
    }
    std::optional<ui::Image> viewsTabBarBackgroundImage(EGViewsTabBar&) override { return image; }
    std::optional<double> viewsTabBarHeight(EGViewsTabBar&) override {
        events.push_back("height");
        return height;
    }
    void viewsTabBarDidSelectTabNumber(EGViewsTabBar&, int index) override {
        events.push_back("selected " + std::to_string(index));
    }
};

class TabStripTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<EGViewsTabBar> makeStrip() {
        // Added to the window so driver taps can reach its buttons.
        auto strip = EGViewsTabBar::initWithFrame({0, 300, 320, 197}, owner);
        window->addSubview(strip);
        return strip;
    }

    // Tab buttons are subviews of the tabs view tagged with their index; null when no button has
    // that tag.
    std::shared_ptr<ui::Button> button(const EGViewsTabBar& strip, int tab) const {
        for (auto& view : strip.tabsView()->subviews()) {
            auto found = std::dynamic_pointer_cast<ui::Button>(view);
            if (found && found->tag() == tab)
                return found;
        }
        return nullptr;
    }

    std::vector<int> shownTags(const EGViewsTabBar& strip) const {
        std::vector<int> tags;
        for (auto& view : strip.contentView()->subviews())
            tags.push_back(view->tag());
        return tags;
    }

    // Declared before driver, so the window already exists when driver is built from it in member
    // order.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    testing_support::UiDriver driver{window};
    std::shared_ptr<RecordingTabsOwner> owner = std::make_shared<RecordingTabsOwner>();
};

TEST_F(TabStripTest, TheFirstTabIsSelectedWhileTheStripIsMade) {
    auto strip = EGViewsTabBar::initWithFrame({0, 0, 320, 197}, owner);
    // Construction alone queries the height, builds tab 0's view and reports tab 0 selected, in
    // that order.
    EXPECT_EQ(owner->events, (Events{"height", "view 0", "selected 0"}));
    EXPECT_EQ(strip->selectedTab(), 0);
    EXPECT_EQ(shownTags(*strip), std::vector<int>{100});
    // Tab 0's rect is 107 wide from x 0, rising 3 above the strip and 45 high.
    EXPECT_EQ(strip->tabsView()->selectedRect(), (ui::Rect{0, -3, 107, 45}));

    owner->events.clear();
    // An initial tab from the owner takes tab 0's place in the same sequence.
    owner->initialTab = 2;
    auto other = EGViewsTabBar::initWithFrame({0, 0, 320, 197}, owner);
    EXPECT_EQ(owner->events, (Events{"height", "view 2", "selected 2"}));
    EXPECT_EQ(other->selectedTab(), 2);
}

TEST_F(TabStripTest, ATabsViewIsMadeOnceAndATapOnTheSelectedTabIsStillReported) {
    auto strip = makeStrip();
    owner->events.clear();
    // Tab 1 is built on its first visit only, since tab 0 was built during construction, and
    // repeat taps on the selected tab are still reported.
    for (int tab : {1, 0, 1, 1})
        ASSERT_TRUE(driver.tap(button(*strip, tab)));
    EXPECT_EQ(owner->events, (Events{"view 1", "selected 1", "selected 0", "selected 1", "selected 1"}));
    EXPECT_EQ(shownTags(*strip), std::vector<int>{101});
    EXPECT_EQ(owner->made.size(), 2u);
    // The selected rect moves to tab 1, one step of 107 along.
    EXPECT_EQ(strip->tabsView()->selectedRect(), (ui::Rect{107, -3, 107, 45}));

    // After the cache is cleared, the next visit to tab 0 builds its view again just before its
    // selection is reported.
    strip->clearCache();
    ASSERT_TRUE(driver.tap(button(*strip, 0)));
    EXPECT_EQ(owner->events.back(), "selected 0");
    EXPECT_EQ(owner->events[owner->events.size() - 2], "view 0") << "forgotten, made again";
}

TEST_F(TabStripTest, TheMarkerSlidesUnderTheSelectedTab) {
    auto strip = makeStrip();
    // The marker's frame is 130.5 wide, half the 261 width of its image, and 45 high like the bar.
    ASSERT_EQ(strip->slideImageView()->image().size().width, 261);
    EXPECT_EQ(strip->slideImageView()->frame().size, (ui::Size{130.5, 45}));
    for (auto [tab, x] : {std::pair{1, 107.0}, {2, 214.0}, {0, 0.0}}) {
        driver.tap(button(*strip, tab));
        // Advancing by the marker's animation time brings both the model frame and the presented
        // frame to the tab's x: 107 per tab, so 214 for tab 2.
        driver.advance(EGViewsTabBar::markerSeconds);
        EXPECT_EQ(strip->slideImageView()->frame().x(), x) << tab;
        EXPECT_EQ(strip->slideImageView()->presentationState().frame.x(), x) << tab;
    }
}

TEST_F(TabStripTest, TheStripKeepsItsHeightAndLiesOverTheContentArea) {
    // The owner asks for 60, yet the tabs view stays 45 high. The content starts at 40, under the
    // bar's lower 5 points, and is 197 minus 40, so 157, high.
    owner->height = 60;
    auto strip = makeStrip();
    EXPECT_EQ(strip->tabsView()->frame(), (ui::Rect{0, 0, 320, 45}));
    EXPECT_EQ(strip->contentView()->frame(), (ui::Rect{0, 40, 320, 157}));
    // The tabs view is the last subview, so it draws over the content's top edge, with its shadow
    // falling 2 points down.
    EXPECT_EQ(strip->subviews().back(), strip->tabsView());
    EXPECT_EQ(strip->tabsView()->layer().shadowOpacity, 0.8);
    EXPECT_EQ(strip->tabsView()->layer().shadowOffset, (ui::Size{0, 2}));
}

TEST_F(TabStripTest, TabsPastTheThreeTitlesHaveNone) {
    owner->tabs = 5;
    auto strip = makeStrip();
    std::vector<std::string> titles;
    for (int tab = 0; tab < 5; ++tab)
        titles.push_back(button(*strip, tab)->currentTitle());
    // Only the first three tabs get titles, and tab 4 still sits at 4 times 107, so 428.
    EXPECT_EQ(titles, (std::vector<std::string>{"评论", "相关妆艺", "相关产品", "", ""}));
    EXPECT_EQ(button(*strip, 4)->frame().x(), 428);
    // An index outside the titled range, such as -1, gives an empty title.
    EXPECT_EQ(EGViewsTabBar::titleOfTab(-1), "");
}

TEST_F(TabStripTest, TheFillIsTheFirstTheOwnerGivesOfImageGradientAndColour) {
    ui::Image pattern{
        std::make_shared<const gfx::Image>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 255}), "", {}};
    owner->color = ui::Color::redColor();
    owner->gradient = std::vector{ui::Color::blueColor(), ui::Color::whiteColor()};
    owner->image = pattern;
    // With image, gradient and colour all given, the image wins. Dropping it leaves the gradient,
    // dropping that leaves the colour, and with none the bar is light grey.
    EXPECT_EQ(makeStrip()->tabsView()->barBackgroundImage(), pattern);
    owner->image.reset();
    auto gradientStrip = makeStrip();
    EXPECT_FALSE(gradientStrip->tabsView()->barBackgroundImage());
    EXPECT_EQ(gradientStrip->tabsView()->gradientColors().size(), 2u);
    owner->gradient.reset();
    EXPECT_EQ(makeStrip()->tabsView()->barBackgroundColor(), ui::Color::redColor());
    owner->color.reset();
    EXPECT_EQ(makeStrip()->tabsView()->barBackgroundColor(), ui::Color::lightGray());
}

// The strip's own painting, without the pictures over it, for tab 1 selected.
gfx::Image paintStrip(const std::function<void(TabsView&)>& fill) {
    // Selects tab 1's rect by hand and paints at scale 1 onto a canvas cleared to fully
    // transparent, so unpainted pixels read 0.
    auto strip = TabsView::initWithFrame({0, 0, 320, 45});
    strip->setSelectedRect({107, -3, 107, 45});
    fill(*strip);
    gfx::Canvas canvas(320, 45, 1);
    canvas.reset({0, 0, 0, 0});
    strip->draw(canvas, strip->bounds());
    return canvas.image();
}

TEST_F(TabStripTest, TheFillLeavesATabShapedWindowAroundTheSelectedTab) {
    auto coloured = paintStrip([](TabsView& strip) { strip.setBarBackgroundColor(ui::Color::redColor()); });
    struct Point {
        int x, y;
        bool filled;
    };
    // The window's sides stand at x 92 and 228 and flare out at its foot.
    for (auto [x, y, filled] :
         {Point{40, 20, true}, Point{300, 20, true}, Point{160, 1, false}, Point{160, 44, false},
          Point{93, 20, false}, Point{91, 20, true}, Point{227, 20, false}, Point{229, 20, true},
          Point{88, 44, false}, Point{83, 44, true}, Point{88, 30, true}}) {
        // Points just inside the window (93 and 227) stay clear while those just outside (91 and
        // 229) are red. At the foot the window widens, so x 88 is clear at row 44 but red at row
        // 30. Filled pixels must be exactly opaque red and unfilled ones must have zero in the low
        // alpha byte.
        EXPECT_EQ(coloured.pixelAt(x, y) == 0xFF0000FFu, filled) << x << ", " << y;
        if (!filled) {
            EXPECT_EQ(coloured.pixelAt(x, y) & 0xFF, 0u) << x << ", " << y << " shows through";
        }
    }

    auto graded = paintStrip([](TabsView& strip) {
        strip.setGradientColors({ui::Color::redColor(), ui::Color::blueColor()});
    });
    // In the packed pixel red is the top byte and blue the third, so the gradient runs from red at
    // row 0 to blue at row 44.
    EXPECT_GT(graded.pixelAt(40, 0) >> 24, 0xF0u) << "red at the top";
    EXPECT_GT(graded.pixelAt(40, 44) >> 8 & 0xFF, 0xF0u) << "blue at the foot";
    // Even with a gradient, the pixel inside the window stays fully zero.
    EXPECT_EQ(graded.pixelAt(160, 20), 0u) << "the window stays clear";

    auto clear = paintStrip([](TabsView& strip) { strip.setBarBackgroundColor(ui::Color::clear()); });
    // A clear colour paints nothing, so pixels outside the window stay zero too.
    EXPECT_EQ(clear.pixelAt(40, 20), 0u);
}

TEST_F(TabStripTest, TheTabsPathTurnsItsCornersAtTheirTangentPoints) {
    auto strip = TabsView::initWithFrame({0, 0, 320, 45});
    // Arcs come in order: left foot, top left, top right, right foot. The foot arcs turn over 8
    // points, between y 45 and 37, and the top arcs over 12, between y -1 and the top at -13; each
    // start and end is a tangent point on a straight edge.
    auto path = strip->makeTabsPath({87.5, -13, 146, 45});
    std::vector<gfx::Path::Corner> arcs;
    for (auto& element : path.elements()) {
        if (element.kind == gfx::Path::Element::Kind::Arc)
            arcs.push_back(element.arc);
    }
    ASSERT_EQ(arcs.size(), 4u);
    struct Expected {
        gfx::Point start, end;
    };
    // The tab's left edge at x 92, right edge at 228, top at -13, foot flaring out to 87 and 233.
    const Expected expected[] = {
        {{84, 45}, {92, 37}}, {{92, -1}, {104, -13}}, {{216, -13}, {228, -1}}, {{228, 37}, {236, 45}}};
    // The 1e-9 tolerance demands the tangent points exactly, not just close to them.
    for (size_t corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(arcs[corner].start.x, expected[corner].start.x, 1e-9) << corner;
        EXPECT_NEAR(arcs[corner].start.y, expected[corner].start.y, 1e-9) << corner;
        EXPECT_NEAR(arcs[corner].end.x, expected[corner].end.x, 1e-9) << corner;
        EXPECT_NEAR(arcs[corner].end.y, expected[corner].end.y, 1e-9) << corner;
    }
}

} // namespace
