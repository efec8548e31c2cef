/*
 * Exercises the shared screen base through the ScreenHarness fixture. Every test shows a
 * PlainScreen first, then inspects one area: the bar, the bar buttons, the title label, the back
 * strip, the background picture, recorded service calls, token alerts or allowed orientations. Two
 * helpers read results back. backgroundViews picks direct image subviews whose picture name starts
 * with view_bg. recorded lists one argument from each recorded call of a given operation. The
 * table-driven tests change device state and call show again for each case, and SCOPED_TRACE names
 * the failing case.
 */
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using services::ServiceRecorder;
using testing_support::PlainScreen;
using BRVBaseViewControllerTest = testing_support::ScreenTest;

// Looks only at direct subviews, not deeper ones, so a background nested inside another view is
// not counted. The result keeps subview order, which the front() checks below rely on.
std::vector<std::shared_ptr<ui::ImageView>> backgroundViews(const ui::View& view) {
    std::vector<std::shared_ptr<ui::ImageView>> found;
    for (const auto& subview : view.subviews()) {
        auto image = std::dynamic_pointer_cast<ui::ImageView>(subview);
        // Matches by prefix, so both view_bg and view_bg_i5.jpg count. A subview that is not an
        // image fails the cast and is skipped.
        if (image && image->image().name.starts_with("view_bg"))
            found.push_back(image);
    }
    return found;
}

// Collects one argument per call of the given operation on the given client, in recorded order.
// sendView calls carry the name under screen, and every other operation carries it under name.
std::vector<std::string> recorded(std::string_view client, std::string_view operation) {
    std::vector<std::string> values;
    for (const auto& call : ServiceRecorder::shared().calls(client)) {
        if (call.operation != operation)
            continue;
        values.push_back(call.arguments.get(operation == "sendView" ? "screen" : "name").description());
    }
    return values;
}

// Each version case shows a fresh home and checks bar translucency, the bar picture, the bar size
// and where the left menu and right search buttons sit. 7.0 and 10.3 expect the same layout, and
// only 6.1 expects the -2 and 4 offsets and a translucent bar.
TEST_F(BRVBaseViewControllerTest, BarTitleAndButtonsFollowTheSystemVersion) {
    struct Case {
        const char* version;
        double menuX;
        double rightX;
        bool translucent;
    };
    for (const Case& c :
         {Case{"6.1", -2, 4, true}, Case{"7.0", -11, 13, false}, Case{"10.3", -11, 13, false}}) {
        SCOPED_TRACE(c.version);
        // Set before show so the bar and buttons are built under this version.
        core::Device::setSystemVersion(c.version);
        show(std::make_shared<PlainScreen>());
        // The picture name given here is the one the right button's normal-state check expects
        // below.
        home->createRightMenuButton("navBar_btn_search");

        auto bar = navigation->navBar();
        EXPECT_EQ(bar->isTranslucent(), c.translucent);
        ASSERT_TRUE(bar->backgroundImage(ui::BarMetrics::Default));
        EXPECT_EQ(bar->backgroundImage(ui::BarMetrics::Default)->name, "navBar_bg");
        EXPECT_EQ(bar->frame().size, (ui::Size{320, 33}));

        auto item = home->navigationItem();
        auto menu = std::dynamic_pointer_cast<ui::Button>(barButton(item->leftBarButtonItem()));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->frame(), (ui::Rect{c.menuX, 6, 40, 33}));
        EXPECT_EQ(menu->imageForState(ui::StateNormal)->name, "navBar_btn_menu");
        auto right = std::dynamic_pointer_cast<ui::Button>(barButton(item->rightBarButtonItem()));
        ASSERT_TRUE(right);
        EXPECT_EQ(right->frame(), (ui::Rect{c.rightX, 6, 40, 33}));
        EXPECT_EQ(right->imageForState(ui::StateNormal)->name, "navBar_btn_search");

        // The title goes into a label found by titleLabelTag inside the item's titleView. The
        // driver check confirms the text is actually visible, not just stored.
        home->setCustomTitle("妆容详情");
        auto label = std::dynamic_pointer_cast<ui::Label>(
            item->titleView()->viewWithTag(BRVBaseViewController::titleLabelTag));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), "妆容详情");
        EXPECT_EQ(label->frame(), (ui::Rect{0, 8, 200, 30}));
        EXPECT_EQ(label->font().name, "Arial-BoldItalicMT");
        EXPECT_TRUE(driver->viewWithText("妆容详情"));
    }
}

