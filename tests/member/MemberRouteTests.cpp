/*
 * Checks where the Go2PageUtility routes place member screens. A screen is either pushed on the
 * app's navigation stack or made the drawer's centre as the only root of a separate stack. The
 * tests also check that the layout name depends on screen height.
 */
#include "member/BRVForgetPasswordViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVRegisterViewController.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/MemberScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;

class MemberRouteTest : public MemberScreenTest {
protected:
    // True only when the drawer's centre is a navigation controller other than the app's stack,
    // holding exactly this screen as its single root, with the expected class name.
    bool isCentreRoot(const std::shared_ptr<ui::ViewController>& screen, const char* className) const {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
        return stack && stack != navigation && stack->viewControllers().size() == 1 && screen &&
               stack->viewControllers().front() == screen && screen->className() == className;
    }
};

// Login and registration are pushed when called from a screen waiting for login, and otherwise
// become the centre. The other three routes in the table are always pushed.
TEST_F(MemberRouteTest, LoginAndRegistrationArePushedOverAWaitingScreenElseMadeTheCentre) {
    using Route = void (*)(const Go2PageUtility::Caller&);
    struct Case {
        const char* what;
        Route route;
        const char* screen;
        std::vector<std::shared_ptr<ui::ViewController>> below;
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"login from the menu's stack",
         Go2PageUtility::go2LoginViewController,
         "BRVLoginViewController",
         {},
         false},
        {"login over the product",
         Go2PageUtility::go2LoginViewController,
         "BRVLoginViewController",
         {std::make_shared<member_testing::ProductInfoScreen>()},
         true},
        {"registration over the time slots",
         Go2PageUtility::go2RegisterViewController,
         "BRVRegisterViewController",
         {std::make_shared<member_testing::TimeSelectScreen>(),
          std::make_shared<testing_support::PlainScreen>()},
         true},
        {"registration from the menu's stack",
         Go2PageUtility::go2RegisterViewController,
         "BRVRegisterViewController",
         {},
         false},
        {"login always pushed",
         Go2PageUtility::go2LoginViewControllerByNoLogin,
         "BRVLoginViewController",
         {},
         true},
        {"forgotten password",
         Go2PageUtility::go2ForgetPasswordViewController,
         "BRVForgetPasswordViewController",
         {},
         true},
        {"password change",
         Go2PageUtility::go2ModifyPasswordViewController,
         "BRVModifyPasswordViewController",
         {},
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        show(std::make_shared<testing_support::PlainScreen>("home"));
        // With nothing below, the route is called from the fresh home screen; otherwise it is
        // called from the last pushed screen, which is on top.
        auto caller = row.below.empty() ? home : open(row.below);
        row.route(caller);
        driver->advance(1);
        auto shown = topScreen();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->className(), row.screen);
        if (row.pushed)
            EXPECT_EQ(navigation->viewControllers().size(), row.below.size() + 2);
        else
            EXPECT_TRUE(isCentreRoot(shown, row.screen));
    }
}

TEST_F(MemberRouteTest, TheTallScreenLoadsTheTallLayoutsOfTheMemberScreensThatHaveOne) {
    using Route = void (*)(const Go2PageUtility::Caller&);
    // 640×1136 expects names ending "_i5" and 640×960 expects the plain name.
    for (auto [pixels, suffix] :
         {std::pair{core::PixelSize{640, 1136}, "_i5"}, {core::PixelSize{640, 960}, ""}}) {
        core::Device::setScreenMode(pixels);
        for (auto [route, name] :
             {std::pair<Route, std::string>{Go2PageUtility::go2LoginViewController, "BRVLoginViewController"},
              {Go2PageUtility::go2RegisterViewController, "BRVRegisterViewController"},
              {Go2PageUtility::go2PersonalCenterViewController, "BRVPersonalCenterViewController"},
              {Go2PageUtility::go2MyPointsViewController, "BRVMyPointsViewController"},
              {Go2PageUtility::go2MyPersonalInfoViewController, "BRVMyPersonalInfoViewController"}}) {
            // Each route is called from whatever screen is on top at that moment, and only the
            // newly shown top screen's layout name is checked.
            route(topScreen());
            driver->advance(1);
            auto screen = topScreen<BRVBaseViewController>();
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->layoutName(), name + suffix);
        }
    }
}

} // namespace
