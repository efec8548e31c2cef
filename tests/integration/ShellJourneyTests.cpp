#include "app/composition/BRVViewController.h"
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/integration/LaunchedAppFixture.h"

#include <optional>

namespace {

// The launched app as its process starts it, in data folders that outlive each launch.
class ShellJourneyTest : public testing_support::LaunchedAppTest {
protected:
    // A process start: the key-value store read from the data folder, the delegate launched by name, then
    // the token requests answered until the window shows.
    void startProcess() {
        core::UserDefaults::standard().reset();
        core::UserDefaults::standard().open(core::Directories::data() / "defaults.json");
        launch();
    }
    // What a process end leaves behind: the data folder only.
    void endProcess() {
        endApp();
        clearCommonParams();
        loop().reset(core::MainLoop::ClockMode::Virtual);
    }
    // The opening video runs its length on the clock from its first frame, then fades; the update check
    // follows.
    void playOpeningVideo() {
        ASSERT_NE(app->videoHolderView(), nullptr);
        ASSERT_TRUE(waitForFirstFrame(*app->moviePlayerController()));
        auto length = app->moviePlayerController()->duration();
        ASSERT_TRUE(length.has_value());
        driver->advance(*length);
        driver->advance(openingFadeSeconds);
        EXPECT_EQ(app->videoHolderView(), nullptr);
        EXPECT_TRUE(waitUntil("the update check's reply",
                              [this] { return app->m_action_checkUpdate()->m_request == nullptr; }));
        EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
    }

    // The home screen on top of the centre, once its looks arrived.
    std::shared_ptr<BRVNewCosmeticViewController> filledHome() const {
        auto home = top<BRVNewCosmeticViewController>();
        auto looks = home ? outlet<ui::Carousel>(*home, "m_icarousel") : nullptr;
        auto filled = waitUntil("home's looks", [&] { return looks && looks->numberOfItems() > 1; });
        EXPECT_TRUE(filled);
        return filled ? home : nullptr;
    }
    bool introductionShows() const {
        auto pages = app->m_viewCtrl_guid();
        return pages && pages->isViewLoaded() && pages->view()->window() == app->window();
    }
};

TEST_F(ShellJourneyTest, FirstLaunchWalksTheIntroductionAndTheMenuAndTheSecondSkipsTheIntroduction) {
    startProcess();
    EXPECT_EQ(app->window()->rootViewController()->view()->subviews().back(), app->videoHolderView());
    playOpeningVideo();

    // The introduction pages lie over everything: swiped to the last page, then taken away.
    ASSERT_TRUE(introductionShows());
    auto pages = std::static_pointer_cast<BRVViewController>(app->m_viewCtrl_guid());
    EXPECT_EQ(app->window()->subviews().back(), pages->view());
    for (int page = 1; page < BRVViewController::pageCount; ++page) {
        SCOPED_TRACE(page);
        driver->drag({280, 300}, {40, 300});
        driver->advance(1);
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(driver->outlet(*pages, "m_scrollView"));
        EXPECT_EQ(scroll->contentOffset().x, page * BRVViewController::pageWidth);
        auto dots = std::dynamic_pointer_cast<ui::PageControl>(driver->outlet(*pages, "m_pageControl"));
        EXPECT_EQ(dots->currentPage(), page);
    }
    ASSERT_TRUE(driver->tapText("开始体验"));
    driver->advance(BRVViewController::removeFadeSeconds);
    EXPECT_FALSE(introductionShows());

    // Home with the demo looks; the bar's menu button opens the menu, and its home entry a new home.
    auto home = filledHome();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(driver->tap(buttonOf(home->navigationItem()->leftBarButtonItem()->customView())));
    driver->advance(1);
    EXPECT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::Left);
    auto menu = std::dynamic_pointer_cast<BRVMenuViewController>(
        app->m_viewCtrl_drawer()->leftDrawerViewController());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(driver->outlet(*menu, "m_view_userNotLogin")->isHidden());
    ASSERT_TRUE(driver->tap(menu->view()->viewWithTag(BRVMenuViewController::Home)));
    driver->advance(1);
    EXPECT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::None);
    auto newHome = filledHome();
    ASSERT_NE(newHome, nullptr);
    EXPECT_NE(newHome, home);

    // A screen pushed from there, and its back strip home again.
    ASSERT_TRUE(driver->tap(buttonOf(newHome->navigationItem()->rightBarButtonItem()->customView())));
    driver->advance(1);
    ASSERT_NE(top(), newHome);
    ASSERT_TRUE(driver->tap(driver->viewWithTag(BRVBaseViewController::backButtonTag)));
    driver->advance(1);
    EXPECT_EQ(top(), newHome);
    EXPECT_EQ(stack()->viewControllers().size(), 1U);

    // The next process start in the same data folder goes from the video straight to home.
    endProcess();
    startProcess();
    playOpeningVideo();
    EXPECT_EQ(app->m_viewCtrl_guid(), nullptr);
    EXPECT_EQ(app->window()->subviews().back(), app->window()->rootViewController()->view());
    EXPECT_NE(filledHome(), nullptr);
}