TEST_F(BRVBaseViewControllerTest, MenuButtonTogglesTheDrawer) {
    show(std::make_shared<PlainScreen>());
    auto menu = barButton(home->navigationItem()->leftBarButtonItem());

    ASSERT_TRUE(driver->tap(menu));
    // Advancing one second lets the drawer animation finish before its open side is read.
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    // The open drawer holds the centre's touches, so the second press comes straight to the screen.
    home->leftDrawerButtonPress(nullptr);
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
}

TEST_F(BRVBaseViewControllerTest, MenuButtonWithoutAppDelegateDoesNothing) {
    // Even here the tap must land (ASSERT_TRUE), while the drawer stays shut; the press is
    // absorbed rather than failing.
    show(std::make_shared<PlainScreen>(), nullptr, false);
    ASSERT_TRUE(driver->tap(barButton(home->navigationItem()->leftBarButtonItem())));
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::None);
}

// For a 1136-pixel-high screen the strip sits at y 60 and the background is view_bg_i5.jpg; for
// 960 pixels it sits at y 0 on view_bg. A second screen is pushed so the strip belongs to a screen
// above home.
TEST_F(BRVBaseViewControllerTest, BackStripAndBackgroundFollowTheScreenHeight) {
    struct Case {
        double pixelHeight;
        double stripY;
        const char* background;
    };
    for (const Case& c : {Case{1136, 60, "view_bg_i5.jpg"}, Case{960, 0, "view_bg"}}) {
        SCOPED_TRACE(c.pixelHeight);
        // Width 640 with the case's height, set before show so the layout reads it.
        core::Device::setScreenMode(core::PixelSize{640, c.pixelHeight});
        show(std::make_shared<PlainScreen>());
        auto screen = std::make_shared<PlainScreen>();
        push(screen);
        screen->createBackButton();

        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->frame(), (ui::Rect{0.5, c.stripY, 319, 33}));
        EXPECT_EQ(strip->backgroundImageForState(ui::StateNormal)->name, "common_btn_back_1");
        EXPECT_EQ(strip->titleEdgeInsets(), (ui::EdgeInsets{4, 20, 0, 0}));
        EXPECT_EQ(strip->titleLabel()->numberOfLines(), 2);

        // Exactly one background. It must be the first subview so everything else draws over it,
        // and it spans the view's full height, whatever that height is.
        auto backgrounds = backgroundViews(*screen->view());
        ASSERT_EQ(backgrounds.size(), 1u);
        EXPECT_EQ(backgrounds.front()->image().name, c.background);
        EXPECT_EQ(screen->view()->subviews().front(), backgrounds.front());
        EXPECT_EQ(backgrounds.front()->frame(), (ui::Rect{0, 0, 320, screen->view()->bounds().height()}));
    }
}

TEST_F(BRVBaseViewControllerTest, BackStripPopsTheScreen) {
    show(std::make_shared<PlainScreen>());
    auto screen = std::make_shared<PlainScreen>();
    push(screen);
    // createBackButtonAt places the strip at the given y of 35, and it leaves the title's top
    // inset at 0, where createBackButton gave 4.
    screen->createBackButtonAt(35, 0);
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame().y(), 35);
    EXPECT_EQ(strip->titleEdgeInsets().top, 0);

    // Tapping the strip pops back to home, leaving one screen on the stack.
    ASSERT_TRUE(driver->tap(strip));
    driver->advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(BRVBaseViewControllerTest, BackStripTitle) {
    show(std::make_shared<PlainScreen>());
    // Setting a title before any strip exists must not create one.
    home->setCustomBackButtonTitle("返回");
    EXPECT_FALSE(home->view()->viewWithTag(BRVBaseViewController::backButtonTag));

    home->createBackButton();
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        home->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    // Once the strip exists, each title change reaches it directly. nullopt clears it to an empty
    // title rather than keeping the previous one.
    home->setCustomBackButtonTitle("返回首页");
    EXPECT_EQ(strip->titleForState(ui::StateNormal), "返回首页");
    home->setCustomBackButtonTitle(std::nullopt);
    EXPECT_EQ(strip->titleForState(ui::StateNormal), "");
}

