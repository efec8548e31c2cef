/*
 * Builds a home PlainScreen inside a BRVNavigationController, makes that the centre of a
 * DrawerController in a 320 by 568 window, and drives it through a UiDriver on the loop fixture's
 * clock. SetUp prepares the UI and registers the shell classes. It points the dataDir setting at a
 * new temporary folder, resets the analytics singletons and the ServiceRecorder, and installs the
 * RecordingShellLinks. Tests must call show first, because navigation, drawer, window and driver
 * stay null until then. push and pop then act on that stack and run the loop until idle. TearDown
 * undoes the shared state and deletes the folder.
 */
#pragma once

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Settings.h"
#include "platform/services/GoogleAnalytics.h"
#include "platform/services/InMobiAnalytics.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Window.h"
#include "shell/BRVBaseViewController.h"
#include "shell/BRVNavigationController.h"
#include "shell/ShellClasses.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/RecordingShellLinks.h"
#include "tests/support/UiDriver.h"

#include <cstdlib>
#include <filesystem>

namespace shell_testing {

// A screen of the app with nothing of its own but a name and a count of right-button presses.
class PlainScreen : public BRVBaseViewController {
public:
    explicit PlainScreen(std::string name = {}) : m_name(std::move(name)) {}
    std::string className() const override { return "PlainScreen"; }

    // Counts presses, so a test can see that the right drawer button reached this screen.
    void rightDrawerButtonPress(std::shared_ptr<ui::Control>) override { ++rightPresses; }
    int rightPresses{0};

    using BRVBaseViewController::createBackButtonAt;

protected:
    // Sets the screen name only after the base viewDidLoad has run; a screen built without a name
    // passes the empty default.
    void viewDidLoad() override {
        BRVBaseViewController::viewDidLoad();
        setScreenName(m_name);
    }

private:
    std::string m_name;
};

// A home screen in a BRVNavigationController, in the centre of a drawer with a menu, in a window on a
// virtual clock; analytics recorded into a fresh folder.
class ShellScreenTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        registerShellClasses();
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern needs a writable buffer,
        // which data() of a non-const string gives.
        std::string pattern = (std::filesystem::temp_directory_path() / "shell-screen-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        // Each test writes its data under its own new folder, so files from an earlier test are
        // never seen.
        core::Settings::set("dataDir", m_folder.string());
        core::Device::setSystemVersion("7.1");
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        services::InMobiAnalytics::shared().reset();
        services::ServiceRecorder::shared().clear();
        // From here on, calls through ShellLinks land in the recorder that tests inspect.
        ShellLinks::install(links);
    }

    void TearDown() override {
        // Uninstalled first, so ShellLinks keeps no pointer to this fixture's recorder while the
        // window and app state are torn down.
        ShellLinks::install(nullptr);
        ui::AlertView::removeAllVisible();
        window.reset();
        core::Application::reset();
        services::GoogleAnalytics::shared().reset();
        services::ServiceRecorder::shared().clear();
        core::Device::setSystemVersion("7.1");
        // Restores the default pixel size: 640 by 1136 at a scale of 2 matches the 320 by 568
        // window used in show.
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        core::Settings::reset();
        LoopTest::TearDown();
        // The folder is removed last, after the loop fixture has finished, so nothing still
        // running writes into a deleted folder.
        std::filesystem::remove_all(m_folder);
    }

    // Shows the home screen; with the delegate, the links reach the drawer.
    void show(std::shared_ptr<PlainScreen> root, bool withDelegate = true) {
        home = std::move(root);
        navigation = BRVNavigationController::withRoot(home);
        // The drawer's side screen is a bare ViewController standing in as the menu.
        drawer = std::make_shared<ui::DrawerController>(navigation, std::make_shared<ui::ViewController>());
        // With withDelegate false, links->drawer stays null, so link calls find no drawer to act
        // on.
        links->drawer = withDelegate ? drawer : nullptr;
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        driver = std::make_unique<testing_support::UiDriver>(window);
        // Runs queued work until idle, so layout and loading are done before a test looks at or
        // taps the screen.
        loop().runUntilIdle();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        loop().runUntilIdle();
    }

    void pop() {
        navigation->popViewController(false);
        loop().runUntilIdle();
    }

    // The button inside a bar item's holder view.
    static std::shared_ptr<ui::View> barButton(const std::shared_ptr<ui::BarButtonItem>& item) {
        // Returns null when the item, its custom view or that view's subviews are missing;
        // otherwise returns the first subview.
        return item && item->customView() && !item->customView()->subviews().empty()
                   ? item->customView()->subviews().front()
                   : nullptr;
    }

    std::shared_ptr<PlainScreen> home;
    std::shared_ptr<BRVNavigationController> navigation;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<testing_support::UiDriver> driver;
    std::shared_ptr<testing_support::RecordingShellLinks> links =
        std::make_shared<testing_support::RecordingShellLinks>();

private:
    std::filesystem::path m_folder;
};

} // namespace shell_testing
