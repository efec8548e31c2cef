#include "events/BRVCityListViewController.h"
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVReservationViewController.h"
#include "events/BRVRoadShowHelpViewController.h"
#include "events/BRVRoadShowListViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "member/BRVLoginViewController.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/PositionService.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringPicker.h"
#include "server/data/BRVLookStore.h"
#include "shell/composition/BRVAppDelegate.h"
#include "shell/composition/BRVMenuViewController.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <mutex>
#include <stdlib.h>

namespace {

using Faults = std::vector<std::string>;

constexpr double replyLimitSeconds = 60;
constexpr double pictureLimitSeconds = 20;
constexpr double openingVideoSeconds = 3;
constexpr double openingFadeSeconds = 0.3;
constexpr const char* chongqing = "29.563,106.5516";

struct ScreenSize {
    const char* name;
    core::PixelSize pixels;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name;
}

// The app launched for real against the stand-in at a scripted position, booking a road show as a
// visitor who logs in on the way.
class EventsJourneyTest : public testing_support::IntegrationTest,
                          public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        testing_support::prepareAppClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "events-journey-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        core::Device::setScreenMode(GetParam().pixels);
        ui::Screen::setBounds({0, 0, GetParam().pixels.width / 2.0, GetParam().pixels.height / 2.0});
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
        core::UserDefaults::standard().set("firstLaunch", true);
        services::PositionService::shared().setSystemSource(nullptr);
        core::Settings::set(services::PositionService::settingKey, chongqing);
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
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        core::Log::setSink({});
        testing_support::resetRecordingServices();
        services::PositionService::shared().reset();
        BRVLookData::clearLoadedRecords();
        BRVLookStore::shared().setFolder({});
        core::Device::setScreenMode(std::nullopt);
        ui::Screen::setBounds({0, 0, 320, 568});
        IntegrationTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    bool waitUntil(const std::function<bool()>& done) { return loop().runUntil(done, replyLimitSeconds); }

    void launchToHome() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(waitUntil([this] { return app->window != nullptr; })) << "no interface without a token";
        driver = std::make_unique<testing_support::UiDriver>(ui::Window::keyWindow());
        driver->advance(openingVideoSeconds + 0.1);
        driver->advance(openingFadeSeconds + 0.1);
    }

    ui::NavigationController& stack() const {
        return *std::dynamic_pointer_cast<ui::NavigationController>(
            app->m_viewCtrl_drawer->centerViewController());
    }
    template <typename Screen>
    std::shared_ptr<Screen> arriveAt() {
        driver->advance(1);
        auto screen = std::dynamic_pointer_cast<Screen>(stack().topViewController());
        EXPECT_NE(screen, nullptr) << driver->dump();
        return screen;
    }

    static std::shared_ptr<ui::View> buttonOf(const std::shared_ptr<ui::BarButtonItem>& item) {
        auto holder = item ? item->customView() : nullptr;
        return holder && !holder->subviews().empty() ? holder->subviews().front() : nullptr;
    }

    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        testing_support::ScreenChecks checks(driver->window());
        EXPECT_TRUE(loop().runUntil(
            [&] {
                loop().runUntilIdle();
                return !checks.picturesLoading();
            },
            pictureLimitSeconds));
        EXPECT_EQ(checks.picturesMissing(), Faults{});
        EXPECT_EQ(checks.glyphsMissing(), Faults{});
        EXPECT_EQ(checks.labelsOverflowing(), Faults{});
        EXPECT_EQ(checks.buttonTitlesOverflowing(), Faults{});
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty()) << name;
        std::lock_guard lock(m_logMutex);
        EXPECT_EQ(m_missingPictures, Faults{});
        m_missingPictures.clear();
    }

    // Taps the row of the picker that is up, its first row being in the middle of the wheel, then its done
    // button.
    void pick(int row) {
        auto& window = driver->window();
        auto picker = std::dynamic_pointer_cast<ui::StringPicker>(window.topModalView());
        ASSERT_TRUE(picker);
        ui::Point place{160, window.bounds().height() - ui::StringPicker::wheelHeight / 2 +
                                 row * ui::StringPicker::rowHeight};
        driver->drag(place, place, 0.05, 1);
        ASSERT_TRUE(driver->tap(picker->doneButton()));
    }

    template <typename View>
    std::shared_ptr<View> outlet(const core::Object& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<View>(driver->outlet(screen, name));
    }
    static std::shared_ptr<BRVRoadShowListCell> rowAt(ui::TableView& table, int row) {
        return std::dynamic_pointer_cast<BRVRoadShowListCell>(table.cellForRow({0, row}));
    }

    bool logSays(const std::string& text) {
        std::lock_guard lock(m_logMutex);
        return std::ranges::find(m_lines, text) != m_lines.end();
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<testing_support::UiDriver> driver;

private:
    std::filesystem::path m_folder;
    std::mutex m_logMutex;
    Faults m_missingPictures;
    Faults m_lines;
};

