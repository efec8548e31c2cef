/*
 * Tests the introduction pages controller, BRVViewController. Loading its view picks four pictures
 * by screen mode, sets them side by side in a paging scroll view, and keeps a page control in step
 * with the scroll offset. Each test makes a controller, forces its view, and reads the bound views
 * through the layout connections. Later tests put the pages in a window and drive drags and taps
 * through UiDriver. They check the dot's contrast in a rendered frame, the fade-out and removal of
 * the pages, and that an app launch shows the pages only the first time.
 */
#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVViewController.h"
#include "looks/LooksClasses.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "shell/UIViewIXIExtensions.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace {

class IntroductionPagesTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        // Registers the looks module's classes, before any test loads a view.
        registerLooksClasses();
    }
    void TearDown() override {
        // Screen mode and bounds are global, and several tests change them. Restoring the 640x1136
        // mode and its 320x568 points stops one test's screen from leaking into the next.
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        ui::Screen::setBounds({0, 0, 320, 568});
        LoopTest::TearDown();
    }
};

// The view bound to the pages' outlet.
template <typename View>
std::shared_ptr<View> outletOf(const BRVViewController& pages, const char* name) {
    // read gives every view bound to the name. An unbound name gives an empty list and so a null
    // pointer. A view of another type also gives null, through the dynamic cast.
    auto views = pages.layoutConnections().read(pages, name);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<View>(views.front());
}

std::shared_ptr<ui::ScrollView> scrollOf(const BRVViewController& pages) {
    return outletOf<ui::ScrollView>(pages, "m_scrollView");
}

std::shared_ptr<ui::PageControl> dotsOf(const BRVViewController& pages) {
    return outletOf<ui::PageControl>(pages, "m_pageControl");
}

// Counts the taps on the app's control beneath the pages.
class TapCounter : public core::Object {
public:
    // The control passed in is ignored; only the count matters.
    void tapped(std::shared_ptr<ui::Control>) { ++taps; }
    int taps{0};
};

// The screen mode the device reports, or none at all; the screen height in points; and the suffix
// expected after each picture's name.
struct ModeCase {
    std::optional<core::PixelSize> mode;
    double screenHeight;
    const char* suffix;
};

TEST_F(IntroductionPagesTest, PicturesFollowTheScreenModeAndLieSideBySide) {
    // Only the 568-point screen takes the plain names. A 960-pixel mode, or no known mode, takes
    // the "_i5" pictures. For example, page index 2 on the 480-point screen expects "Intro_3_i5".
    const ModeCase cases[] = {
        {core::PixelSize{640, 1136}, 568, ""},
        {core::PixelSize{640, 960}, 480, "_i5"},
        {std::nullopt, 480, "_i5"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screenHeight);
        core::Device::setScreenMode(row.mode);
        ui::Screen::setBounds({0, 0, 320, row.screenHeight});
        auto pages = std::make_shared<BRVViewController>();
        // Reading view() loads the view, which binds the outlets read below.
        pages->view();
        const std::shared_ptr<ui::ImageView> pictures[] = {
            outletOf<ui::ImageView>(*pages, "m_imgV_1"), outletOf<ui::ImageView>(*pages, "m_imgV_2"),
            outletOf<ui::ImageView>(*pages, "m_imgV_3"), outletOf<ui::ImageView>(*pages, "m_imgV_4")};
        for (int page = 0; page < 4; ++page) {
            EXPECT_EQ(pictures[page]->image().name, "Intro_" + std::to_string(page + 1) + row.suffix);
            EXPECT_FALSE(pictures[page]->image().bitmap == nullptr);
            // Pictures lie one screen width apart, so the fourth starts at 3 × 320 = 960. The
            // content is 4 × 320 = 1280 wide.
            EXPECT_EQ(UIViewIXIExtensions::frameX(pictures[page]), page * 320.0);
        }
        EXPECT_EQ(scrollOf(*pages)->contentSize(), (ui::Size{1280, row.screenHeight}));
        EXPECT_TRUE(scrollOf(*pages)->isPagingEnabled());
        EXPECT_FALSE(scrollOf(*pages)->bounces());
        EXPECT_EQ(dotsOf(*pages)->numberOfPages(), 4);
    }
}