// Pushing and popping twice makes home appear three times in all, and its background must still be
// added only once.
TEST_F(BRVBaseViewControllerTest, OneBackgroundPerViewOverAppearances) {
    show(std::make_shared<PlainScreen>());
    for (int appearance = 0; appearance < 2; ++appearance) {
        push(std::make_shared<PlainScreen>());
        pop();
    }
    EXPECT_EQ(backgroundViews(*home->view()).size(), 1u);

    // A view made anew gets its own background at its next appearance.
    push(std::make_shared<PlainScreen>());
    // The replacement view of 320 by 515 starts bare, so the pop must give it exactly one
    // background.
    home->setView(std::make_shared<ui::View>(ui::Rect{0, 0, 320, 515}));
    pop();
    EXPECT_EQ(backgroundViews(*home->view()).size(), 1u);
}

// A named screen reports its name as a view and opens a section when it appears. Being covered by
// a push ends that section. Reappearing after the pop reports the view and opens the section once
// more, so each list grows to two entries.
TEST_F(BRVBaseViewControllerTest, NamedScreenReportsViewAndSection) {
    show(std::make_shared<PlainScreen>("首页"));
    EXPECT_EQ(recorded("GoogleAnalytics", "sendView"), (std::vector<std::string>{"首页"}));
    EXPECT_EQ(recorded("InMobi", "beginSection"), (std::vector<std::string>{"首页"}));
    EXPECT_TRUE(recorded("InMobi", "endSection").empty());

    push(std::make_shared<PlainScreen>());
    EXPECT_EQ(recorded("InMobi", "endSection"), (std::vector<std::string>{"首页"}));
    pop();
    EXPECT_EQ(recorded("GoogleAnalytics", "sendView"), (std::vector<std::string>{"首页", "首页"}));
    EXPECT_EQ(recorded("InMobi", "beginSection"), (std::vector<std::string>{"首页", "首页"}));
}

// With no name, no view is reported and the section client receives no call of any kind across
// show, push and pop.
TEST_F(BRVBaseViewControllerTest, UnnamedScreenReportsNothing) {
    show(std::make_shared<PlainScreen>());
    push(std::make_shared<PlainScreen>());
    pop();
    EXPECT_TRUE(recorded("GoogleAnalytics", "sendView").empty());
    EXPECT_TRUE(ServiceRecorder::shared().calls("InMobi").empty());
}

// First the real check runs: a timed-out ValidateToken request makes exactly one query and shows
// the general failure alert. Then each failure callback is called directly and must show the
// warning alert with its own message and a single confirm button.
TEST_F(BRVBaseViewControllerTest, TokenCheckFailuresShowTheNetworkAlerts) {
    show(std::make_shared<PlainScreen>());
    transport->failWith("ValidateToken", net::HttpError::TimedOut);
    home->checkRequestToken();
    // runUntilIdle lets the failed request finish and its callback raise the alert.
    loop().runUntilIdle();
    ASSERT_EQ(queriesTo("MobileGeneralApi/ValidateToken").size(), 1u);
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->message(), "网络连接失败，请稍后再试")
        << "the screen hears its check";
    // Dismissing each alert keeps the next topAlert check from seeing a stale one.
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));

    struct Case {
        void (BRVBaseViewController::*callback)();
        const char* message;
    };
    for (const Case& c :
         {Case{&BRVBaseViewController::onResponseValidateTokenFail, "网络连接失败，请稍后再试"},
          Case{&BRVBaseViewController::onResponseValidateTokenNoNetFail,
               "网络连接失败，请确保设备已经连网"}}) {
        (home.get()->*c.callback)();
        auto alert = ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        loop().runUntilIdle();
    }
}

// The stack turns only as its visible screen allows, and the app's screens allow upright only.
TEST_F(BRVBaseViewControllerTest, TheStackTurnsOnlyAsItsVisibleScreenAllows) {
    // Allows every orientation except upside down, so the stack's answer visibly changes while
    // this screen is on top.
    struct TurningScreen final : PlainScreen {
        unsigned supportedInterfaceOrientations() const override {
            return ui::OrientationMaskAllButUpsideDown;
        }
    };
    show(std::make_shared<PlainScreen>());
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), ui::OrientationMaskPortrait);
    // Push and pop are not animated and are followed by runUntilIdle, so the stack's answer is
    // read after each change settles.
    navigation->pushViewController(std::make_shared<TurningScreen>(), false);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), ui::OrientationMaskAllButUpsideDown);
    navigation->popViewController(false);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), ui::OrientationMaskPortrait);
}

} // namespace
