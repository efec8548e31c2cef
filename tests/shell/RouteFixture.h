/*
 * Fixture for route tests: a visible 320 by 568 window whose root is a drawer. The drawer's centre
 * is a navigation stack rooted at RouteHomeScreen, and its side is a plain base screen. The app is
 * launched with a QuietAppDelegate that is then handed the drawer, and BRVShellLinks for that
 * delegate are installed. TearDown uninstalls the links and resets the application before the loop
 * fixture ends.
 */
#pragma once

#include "platform/core/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Window.h"
#include "shell/BRVBaseViewController.h"
#include "shell/BRVNavigationController.h"
#include "shell/composition/BRVShellLinks.h"
#include "tests/shell/QuietAppDelegate.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <memory>
#include <optional>

namespace testing_support {

class RouteHomeScreen : public BRVBaseViewController {
public:
    std::string className() const override { return "RouteHomeScreen"; }
};

// A launched app delegate whose drawer shows a stack with a home screen, in a visible window.
class RouteTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        UiDriver::prepareUi();
        home = std::make_shared<RouteHomeScreen>();
        auto stack = BRVNavigationController::withRoot(home);
        // Held weakly, so a test can see the stack freed once the drawer lets go of it.
        homeStack = stack;
        drawer = std::make_shared<ui::DrawerController>(stack, std::make_shared<BRVBaseViewController>());
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        // The driver is built only after the window is key and visible.
        driver.emplace(window);
        delegate = std::make_shared<QuietAppDelegate>();
        core::Application::launch(delegate);
        // The drawer is handed to the delegate after launch and before the links are built on that
        // delegate.
        delegate->m_viewCtrl_drawer = drawer;
        ShellLinks::install(std::make_shared<BRVShellLinks>(delegate));
    }
    void TearDown() override {
        ShellLinks::install(nullptr);
        core::Application::reset();
        LoopTest::TearDown();
    }

    // Null when the centre is not a navigation controller.
    std::shared_ptr<ui::NavigationController> centreStack() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
    }

    std::shared_ptr<RouteHomeScreen> home;
    std::weak_ptr<ui::NavigationController> homeStack;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<ui::Window> window;
    std::optional<UiDriver> driver;
    std::shared_ptr<BRVAppDelegate> delegate;
};

} // namespace testing_support