// One fault of the web service at a time on the look detail's path, the app launched once: it never
// crashes or hangs, sends the failed request once and renews its token at most once for it, shows the
// alert of the reply's kind once, and shows the look as soon as the fault ends.
TEST_F(ShellJourneyTest, TheAppOutlivesEachFaultOfTheServiceAndWorksAgainAfterIt) {
    using Kind = standin::Fault::Kind;
    const std::string detailPath = "/umbraco/api/MobileLookApi/GetDetail";
    const std::string tokenPath = "/umbraco/api/MobileGeneralApi/Authorization";
    // Past the time-out of 15 s of a GET.
    constexpr double slowLimitSeconds = 40;
    struct Case {
        const char* name;
        std::optional<Kind> fault;
        int tokenRequests;
        std::vector<std::string> alerts;
    };
    const std::vector<Case> cases{
        {"401 whatever the token", Kind::Unauthorized, 1, {}},
        {"500", Kind::ServerError, 0, {"温馨提示/网络连接异常，请稍后再试"}},
        {"a body that is no JSON", Kind::NotJson, 0, {"温馨提示/网络连接失败，请稍后再试"}},
        {"an empty body", Kind::EmptyBody, 0, {"温馨提示/网络连接失败，请稍后再试"}},
        {"the reply after 16 s", Kind::Slow, 0, {}},
        {"the service gone", std::nullopt, 0, {}},
    };
    {
        core::UserDefaults::standard().open(core::Directories::data() / "defaults.json");
        core::UserDefaults::standard().set("firstLaunch", true);
    }
    startProcess();
    playOpeningVideo();
    auto home = filledHome();
    ASSERT_NE(home, nullptr);
    auto& faults = server->state().faults;
    auto visibleAlerts = [] {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            texts.push_back(alert->title() + "/" + alert->message());
        return texts;
    };
    // Taps the look in the middle of home; the detail that opens, once its request ended.
    auto openLook = [&]() -> std::shared_ptr<BRVCosmeticDetailViewController> {
        auto carousel = std::dynamic_pointer_cast<ui::Carousel>(driver->outlet(*home, "m_icarousel"));
        if (!carousel || !driver->tap(carousel->itemViewAtIndex(carousel->currentItemIndex())))
            return nullptr;
        driver->advance(1);
        auto detail = top<BRVCosmeticDetailViewController>();
        auto engine = BRVDataWorld::shareData()->httpEngineBRV();
        EXPECT_TRUE(waitUntil(
            "the detail's request to end", [&] { return engine->m_mutArray_request().empty(); },
            slowLimitSeconds));
        return detail;
    };
    // The steps the detail shows: its carousel holds them and the trailing guess-you-like item.
    auto stepsShown = [&](const BRVCosmeticDetailViewController& detail) {
        auto steps = std::dynamic_pointer_cast<ui::Carousel>(driver->outlet(detail, "m_iCarousel"));
        return steps ? steps->numberOfItems() - 1 : 0;
    };
    auto back = [&] {
        ASSERT_TRUE(driver->tapText("返回"));
        driver->advance(1);
        ASSERT_EQ(top(), home);
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        faults.resetCounts();
        if (test.fault)
            faults.add({detailPath, *test.fault});
        else
            server->stop();
        auto detail = openLook();
        ASSERT_NE(detail, nullptr);
        EXPECT_LE(stepsShown(*detail), 0);
        EXPECT_EQ(faults.requestsTo(detailPath), test.fault ? 1 : 0);
        EXPECT_EQ(faults.requestsTo(tokenPath), test.tokenRequests);
        for (const auto& [path, count] : faults.requestCounts())
            EXPECT_LE(count, 1) << path;
        EXPECT_EQ(visibleAlerts(), test.alerts);
        for (const auto& alert : test.alerts)
            EXPECT_TRUE(driver->pressAlertButton("确定")) << alert;
        back();

        // The fault ends: the same look shows its steps.
        if (test.fault)
            faults.clear();
        else
            server->start();
        detail = openLook();
        ASSERT_NE(detail, nullptr);
        EXPECT_GT(stepsShown(*detail), 0);
        EXPECT_EQ(visibleAlerts(), std::vector<std::string>{});
        // The steps' pictures arrive before the next case counts requests.
        EXPECT_TRUE(waitUntil("the steps' pictures", [&] {
            return !testing_support::ScreenChecks(driver->window()).picturesLoading();
        }));
        back();
    }
}

} // namespace
