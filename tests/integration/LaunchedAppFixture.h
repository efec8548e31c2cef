#pragma once

#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "shell/BRVBaseViewController.h"
#include "tests/app/AppTestSupport.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The app launched for real against the stand-in, in data and cache folders of its own that every launch of
// the test shares, driven as a finger would; the log is kept for the test to read. A fixture changes the
// stand-in's options in configureStandIn() and the settings in configureSettings().
class LaunchedAppTest : public IntegrationTest {
protected:
    static constexpr double openingVideoSeconds = 3;
    static constexpr double openingFadeSeconds = 0.3;

    using Faults = std::vector<std::string>;

    void SetUp() override {
        IntegrationTest::SetUp();
        prepareAppClasses();
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        configureSettings();
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
        resetRecordingServices();
        // The introduction pages have their own journey.
        core::UserDefaults::standard().set("firstLaunch", true);
        core::Application::reset();
        core::Application::setExitHook([](int code) { ADD_FAILURE() << "the app exited with " << code; });
        core::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(m_logMutex);
            if (line.find("no image named") != std::string_view::npos)
                m_missingPictures.emplace_back(line);
            m_lines.emplace_back(line);
        });
    }

    void TearDown() override {
        endApp();
        core::Log::setSink({});
        resetRecordingServices();
        BRVLookData::clearLoadedRecords();
        BRVLookStore::shared().setFolder({});
        core::Device::setIdentityFolder({});
        core::Device::setCachesFolder({});
        IntegrationTest::TearDown();
    }

    // Changes the settings after the folders' and before anything reads them.
    virtual void configureSettings() {}

    const ScratchFolder& folder() const { return m_folder; }

    // Launches the app by name and waits for its window, which shows once the token requests are answered.
    void launch() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(waitUntil("the app's window after the token requests",
                              [this] { return app->window() && ui::Window::keyWindow() == app->window(); }));
        driver = std::make_unique<UiDriver>(app->window());
    }

    // Launches the app and lets the opening video play out and fade; home is the centre then.
    void launchToHome() {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(waitForFirstFrame(*app->moviePlayerController()));
        driver->advance(openingVideoSeconds + 0.1);
        driver->advance(openingFadeSeconds + 0.1);
        ASSERT_EQ(app->videoHolderView(), nullptr) << "the opening video is still up";
    }

    // What the end of the app's process leaves behind: the folders only.
    void endApp() {
        EXPECT_TRUE(waitForRequestsToEnd());
        driver.reset();
        app = nullptr;
        core::Application::reset();
        ui::AlertView::removeAllVisible();
        // Picture loads of the gone views stop, so that no request is left sending.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        loop().runUntilIdle();
    }

    // The stack in the drawer's centre; null before the interface is built.
    std::shared_ptr<ui::NavigationController> stack() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            app->m_viewCtrl_drawer()->centerViewController());
    }
    // The screen on top of the centre's stack, as the class asked for; null when it is another one.
    template <typename Screen = ui::ViewController>
    std::shared_ptr<Screen> top() const {
        auto screens = stack();
        return screens ? std::dynamic_pointer_cast<Screen>(screens->topViewController()) : nullptr;
    }
    // Waits for the screen to be on top with its pushing animation done.
    template <typename Screen>
    std::shared_ptr<Screen> arriveAt() {
        driver->advance(1);
        auto screen = top<Screen>();
        EXPECT_NE(screen, nullptr) << driver->dump();
        return screen;
    }

    // The button of a bar button item: the item's view or the first button inside it.
    static std::shared_ptr<ui::View> buttonOf(const std::shared_ptr<ui::View>& view) {
        if (!view || std::dynamic_pointer_cast<ui::Button>(view))
            return view;
        for (auto& subview : view->subviews()) {
            if (auto button = buttonOf(subview))
                return button;
        }
        return nullptr;
    }

    std::shared_ptr<BRVMenuViewController> menu() const {
        return std::dynamic_pointer_cast<BRVMenuViewController>(
            app->m_viewCtrl_drawer()->leftDrawerViewController());
    }
    // The bar's menu button of the screen on top, with the menu left sliding open.
    void tapMenuButton() {
        ASSERT_TRUE(driver->tap(buttonOf(top()->navigationItem()->leftBarButtonItem()->customView())));
    }
    void openMenu() {
        ASSERT_NO_FATAL_FAILURE(tapMenuButton());
        driver->advance(1);
        ASSERT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::Left);
    }
    // A tap on the part of the centre that the open menu leaves uncovered.
    void closeMenu() {
        ui::Point uncovered{300, 300};
        driver->window().sendTouch(ui::TouchPhase::Began, uncovered, loop().uptime());
        driver->window().sendTouch(ui::TouchPhase::Ended, uncovered, loop().uptime());
        driver->advance(1);
        ASSERT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::None);
    }
    void tapMenuEntry(int tag) {
        ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(tag)));
        driver->advance(1);
    }
    // The menu's entry, opened from the bar's menu button of the screen on top.
    void openFromMenu(int entry) {
        ASSERT_NO_FATAL_FAILURE(openMenu());
        tapMenuEntry(entry);
    }

    void tapBackStrip(ui::ViewController& screen) {
        ASSERT_TRUE(driver->tap(screen.view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
    }
    void tapText(std::string_view text) {
        ASSERT_TRUE(driver->tapText(text)) << text << "\n" << driver->dump();
    }
    void tapOutlet(const core::Object& owner, std::string_view name) {
        ASSERT_TRUE(driver->tap(driver->outlet(owner, name))) << name << "\n" << driver->dump();
    }
    void typeInto(const core::Object& owner, std::string_view name, std::string_view text) {
        ASSERT_NO_FATAL_FAILURE(tapOutlet(owner, name));
        driver->type(text);
    }
    // Waits for the outcome alert of a request, presses its button, and lets the screen change.
    void pressOutcome(const std::string& message) {
        ASSERT_TRUE(waitUntil("the outcome's alert", [] { return ui::AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(ui::AlertView::topAlert()->message(), message);
        ASSERT_TRUE(UiDriver::pressAlertButton("确定"));
        driver->advance(1);
    }

    // The view bound to the screen's outlet.
    template <typename View = ui::View>
    std::shared_ptr<View> outlet(const core::Object& screen, std::string_view name) const {
        return UiDriver::outlet<View>(screen, name);
    }

    // Lets every shown picture arrive, then checks what the window shows.
    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        ScreenChecks checks(driver->window());
        EXPECT_TRUE(waitUntil("the pictures of the screen", [&] {
            loop().runUntilIdle();
            return !checks.picturesLoading();
        }));
        EXPECT_EQ(checks.picturesMissing(), Faults{});
        EXPECT_EQ(checks.glyphsMissing(), Faults{});
        EXPECT_EQ(checks.labelsOverflowing(), Faults{});
        EXPECT_EQ(checks.buttonTitlesOverflowing(), Faults{});
        EXPECT_EQ(checks.textsHardToRead(), Faults{});
        {
            std::lock_guard lock(m_logMutex);
            EXPECT_EQ(m_missingPictures, Faults{});
            m_missingPictures.clear();
        }
        // Every view painted with the real content, under the sanitizers.
        auto frame = ui::Renderer(1).render(driver->window());
        EXPECT_EQ(frame.width(), static_cast<int>(driver->window().bounds().width()));
    }

    // Whether the app logged the line.
    bool logSays(const std::string& line) {
        std::lock_guard lock(m_logMutex);
        return std::ranges::find(m_lines, line) != m_lines.end();
    }
    // Everything logged so far, a line each.
    std::string log() {
        std::lock_guard lock(m_logMutex);
        std::string text;
        for (const auto& line : m_lines)
            text += line + "\n";
        return text;
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<UiDriver> driver;

private:
    ScratchFolder m_folder{"launched-app"};
    std::mutex m_logMutex;
    Faults m_missingPictures;
    Faults m_lines;
};

} // namespace testing_support
