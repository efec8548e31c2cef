#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/LooksClasses.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/services/GoogleAnalytics.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/InMobiAnalytics.h"
#include "platform/services/PushRegistry.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "shell/ShellClasses.h"
#include "shell/composition/BRVAppDelegate.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <mutex>

namespace {

using Faults = std::vector<std::string>;

constexpr double openingVideoSeconds = 3;
constexpr double openingFadeSeconds = 0.3;

struct ScreenSize {
    const char* name;
    core::PixelSize pixels;
};

void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name;
}

// The app launched for real against the stand-in, driven as a finger would, on each screen size.
class LooksJourneyTest : public testing_support::IntegrationTest,
                         public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        testing_support::prepareAppClasses();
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
        testing_support::resetRecordingServices();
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
        driver = std::make_unique<testing_support::UiDriver>(ui::Window::keyWindow());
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

    // Lets every shown picture arrive, then checks what the window shows.
    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        testing_support::ScreenChecks checks(driver->window());
        EXPECT_TRUE(waitUntil("the pictures of the screen", [&] { return !checks.picturesLoading(); }));
        EXPECT_EQ(checks.picturesMissing(), Faults{});
        EXPECT_EQ(checks.glyphsMissing(), Faults{});
        EXPECT_EQ(checks.labelsOverflowing(), Faults{});
        EXPECT_EQ(checks.buttonTitlesOverflowing(), Faults{});
        {
            std::lock_guard lock(m_logMutex);
            EXPECT_EQ(m_missingPictures, Faults{});
            m_missingPictures.clear();
        }
        // Every view painted with the real content, under the sanitizers.
        auto frame = ui::Renderer(1).render(driver->window());
        EXPECT_EQ(frame.width(), static_cast<int>(driver->window().bounds().width()));
    }

    // Drags the carousel leftwards across its middle, held still before the finger lifts.
    void dragLeft(ui::Carousel& carousel, double distance) {
        auto middle = carousel.convertPointTo({carousel.bounds().midX(), carousel.bounds().midY()}, nullptr);
        driver->drag(middle, {middle.x - distance, middle.y});
        driver->advance(1);
    }

    // The view bound to the screen's outlet.
    template <typename View>
    std::shared_ptr<View> outlet(const core::Object& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<View>(driver->outlet(screen, name));
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<testing_support::UiDriver> driver;

private:
    testing_support::ScratchFolder m_folder{"looks-journey"};
    std::mutex m_logMutex;
    Faults m_missingPictures;
};