TEST_F(IntroductionPagesTest, DotsMoveOnlyWhenTheOffsetRestsOnAPage) {
    auto pages = std::make_shared<BRVViewController>();
    pages->view();
    // Rows run in order, and each expectation carries over from the row before. 500 lies between
    // pages 1 and 2, so the dot stays at 1. 959.5 comes after 960 and is not a multiple of 320, so
    // the dot stays at 3.
    const std::pair<double, int> offsets[] = {{320, 1}, {500, 1}, {960, 3}, {959.5, 3}, {640, 2}, {0, 0}};
    for (auto [offset, page] : offsets) {
        SCOPED_TRACE(offset);
        scrollOf(*pages)->setContentOffset({offset, 0});
        EXPECT_EQ(dotsOf(*pages)->currentPage(), page);
    }
}

// The relative luminance of a pixel 0xRRGGBBAA drawn opaque.
double luminanceOf(std::uint32_t pixel) {
    auto linear = [pixel](int shift) {
        double channel = ((pixel >> shift) & 0xff) / 255.0;
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(24) + 0.7152 * linear(16) + 0.0722 * linear(8);
}

// Swiped to each page, on both screens: the current dot stands out from the picture around it, as a
// control must (3:1); the swipe on past the last page leaves no scroll bar behind.
TEST_F(IntroductionPagesTest, TheCurrentDotStandsOutOnEveryPageAndNoBarStaysBehind) {
    for (double height : {568.0, 480.0}) {
        // The pixel mode is twice the points, to match the renderer's scale of 2 below.
        core::Device::setScreenMode(core::PixelSize{640, height * 2});
        ui::Screen::setBounds({0, 0, 320, height});
        auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, height});
        window->makeKeyAndVisible();
        auto pages = std::make_shared<BRVViewController>();
        window->addSubview(pages->view());
        testing_support::UiDriver driver(window);
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE(std::to_string(height) + " page " + std::to_string(page));
            // Each drag below moves one page, so the current dot must equal the loop index. The
            // ASSERT stops the loop before it reads a dot at a wrong index.
            ASSERT_EQ(dotsOf(*pages)->currentPage(), page);
            constexpr double scale = 2;
            auto drawn = ui::Renderer(scale).render(*window);
            // The dot is taken as the page control's subview at the page index. Its centre is
            // converted to window coordinates because the renderer draws the whole window.
            auto dot = dotsOf(*pages)->subviews()[page];
            auto centre = dot->convertRectTo(dot->bounds(), nullptr).center();
            double ink = luminanceOf(drawn.pixelAt(int(centre.x * scale), int(centre.y * scale)));
            // The ground is sampled 12 points above the dot's centre.
            double ground = luminanceOf(drawn.pixelAt(int(centre.x * scale), int((centre.y - 12) * scale)));
            // Contrast ratio (L1 + 0.05) / (L2 + 0.05), with the lighter luminance on top. White
            // on black gives 1.05 / 0.05 = 21; the floor here is 3.
            EXPECT_GE((std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05), 3);
            // A 280-point drag to the left turns one page. On the last page it tries to scroll
            // past the end. Advancing a second lets the scroll settle and the indicator fade.
            driver.drag({300, height / 2}, {20, height / 2});
            driver.advance(1);
        }
        // The final drag leaves the offset on the fourth page, at 3 × 320.
        EXPECT_EQ(scrollOf(*pages)->contentOffset().x, 960);
        EXPECT_EQ(scrollOf(*pages)->scrollIndicators().horizontal()->alpha(), 0);
    }
}

