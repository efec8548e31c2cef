/*
 * Tests RouteSteps, which builds screens by registered class name. It shows them by pushing onto
 * the caller's stack, by swapping the drawer's centre, or by choosing between the two. Test
 * screens are registered with their parents' names so lookups and subclass checks work, and
 * DestinationScreen records its entry fields at viewDidLoad. RouteStepsTest keeps only a weak hold
 * on home's stack, so a test can tell when a swap frees it. RouteLayoutTest writes layout files
 * into a scratch folder to check which layout a screen loads on each screen size.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/Device.h"
#include "platform/ui/Resources.h"
#include "shell/RouteSteps.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScreenHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testing_support::ScreenTest;

class DestinationScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "DestinationScreen"; }
    // Names the two fields a route may set on this screen.
    const EntryProperties& entryProperties() const override {
        static const auto table = EntryProperties()
                                      .property("m_str_keyword", &DestinationScreen::m_str_keyword)
                                      .property("m_int_lookID", &DestinationScreen::m_int_lookID);
        return table;
    }

    std::string m_str_keyword;
    int32_t m_int_lookID{0};
    std::string keywordAtLoad;
    int32_t lookIDAtLoad{-1};

protected:
    // Copies the fields at load, so a test can tell they were already set when the view loaded.
    void viewDidLoad() override {
        BRVBaseViewController::viewDidLoad();
        keywordAtLoad = m_str_keyword;
        lookIDAtLoad = m_int_lookID;
    }
};

class TallScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "TallScreen"; }
};

class WatchedScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "WatchedScreen"; }
};

class WatchedSubclass : public WatchedScreen {
public:
    std::string className() const override { return "WatchedSubclass"; }
};

class OtherWatchedScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "OtherWatchedScreen"; }
};

// The screens of these tests, known by name as the subsystems' screens are.
void registerTestScreens() {
    auto& registry = core::ClassRegistry::shared();
    // Each class is added with its parent's name, giving the ancestry that the subclass case below
    // relies on.
    registry.add<BRVBaseViewController>("BRVBaseViewController", "ViewController");
    registry.add<DestinationScreen>("DestinationScreen", "BRVBaseViewController");
    registry.add<TallScreen>("TallScreen", "BRVBaseViewController");
    registry.add<WatchedScreen>("WatchedScreen", "BRVBaseViewController");
    registry.add<WatchedSubclass>("WatchedSubclass", "WatchedScreen");
    registry.add<OtherWatchedScreen>("OtherWatchedScreen", "BRVBaseViewController");
}

// A home screen in the drawer's centre, whose stack only the drawer holds.
class RouteStepsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerTestScreens();
        show();
        homeStack = navigation;
        // Dropping the fixture's own reference leaves the drawer as the stack's only owner, so
        // homeStack expires when the drawer releases it.
        navigation.reset();
    }

    // make builds a screen by its registered name; the cast gives null if that name does not yield
    // a DestinationScreen.
    static std::shared_ptr<DestinationScreen> destination() {
        return std::dynamic_pointer_cast<DestinationScreen>(
            RouteSteps::make("DestinationScreen", ScreenLayout::Plain));
    }

    // Whether the destination became the new root of a new drawer centre.
    bool swappedTo(const std::shared_ptr<ui::ViewController>& screen) const {
        auto stack = std::dynamic_pointer_cast<BRVNavigationController>(drawer->centerViewController());
        // Besides holding exactly the screen, the centre must be a stack other than home's.
        return stack && stack != homeStack.lock() &&
               stack->viewControllers() == std::vector<std::shared_ptr<ui::ViewController>>{screen};
    }

    std::weak_ptr<BRVNavigationController> homeStack;
};

TEST_F(RouteStepsTest, PushGoesAnimatedOntoTheCallersStack) {
    auto stack = homeStack.lock();
    auto screen = destination();
    // The push is animated: the stack is mid-transition right after the call and shows the screen
    // on top one second later.
    RouteSteps::push(home, screen);
    EXPECT_TRUE(stack->isTransitioning());
    driver->advance(1);
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(drawer->centerViewController(), stack);
    EXPECT_TRUE(screen->view()->window());
}

// A caller on no stack, or a null caller, pushes nothing. The destination is released and home's
// stack and the centre are unchanged.
TEST_F(RouteStepsTest, PushWithoutAStackShowsNothing) {
    auto loose = std::make_shared<BRVBaseViewController>();
    for (auto const& caller :
         {std::shared_ptr<ui::ViewController>(loose), std::shared_ptr<ui::ViewController>()}) {
        auto screen = destination();
        std::weak_ptr<DestinationScreen> watch = screen;
        RouteSteps::push(caller, std::move(screen));
        driver->advance(1);
        // Nothing kept the moved screen, so it is freed.
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(homeStack.lock()->viewControllers().size(), 1u);
        EXPECT_EQ(drawer->centerViewController(), homeStack.lock());
    }
}

TEST_F(RouteStepsTest, SwapMakesANewCentreClosingTheDrawerAndReleasesTheOldStack) {
    // Opens the left drawer first so the test can see the swap close it.
    drawer->openDrawerSide(ui::DrawerSide::Left, false);
    driver->advance(1);
    ASSERT_EQ(drawer->openSide(), ui::DrawerSide::Left);

    auto screen = destination();
    RouteSteps::swapCentre(screen);
    EXPECT_TRUE(swappedTo(screen));
    // The old stack lives on until the close animation finishes, then is freed.
    EXPECT_FALSE(homeStack.expired());
    EXPECT_TRUE(drawer->isAnimating());
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
    EXPECT_TRUE(screen->view()->window());
    EXPECT_TRUE(homeStack.expired());
}

TEST_F(RouteStepsTest, SwapWithoutADrawerDoesNothing) {
    // Two ways to have no drawer are tried: first the installed links lose their drawer, then no
    // links are installed at all.
    links->drawer.reset();
    RouteSteps::swapCentre(destination());
    ShellLinks::install(nullptr);
    RouteSteps::swapCentre(destination());
    driver->advance(1);
    EXPECT_EQ(drawer->centerViewController(), homeStack.lock());
}

TEST_F(RouteStepsTest, PushOrSwapLooksForTheWatchedClassesOnTheCallersStack) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<BRVBaseViewController>> above;
        bool pushes;
    };
    // The destination is pushed when any screen on the caller's stack, the caller or one below it,
    // is a watched class or a subclass of one. Otherwise the centre is swapped and the caller's
    // stack left as it was. In the "watched below the caller" row the caller is TallScreen,
    // sitting over a WatchedScreen.
    std::vector<Case> cases = {
        {"home only", {}, false},
        {"other screens", {std::make_shared<TallScreen>(), std::make_shared<DestinationScreen>()}, false},
        {"watched", {std::make_shared<WatchedScreen>()}, true},
        {"subclass of watched", {std::make_shared<WatchedSubclass>()}, true},
        {"second watched class", {std::make_shared<OtherWatchedScreen>()}, true},
        {"watched below the caller",
         {std::make_shared<WatchedScreen>(), std::make_shared<TallScreen>()},
         true},
        {"both watched", {std::make_shared<OtherWatchedScreen>(), std::make_shared<WatchedSubclass>()}, true},
    };
    for (auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto root = std::make_shared<BRVBaseViewController>();
        auto stack = BRVNavigationController::withRoot(root);
        for (auto& screen : testCase.above)
            stack->pushViewController(screen, false);
        // Each case gets its own stack as the drawer's centre, settled before routing.
        drawer->setCenterViewController(stack, false);
        driver->advance(1);

        auto caller = stack->topViewController();
        auto screen = destination();
        RouteSteps::pushOrSwap(caller, screen, {"WatchedScreen", "OtherWatchedScreen"});
        driver->advance(1);
        if (testCase.pushes) {
            EXPECT_EQ(drawer->centerViewController(), stack);
            EXPECT_EQ(stack->topViewController(), screen);
        } else {
            EXPECT_TRUE(swappedTo(screen));
            EXPECT_EQ(stack->topViewController(), caller);
        }
    }
}

// With a loose or null caller there is no stack to search, so the route swaps even though the
// loose caller is itself a watched class.
TEST_F(RouteStepsTest, PushOrSwapWithoutACallersStackSwaps) {
    auto loose = std::make_shared<WatchedScreen>();
    for (auto const& caller :
         {std::shared_ptr<ui::ViewController>(loose), std::shared_ptr<ui::ViewController>()}) {
        auto screen = destination();
        RouteSteps::pushOrSwap(caller, screen, {"WatchedScreen"});
        EXPECT_TRUE(swappedTo(screen));
    }
}

// Entry values are set by name on the new screen before its view loads, so viewDidLoad sees them.
TEST_F(RouteStepsTest, ARouteSetsTheEntryPropertiesBeforeTheViewLoads) {
    RouteSteps::open(home, {ScreenLayout::Plain, ShownBy::Push, {}, "DestinationScreen"},
                     {{"m_str_keyword", "口红"}, {"m_int_lookID", 42}});
    driver->advance(1);
    auto screen = std::dynamic_pointer_cast<DestinationScreen>(homeStack.lock()->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->keywordAtLoad, "口红");
    EXPECT_EQ(screen->lookIDAtLoad, 42);
}

TEST_F(RouteStepsTest, ARouteShowsItsScreenByItsWay) {
    const Route destinationRoute{ScreenLayout::Plain, ShownBy::Swap, {}, "DestinationScreen"};
    // A Swap route takes effect at once, with no driver advance, and the new centre holds the
    // screen.
    RouteSteps::open(home, destinationRoute);
    auto swapped = std::dynamic_pointer_cast<BRVNavigationController>(drawer->centerViewController());
    ASSERT_NE(swapped, homeStack.lock());
    EXPECT_EQ(swapped->topViewController()->className(), "DestinationScreen");

    // The route's third field lists destinationRoute, whose screen is the caller here, so
    // TallScreen is pushed onto the swapped stack rather than swapping again.
    RouteSteps::open(swapped->topViewController(),
                     {ScreenLayout::Plain, ShownBy::PushOrSwap, {&destinationRoute}, "TallScreen"});
    driver->advance(1);
    EXPECT_EQ(drawer->centerViewController(), swapped);
    EXPECT_EQ(swapped->topViewController()->className(), "TallScreen");
}

TEST_F(RouteStepsTest, AnUnknownScreenShowsNothingAndAnUnknownEntryIsAFaultOfTheRoute) {
    // "": a row that no registration has bound to a class.
    for (auto name : {"NoSuchScreen", "UIHyperlinksButton", ""}) {
        // An unknown name opens nothing and make returns null for it, including the empty name.
        RouteSteps::open(home, {ScreenLayout::Plain, ShownBy::Push, {}, name});
        EXPECT_EQ(RouteSteps::make(name, ScreenLayout::Plain), nullptr);
    }
    driver->advance(1);
    EXPECT_EQ(homeStack.lock()->viewControllers().size(), 1u);

    const Route destinationRoute{ScreenLayout::Plain, ShownBy::Push, {}, "DestinationScreen"};
    // An unknown entry name or a value of the wrong kind makes open throw, and nothing is pushed.
    EXPECT_THROW(RouteSteps::open(home, destinationRoute, {{"m_str_missing", "x"}}), std::invalid_argument);
    EXPECT_THROW(RouteSteps::open(home, destinationRoute, {{"m_int_lookID", "42"}}), std::invalid_argument);
    driver->advance(1);
    EXPECT_EQ(homeStack.lock()->viewControllers().size(), 1u);
}

class RouteLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestScreens();
        std::filesystem::create_directories(m_folder / "layouts");
        // Only TallScreen's plain and _i5 layouts exist, plus DestinationScreen_i5.
        // DestinationScreen with the Plain layout must therefore not pick up its _i5 file.
        for (auto name : {"TallScreen", "TallScreen_i5", "DestinationScreen_i5"})
            std::ofstream(m_folder / "layouts" / (std::string(name) + ".json"))
                << R"({"objects": [{"class": "View", "frame": [0, 0, 320, 548]}]})";
        ui::Resources::setFolder(m_folder);
    }
    void TearDown() override {
        ui::Resources::setFolder({});
        // Puts the screen mode back to 640 by 1136 after the cases change it.
        core::Device::setScreenMode(core::PixelSize{640, 1136});
    }

    testing_support::ScratchFolder m_folder{"route-layouts"};
};

TEST_F(RouteLayoutTest, TallScreensLoadTheirSecondLayoutOnlyOnATallScreen) {
    struct Case {
        std::optional<core::PixelSize> mode;
        const char* tall;
    };
    // Only the 640 by 1136 mode loads the _i5 layout. 960 high, 320 by 480 and no mode at all all
    // load the plain one.
    for (auto const& [mode, tall] :
         {Case{core::PixelSize{640, 1136}, "TallScreen_i5"}, Case{core::PixelSize{640, 960}, "TallScreen"},
          Case{core::PixelSize{320, 480}, "TallScreen"}, Case{std::nullopt, "TallScreen"}}) {
        SCOPED_TRACE(tall);
        core::Device::setScreenMode(mode);
        EXPECT_EQ(RouteSteps::make("TallScreen", ScreenLayout::Tall)->layoutName(), tall);
        EXPECT_EQ(RouteSteps::make("DestinationScreen", ScreenLayout::Plain)->layoutName(),
                  "DestinationScreen");
    }
}

} // namespace