TEST_P(EventsJourneyTest, FromTheMenuThroughTheCitiesToABookedTimeSlot) {
    launchToHome();

    // The menu's road-show entry: the road shows around Chongqing, the city's own first.
    ASSERT_TRUE(driver->tap(buttonOf(stack().topViewController()->navigationItem()->leftBarButtonItem())));
    driver->advance(1);
    ASSERT_TRUE(driver->tapText("彩妆课堂预约"));
    auto nearby = arriveAt<BRVRoadShowListViewController>();
    ASSERT_NE(nearby, nullptr);
    auto nearbyTable = outlet<ui::TableView>(*nearby, "m_tableView");
    ASSERT_TRUE(waitUntil([&] { return nearbyTable->numberOfRows(0) > 0; })) << "no road shows arrived";
    EXPECT_EQ(rowAt(*nearbyTable, 0)->m_label_cityName->text(), "重庆站");
    EXPECT_TRUE(outlet<ui::View>(*nearby, "m_view_noLocationRoadshow")->isHidden());
    checkScreen("road shows nearby");

    // The help, and back.
    ASSERT_TRUE(driver->tapText("?"));
    ASSERT_NE(arriveAt<BRVRoadShowHelpViewController>(), nullptr);
    checkScreen("help");
    ASSERT_TRUE(driver->tapText("帮助"));
    ASSERT_EQ(arriveAt<BRVRoadShowListViewController>(), nearby);

    // The city list, searched by a part of a name and by a letter.
    ASSERT_TRUE(driver->tap(buttonOf(nearby->navigationItem()->rightBarButtonItem())));
    auto cities = arriveAt<BRVCityListViewController>();
    ASSERT_NE(cities, nullptr);
    auto cityTable = outlet<ui::TableView>(*cities, "m_tableView");
    auto keyword = outlet<ui::TextField>(*cities, "m_textField_keyword");
    ASSERT_TRUE(waitUntil([&] { return cityTable->numberOfSections() > 1; })) << "no cities arrived";
    checkScreen("cities");
    for (auto [typed, found] : {std::pair{"庆", "重庆"}, std::pair{"c", "成都"}}) {
        ASSERT_TRUE(driver->tap(keyword));
        while (!keyword->text().value_or("").empty())
            driver->window().deleteBackward();
        driver->type(typed);
        driver->pressReturn();
        ASSERT_EQ(cityTable->numberOfSections(), 1) << typed;
        ASSERT_EQ(cityTable->numberOfRows(0), 1) << typed;
        EXPECT_TRUE(driver->viewWithText(found)) << typed;
    }
    checkScreen("cities found by a letter");
    ASSERT_TRUE(driver->tap(cityTable->cellForRow({0, 0})));
    auto chengdu = arriveAt<BRVCityRoadShowListViewController>();
    ASSERT_NE(chengdu, nullptr);
    auto chengduTable = outlet<ui::TableView>(*chengdu, "m_tableView");
    ASSERT_TRUE(waitUntil([&] { return chengduTable->numberOfRows(0) > 0; })) << "no road shows of the city";
    checkScreen("road shows of a city");

    // Its road show's time slots: a visitor logs in before Next goes on.
    ASSERT_TRUE(driver->tap(rowAt(*chengduTable, 0)->m_btn_reservation));
    auto slots = arriveAt<BRVRoadShowTimeSelectViewController>();
    ASSERT_NE(slots, nullptr);
    checkScreen("time slots");
    ASSERT_TRUE(driver->tapText("14:00-\n15:00"));
    auto next = outlet<ui::Button>(*slots, "m_btn_next");
    ASSERT_TRUE(driver->tap(next));
    auto login = arriveAt<BRVLoginViewController>();
    ASSERT_NE(login, nullptr);
    registerDemoMember();
    ASSERT_TRUE(driver->tap(driver->outlet(*login, "m_textField_username")));
    driver->type("fang@school.cn");
    ASSERT_TRUE(driver->tap(driver->outlet(*login, "m_textField_password")));
    driver->type("secret88");
    ASSERT_TRUE(driver->tapText("登录"));
    ASSERT_TRUE(waitUntil([&] { return BRVStatusUtility::isUserLogin(); })) << "no login";
    ASSERT_EQ(arriveAt<BRVRoadShowTimeSelectViewController>(), slots) << "the login returns to the slots";
    ASSERT_TRUE(driver->tap(next));
    ASSERT_TRUE(waitUntil([&] { return stack().topViewController() != slots; }))
        << "the slot was not checked";
    auto form = arriveAt<BRVReservationViewController>();
    ASSERT_NE(form, nullptr);

    // The form, filled in from the member's account, then completed and sent.
    auto name = outlet<ui::TextField>(*form, "m_textField_name");
    ASSERT_TRUE(waitUntil([&] { return name->text().value_or("") == "芳芳"; }));
    EXPECT_EQ(outlet<ui::TextField>(*form, "m_textField_mobile")->text().value_or(""), "13800138000");
    checkScreen("reservation form");
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_filter")));
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_peopleCount")));
    pick(1);
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_face")));
    pick(2);
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_submit")));
    auto overlay = driver->outlet(*form, "m_control_tipBg");
    ASSERT_TRUE(waitUntil([&] { return !overlay->isHidden(); })) << "no outcome";
    EXPECT_EQ(outlet<ui::Label>(*form, "m_label_tip2")->text(), BRVReservationViewController::successMessage);
    checkScreen("reservation made");
    driver->advance(3.1);
    EXPECT_TRUE(logSays("My reservations would open with reservation 1"));
}

INSTANTIATE_TEST_SUITE_P(Screens, EventsJourneyTest,
                         ::testing::Values(ScreenSize{"Tall", {640, 1136}}, ScreenSize{"Short", {640, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