TEST_F(IntroductionPagesTest, RemovingFadesThePagesOutAndLeavesTheAppBeneathUsable) {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    auto appButton = std::make_shared<ui::Button>(ui::Rect{100, 200, 120, 40});
    auto counter = std::make_shared<TapCounter>();
    appButton->addTarget(counter, ui::Control::Action::of<&TapCounter::tapped>("tapped:"), ui::TouchUpInside);
    window->addSubview(appButton);
    auto pages = std::make_shared<BRVViewController>();
    window->addSubview(pages->view());
    testing_support::UiDriver driver(window);

    // While the pages cover the window, the tap never reaches the app's button.
    EXPECT_FALSE(driver.tap(appButton));
    // The last page holds the button with that title.
    scrollOf(*pages)->setContentOffset({960, 0});
    ASSERT_TRUE(driver.tapText("开始体验"));
    // Still in the window at 0.4 s and gone by 0.5 s: the fade ends between the two.
    driver.advance(0.4);
    EXPECT_EQ(pages->view()->superview(), window);
    driver.advance(0.1);
    EXPECT_EQ(pages->view()->superview(), nullptr);
    EXPECT_EQ(pages->view()->alpha(), 0);
    EXPECT_EQ(outletOf<ui::ImageView>(*pages, "m_imgV_1")->image().bitmap, nullptr)
        << "the pictures are let go";
    EXPECT_TRUE(driver.tap(appButton));
    EXPECT_EQ(counter->taps, 1);
}

class FirstLaunchTest : public testing_support::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
        // Points the app's data at a fresh scratch folder, so each test starts from a first
        // launch.
        core::Settings::set("dataDir", m_folder.string());
        // Every host counts as reachable. The token, logout and update requests get canned
        // replies.
        net::Reachability::setHostCheck([](const std::string&) { return true; });
        BRVAppDelegate::registerClass();
        transport->respond("Authorization", testing_support::reply(200, "\"tok-1\""));
        transport->respond("Logout", testing_support::reply(200, ""));
        transport->respond("CheckUpdate", testing_support::reply(200, R"({"UpdateStatus": "NoUpdate"})"));
    }
    void TearDown() override {
        // Resets the application before the base teardown, so the next test can launch again.
        core::Application::reset();
        net::Reachability::setHostCheck({});
        ActionTest::TearDown();
    }

    // Launches the app and runs its opening video to the end.
    std::shared_ptr<BRVAppDelegate> launchThroughTheVideo() {
        EXPECT_TRUE(core::Application::launch("BRVAppDelegate"));
        auto app = BRVAppDelegate::shared();
        loop().runUntilIdle();
        // A video still playing is ended by posting its finish notification, as the player would.
        // The 0.3 s advance lets the app act on that.
        if (app->moviePlayerController() && app->moviePlayerController()->isPlaying())
            core::NotificationCenter::defaultCenter().post(
                std::string(services::MoviePlayer::playbackDidFinishNotification),
                app->moviePlayerController());
        loop().advance(0.3);
        return app;
    }

private:
    testing_support::ScratchFolder m_folder{"first-launch"};
};

TEST_F(FirstLaunchTest, ThePagesLieOverTheWholeAppOnTheFirstLaunchOnly) {
    auto app = launchThroughTheVideo();
    ASSERT_NE(std::dynamic_pointer_cast<BRVViewController>(app->m_viewCtrl_guid()), nullptr);
    auto pages = app->m_viewCtrl_guid()->view();
    EXPECT_EQ(pages->superview(), app->window());
    // The pages must be the window's topmost subview, covering all of its bounds.
    EXPECT_EQ(app->window()->subviews().back(), pages);
    EXPECT_EQ(pages->frame(), app->window()->bounds());

    // The second launch uses the same data folder. There the first launch has already been
    // recorded, so no pages controller is made.
    core::Application::reset();
    EXPECT_EQ(launchThroughTheVideo()->m_viewCtrl_guid(), nullptr);
}

} // namespace