TEST_P(LooksJourneyTest, HomeDetailStepsSearchAndBackShowWholePicturesAndText) {
    launchToHome();

    // The home carousel, filled with the recommended demo looks.
    auto home = top<BRVNewCosmeticViewController>();
    ASSERT_NE(home, nullptr);
    auto& carousel = *outlet<ui::Carousel>(*home, "m_icarousel");
    ASSERT_TRUE(waitUntil("home's looks", [&] { return carousel.numberOfItems() > 1; }));
    ASSERT_EQ(carousel.numberOfItems(), 9) << "eight looks and the search item";
    checkScreen("home");
    int centre = carousel.currentItemIndex();
    // A reply reloads the item: its cell is made again.
    auto centreCell = [&] {
        return std::dynamic_pointer_cast<BRVNewCosmeticCell>(carousel.itemViewAtIndex(centre));
    };
    auto cell = centreCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->m_label_title->text().find('\n'), std::string::npos) << "titles break at the delimiter";

    // A like: the count goes up by one and the answer is told.
    std::string likesBefore = cell->m_label_likes->text();
    ASSERT_TRUE(driver->tap(cell->m_btn_likeIt));
    ASSERT_TRUE(
        waitUntil("the like's answer", [&] { return centreCell()->m_label_likes->text() != likesBefore; }));
    cell = centreCell();
    EXPECT_EQ(std::stoi(cell->m_label_likes->text()), std::stoi(likesBefore) + 1);
    EXPECT_TRUE(driver->pressAlertButton("确定"));
    checkScreen("home after a like");

    // The look's detail, paged through its steps.
    ASSERT_TRUE(driver->tap(cell));
    auto detail = arriveAt<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    auto& stepCarousel = *outlet<ui::Carousel>(*detail, "m_iCarousel");
    ASSERT_TRUE(waitUntil("the look's steps", [&] { return stepCarousel.numberOfItems() > 1; }));
    EXPECT_EQ(outlet<ui::Label>(*detail, "m_label_title")->text(), cell->m_label_title->text())
        << "the detail of the tapped look";
    int steps = stepCarousel.numberOfItems() - 1;
    for (int step = 0; step < steps; ++step) {
        if (step > 0)
            dragLeft(stepCarousel, 200);
        ASSERT_EQ(stepCarousel.currentItemIndex(), step);
        EXPECT_EQ(outlet<ui::Label>(*detail, "m_label_stepNum")->text(), std::to_string(step + 1) + ".");
        checkScreen("detail, step " + std::to_string(step + 1));
    }
    // The share menu opens under the bar's share button, and closes with it.
    auto shareButton = buttonOf(detail->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(driver->tap(shareButton));
    driver->advance(1);
    checkScreen("detail's share menu");
    ASSERT_TRUE(driver->tap(shareButton));
    driver->advance(1);
    ASSERT_TRUE(driver->tapText("返回"));
    ASSERT_EQ(arriveAt<BRVNewCosmeticViewController>(), home);
    checkScreen("home again");

    // The search, by keyword then by category.
    auto searchButton = buttonOf(home->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(driver->tap(searchButton));
    auto search = arriveAt<BRVNewSearchViewController>();
    ASSERT_NE(search, nullptr);
    auto& categories = *outlet<ui::Carousel>(*search, "m_iCarousel");
    ASSERT_TRUE(waitUntil("the search's categories", [&] { return categories.numberOfItems() > 0; }));
    checkScreen("search");

    ASSERT_TRUE(driver->tap(outlet<ui::View>(*search, "m_textField_keyword")));
    driver->type("通勤");
    driver->pressReturn();
    auto byKeyword = arriveAt<BRVNewSearchResultViewController>();
    ASSERT_NE(byKeyword, nullptr);
    auto resultsOn = [&](const BRVNewSearchResultViewController& results) {
        return outlet<ui::Carousel>(results, "m_iCarousel_top")->numberOfItems() +
               outlet<ui::Carousel>(results, "m_iCarousel_bottom")->numberOfItems();
    };
    ASSERT_TRUE(waitUntil("the two commuting looks", [&] { return resultsOn(*byKeyword) == 2; }));
    checkScreen("results by keyword");
    tapBackStrip(*byKeyword);
    ASSERT_EQ(top<BRVNewSearchViewController>(), search);

    auto categoryCell = std::dynamic_pointer_cast<BRVLookCategoryCell>(
        categories.itemViewAtIndex(categories.currentItemIndex()));
    ASSERT_NE(categoryCell, nullptr);
    ASSERT_TRUE(driver->tap(categoryCell));
    auto byCategory = arriveAt<BRVNewSearchResultViewController>();
    ASSERT_NE(byCategory, nullptr);
    EXPECT_EQ(byCategory->m_str_categoryName, categoryCell->m_label_title->text());
    ASSERT_TRUE(waitUntil("the looks of the category", [&] { return resultsOn(*byCategory) > 0; }));
    checkScreen("results by category");

    // Back to where the journey started.
    tapBackStrip(*byCategory);
    ASSERT_EQ(top<BRVNewSearchViewController>(), search);
    tapBackStrip(*search);
    ASSERT_EQ(top<BRVNewCosmeticViewController>(), home);
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    checkScreen("home at the end");
}

INSTANTIATE_TEST_SUITE_P(Screens, LooksJourneyTest,
                         ::testing::Values(ScreenSize{"Tall", {640, 1136}}, ScreenSize{"Short", {640, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
