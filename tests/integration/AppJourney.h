#pragma once

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ScreenSize {
    const char* name;
    core::PixelSize pixels;
};

inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name;
}

// The screens the journeys run on: a 4-inch phone and a 3.5-inch one.
inline auto journeyScreenSizes() {
    return ::testing::Values(ScreenSize{"Tall", {640, 1136}}, ScreenSize{"Short", {640, 960}});
}

inline std::string journeyScreenName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return info.param.name;
}

// The app launched for real against the stand-in on a screen size, past its introduction pages, driven as a
// finger would; what each screen shows is checked as a user would find fault with it.
class AppJourneyTest : public IntegrationTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    static constexpr double openingVideoSeconds = 3;
    static constexpr double openingFadeSeconds = 0.3;

    using Faults = std::vector<std::string>;

    void SetUp() override {
        IntegrationTest::SetUp();
        prepareAppClasses();
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        core::Device::setScreenMode(GetParam().pixels);
        ui::Screen::setBounds({0, 0, GetParam().pixels.width / 2.0, GetParam().pixels.height / 2.0});
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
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
        EXPECT_TRUE(waitForRequestsToEnd());
        driver.reset();
        app = nullptr;
        core::Application::reset();
        loop().runUntilIdle();
        // Picture loads of the gone views stop before the stand-in goes.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        core::Log::setSink({});
        resetRecordingServices();
        BRVLookData::clearLoadedRecords();
        BRVLookStore::shared().setFolder({});
        core::Device::setScreenMode(std::nullopt);
        ui::Screen::setBounds({0, 0, 320, 568});
        IntegrationTest::TearDown();
    }

    // Launches the app and lets the opening video play out and fade.
    void launchToHome() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(
            waitUntil("the interface after the token requests", [this] { return app->window != nullptr; }));
        ASSERT_EQ(ui::Window::keyWindow(), app->window);
        driver = std::make_unique<UiDriver>(ui::Window::keyWindow());
        ASSERT_TRUE(waitForFirstFrame(*app->moviePlayerController));
        driver->advance(openingVideoSeconds + 0.1);
        driver->advance(openingFadeSeconds + 0.1);
        ASSERT_EQ(app->videoHolderView, nullptr) << "the opening video is still up";
    }

    ui::NavigationController& stack() const {
        return *std::dynamic_pointer_cast<ui::NavigationController>(
            app->m_viewCtrl_drawer->centerViewController());
    }
    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(stack().topViewController());
    }
    // Waits for the screen to be on top with its pushing animation done.
    template <typename Screen>
    std::shared_ptr<Screen> arriveAt() {
        driver->advance(1);
        auto screen = top<Screen>();
        EXPECT_NE(screen, nullptr) << driver->dump();
        return screen;
    }

    void tapBackStrip(ui::ViewController& screen) {
        ASSERT_TRUE(driver->tap(screen.view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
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

    // The menu's entry, opened from the bar's menu button of the screen on top.
    void openFromMenu(int entry) {
        ASSERT_TRUE(driver->tap(
            buttonOf(stack().topViewController()->navigationItem()->leftBarButtonItem()->customView())));
        driver->advance(1);
        auto menu = std::dynamic_pointer_cast<BRVMenuViewController>(
            app->m_viewCtrl_drawer->leftDrawerViewController());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(driver->tap(menu->view()->viewWithTag(entry)));
        driver->advance(1);
    }

    // The view bound to the screen's outlet.
    template <typename View = ui::View>
    std::shared_ptr<View> outlet(const core::Object& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<View>(driver->outlet(screen, name));
    }

    // Lets every shown picture arrive, then checks what the window shows.
    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        ScreenChecks checks(driver->window());
        EXPECT_TRUE(waitUntil("the pictures of the screen", [&] { return !checks.picturesLoading(); }));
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

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<UiDriver> driver;

private:
    ScratchFolder m_folder{"journey"};
    std::mutex m_logMutex;
    Faults m_missingPictures;
    Faults m_lines;
};

} // namespace testing_support
