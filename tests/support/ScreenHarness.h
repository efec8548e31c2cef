#pragma once

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "shell/BRVBaseViewController.h"
#include "shell/BRVNavigationController.h"
#include "shell/ShellClasses.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A screen with nothing of its own but its screen name and a count of right-button presses: the root
// under the screens a test opens.
class PlainScreen : public BRVBaseViewController {
public:
    explicit PlainScreen(std::string name = {}) : m_name(std::move(name)) {}
    std::string className() const override { return "PlainScreen"; }

    void rightDrawerButtonPress(std::shared_ptr<ui::Control>) override { ++rightPresses; }
    int rightPresses{0};

    using BRVBaseViewController::createBackButtonAt;

protected:
    void viewDidLoad() override {
        BRVBaseViewController::viewDidLoad();
        setScreenName(m_name);
    }

private:
    std::string m_name;
};

// Screens as a person meets them: a phone-sized window holding the drawer, whose centre is a navigation
// stack on a root screen and whose left side is the menu, with the links reaching that drawer. Requests
// go to the scripted transport with the token "t0k" held; the key-value, secure and liked-look stores and
// the data folder are fresh; analytics are recorded. The UI driver taps, drags and reads what is shown.
// A subsystem's tests register its classes in their SetUp. A fixture that holds screens lets them go before
// ScreenTest::TearDown, so that their picture loads end before the scripted transport goes.
class ScreenTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        UiDriver::prepareUi();
        registerShellClasses();
        core::Settings::set("dataDir", folder.string());
        BRVLookStore::shared().setFolder(folder);
        core::Device::setSystemVersion("7.1");
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        services::InMobiAnalytics::shared().reset();
        services::ServiceRecorder::shared().clear();
        holdToken("t0k");
    }

    void TearDown() override {
        ui::AlertView::removeAllVisible();
        driver.reset();
        window.reset();
        drawer.reset();
        navigation.reset();
        home.reset();
        loop().runUntilIdle();
        // Picture loads of the gone views end here, before the scripted transport goes.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        services::GoogleAnalytics::shared().reset();
        services::InMobiAnalytics::shared().reset();
        services::ServiceRecorder::shared().clear();
        BRVLookData::clearLoadedRecords();
        BRVLookStore::shared().setFolder({});
        core::Application::reset();
        core::Device::setSystemVersion("7.1");
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        ActionTest::TearDown();
    }

    // Shows a stack on the root (a plain screen when none) in the drawer's centre and the menu (a bare
    // controller when none) on its left, in a window of 320 x 568 points. Without links to the drawer the
    // app has no drawer to reach.
    void show(std::shared_ptr<BRVBaseViewController> rootScreen = nullptr,
              std::shared_ptr<ui::ViewController> menu = nullptr, bool linksReachTheDrawer = true) {
        driver.reset();
        home = rootScreen ? std::move(rootScreen) : std::make_shared<PlainScreen>();
        navigation = BRVNavigationController::withRoot(home);
        drawer = std::make_shared<ui::DrawerController>(
            navigation, menu ? std::move(menu) : std::make_shared<ui::ViewController>());
        links->drawer = linksReachTheDrawer ? drawer : nullptr;
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        driver = std::make_unique<UiDriver>(window);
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

    // The top screen of the drawer's centre stack, as the class asked for; null when it is another one.
    template <typename Screen = ui::ViewController>
    std::shared_ptr<Screen> topScreen() const {
        auto stack = drawer
                         ? std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController())
                         : nullptr;
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }

    // The view bound to the owner's outlet, as the class asked for.
    template <typename View = ui::View>
    std::shared_ptr<View> outlet(const core::Object& owner, std::string_view name) const {
        return UiDriver::outlet<View>(owner, name);
    }

    // What the label, button, text field or text view bound to the outlet shows.
    std::string shownText(const core::Object& owner, std::string_view name) const {
        return textOf(driver->outlet(owner, name));
    }

    static std::string textOf(const std::shared_ptr<ui::View>& view) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
            return label->text();
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            return button->currentTitle();
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(view))
            return field->text().value_or("");
        if (auto textView = std::dynamic_pointer_cast<ui::TextView>(view))
            return textView->text();
        return "<no text>";
    }

    // The button inside a bar item's holder view.
    static std::shared_ptr<ui::View> barButton(const std::shared_ptr<ui::BarButtonItem>& item) {
        return item && item->customView() && !item->customView()->subviews().empty()
                   ? item->customView()->subviews().front()
                   : nullptr;
    }

    // The query of every request whose URL holds the text, in order.
    std::vector<std::map<std::string, std::string>> queriesTo(std::string_view path) const {
        std::vector<std::map<std::string, std::string>> queries;
        for (const auto& request : transport->requests()) {
            if (request.url.find(path) != std::string::npos)
                queries.push_back(queryOf(request.url));
        }
        return queries;
    }

    static std::map<std::string, std::string> queryOf(const std::string& url) {
        std::map<std::string, std::string> fields;
        auto start = url.find('?');
        if (start == std::string::npos)
            return fields;
        std::string query = url.substr(start + 1);
        size_t at = 0;
        while (at <= query.size()) {
            auto end = query.find('&', at);
            if (end == std::string::npos)
                end = query.size();
            auto pair = query.substr(at, end - at);
            auto equals = pair.find('=');
            fields[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
            at = end + 1;
        }
        return fields;
    }

    ScratchFolder folder{"screen"};
    std::shared_ptr<BRVBaseViewController> home;
    std::shared_ptr<BRVNavigationController> navigation;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<UiDriver> driver;
};

} // namespace testing_support
