#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/LooksClasses.h"
#include "platform/core/Device.h"
#include "platform/services/GoogleAnalytics.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Window.h"
#include "server/data/BRVLookStore.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVNavigationController.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::reply;

// A reply of GetRecommends with looks of the given ids, each liked id * 10 times.
std::string recommends(const std::vector<int>& ids) {
    core::Array looks;
    for (int id : ids)
        looks.push_back(core::Dictionary{{"ID", id},
                                         {"Title", "妆" + std::to_string(id) + ";第二行"},
                                         {"ImageUrl", "/media/" + std::to_string(id) + ".jpg"},
                                         {"Likes", id * 10}});
    return core::Value(std::move(looks)).toJSON();
}

std::vector<std::shared_ptr<BRVLookData>> looksWithIDs(const std::vector<int>& ids) {
    std::vector<std::shared_ptr<BRVLookData>> looks;
    for (int id : ids) {
        auto look = std::make_shared<BRVLookData>();
        look->mid = std::to_string(id);
        look->mtitle = "look " + look->mid;
        looks.push_back(look);
    }
    return looks;
}

// The home screen as the root of a stack in a drawer in a window, against the scripted transport.
class HomeScreenTest : public testing_support::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "home-screen-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        core::Settings::set("dataDir", m_folder.string());
        BRVLookStore::shared().setFolder(m_folder);
        core::Device::setSystemVersion("7.1");
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        services::ServiceRecorder::shared().clear();
        holdToken("t0k");
    }

    void TearDown() override {
        ui::AlertView::removeAllVisible();
        std::weak_ptr<BRVNewCosmeticViewController> screen = home;
        driver.reset();
        window.reset();
        navigation.reset();
        home.reset();
        loop().runUntilIdle();
        EXPECT_TRUE(screen.expired());
        // Picture loads of the gone cells stop here, before the scripted transport goes.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        services::GoogleAnalytics::shared().reset();
        services::ServiceRecorder::shared().clear();
        BRVDataInterface::setCommonParam(BRVNewCosmeticViewController::newLookCountKey, core::Value());
        BRVLookData::clearLoadedRecords();
        BRVLookStore::shared().setFolder({});
        ActionTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    // Shows the home screen with the recommended looks of the ids.
    void show(const std::vector<int>& ids) {
        transport->respond("GetRecommends", reply(200, recommends(ids)));
        home = std::make_shared<BRVNewCosmeticViewController>();
        home->useLayout(ui::Layout::tallVariant(home->className()));
        navigation = BRVNavigationController::withRoot(home);
        auto drawer =
            std::make_shared<ui::DrawerController>(navigation, std::make_shared<ui::ViewController>());
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        driver = std::make_unique<testing_support::UiDriver>(window);
        loop().runUntilIdle();
    }

    ui::Carousel& carousel() const { return *home->m_icarousel; }
    std::shared_ptr<BRVNewCosmeticCell> cell(int index) const {
        return std::dynamic_pointer_cast<BRVNewCosmeticCell>(carousel().itemViewAtIndex(index));
    }

    // Drags the carousel leftwards from its centre by the distance, in points.
    void dragLeft(double distance) {
        auto centre = carousel().convertPointTo({160, carousel().bounds().midY()}, nullptr);
        driver->drag(centre, {centre.x - distance, centre.y});
        driver->advance(1);
    }

    std::vector<std::shared_ptr<ui::ViewController>> pushedOf(bool (*matches)(ui::ViewController&)) const {
        std::vector<std::shared_ptr<ui::ViewController>> found;
        for (auto& screen : navigation->viewControllers()) {
            if (matches(*screen))
                found.push_back(screen);
        }
        return found;
    }
    size_t searchScreensPushed() const {
        return pushedOf([](ui::ViewController& screen) {
                   return dynamic_cast<BRVNewSearchViewController*>(&screen) != nullptr;
               })
            .size();
    }

    // The badges over the menu button: their titles.
    std::vector<std::string> badges() const {
        std::vector<std::string> titles;
        for (auto& view : navigation->view()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->frame() == ui::Rect{5, 15, 46, 42})
                titles.push_back(button->currentTitle());
        }
        return titles;
    }

    std::shared_ptr<BRVNewCosmeticViewController> home;
    std::shared_ptr<BRVNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<testing_support::UiDriver> driver;

private:
    std::filesystem::path m_folder;
};

TEST_F(HomeScreenTest, ShowsTheRecommendedLooksThenTheSearchItem) {
    show({7, 8, 9});
    ASSERT_EQ(transport->requests().front().url.find("/umbraco/api/MobileLookApi/GetRecommends?token=t0k") !=
                  std::string::npos,
              true);
    EXPECT_EQ(carousel().numberOfItems(), 4);
    EXPECT_EQ(carousel().type(), ui::CarouselType::Cylinder);
    EXPECT_FALSE(carousel().bounces());
    EXPECT_DOUBLE_EQ(carousel().flingFactor(), 0.1);
    EXPECT_DOUBLE_EQ(carousel().resolvedItemWidth(), 244);
    EXPECT_EQ(home->m_pageControl->numberOfPages(), 4);
    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_label_title->text(), "妆7\n第二行");
    EXPECT_EQ(first->m_label_likes->text(), "70");
    EXPECT_EQ(first->m_btn_likeIt->tag(), 10000);
    EXPECT_EQ(first->m_imgV_look->layer().shadowOpacity, 0.1);
    EXPECT_EQ(first->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_NE(driver->viewWithText("最新妆艺"), nullptr);
}

TEST_F(HomeScreenTest, CentreLookHasTheWholeStripAndItsNeighboursAreCutAndShadowed) {
    show({1, 2, 3});
    carousel().scrollToItemAtIndex(1, false);
    EXPECT_EQ(home->m_pageControl->currentPage(), 1);
    auto width = cell(1)->m_imgV_bottom->frame().width();
    auto height = cell(1)->m_imgV_bottom->frame().height();
    EXPECT_EQ(cell(1)->m_imgV_bottom->layer().mask, (ui::Rect{0, 0, width, height}));
    EXPECT_TRUE(cell(1)->m_imgV_shadow->isHidden());
    EXPECT_TRUE(cell(1)->m_imgV_shadow_bottom->isHidden());
    EXPECT_EQ(cell(0)->m_imgV_bottom->layer().mask, (ui::Rect{0, 0, width - 17, height}));
    EXPECT_FALSE(cell(0)->m_imgV_shadow->isHidden());
    EXPECT_EQ(cell(2)->m_imgV_bottom->layer().mask, (ui::Rect{20, 0, width - 20, height}));
    EXPECT_FALSE(cell(2)->m_imgV_shadow_bottom->isHidden());
}

TEST_F(HomeScreenTest, NewLookBadgeCountsLooksNotShownLastTime) {
    show({1, 2, 3});
    EXPECT_TRUE(badges().empty()) << "no list of seen looks yet";
    home->onResponseGetRecommendsDataSuccess(looksWithIDs({1, 2, 3}));
    EXPECT_TRUE(badges().empty());
    home->onResponseGetRecommendsDataSuccess(looksWithIDs({4, 2, 5}));
    EXPECT_EQ(badges(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(BRVDataInterface::commonParam("BRV_NEWLOOKLIKEIDS_TAG").intValue(), 2);
    home->onResponseGetRecommendsDataSuccess(looksWithIDs({4, 2, 5}));
    EXPECT_EQ(badges(), (std::vector<std::string>{"2"})) << "the badge stays; no new one";
}

TEST_F(HomeScreenTest, DraggingPastTheLastLookOpensTheSearchOncePerAppearance) {
    for (auto ids : {std::vector<int>{1, 2, 3}, std::vector<int>{1}}) {
        SCOPED_TRACE(ids.size());
        show(ids);
        int last = static_cast<int>(ids.size()) - 1;
        carousel().scrollToItemAtIndex(last, false);
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u);
        EXPECT_EQ(carousel().scrollOffset(), last) << "back on the last look";
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u);

        // The search screen's categories do not come here: a finger answers its alert first.
        navigation->popViewController(false);
        loop().runUntilIdle();
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u) << "opened again after coming back";
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    }
}

TEST_F(HomeScreenTest, WithoutLooksOnlyTheSearchDotShowsAndNothingOpens) {
    transport->respond("GetRecommends", reply(500, ""));
    show({});
    transport->respond("GetRecommends", reply(500, ""));
    EXPECT_EQ(home->m_pageControl->numberOfPages(), 0);
    EXPECT_EQ(carousel().numberOfItems(), 1);

    home->onResponseGetRecommendsDataSuccess({});
    EXPECT_EQ(home->m_pageControl->numberOfPages(), 1);
    dragLeft(150);
    home->didSelectItem(carousel(), 0);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(HomeScreenTest, ALookOpensItsDetailAndTheSearchItemNothing) {
    show({7, 8});
    EXPECT_TRUE(driver->tap(cell(0)));
    auto details = pushedOf([](ui::ViewController& screen) {
        return dynamic_cast<BRVCosmeticDetailViewController*>(&screen) != nullptr;
    });
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<BRVCosmeticDetailViewController>(details[0])->m_int_lookID, 7);

    home->didSelectItem(carousel(), 2);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(HomeScreenTest, SearchButtonOpensTheSearch) {
    show({1});
    home->rightDrawerButtonPress(nullptr);
    loop().runUntilIdle();
    EXPECT_EQ(searchScreensPushed(), 1u);
}

TEST_F(HomeScreenTest, LikeAnswerUpdatesOnlyTheItemOfItsTag) {
    show({1, 2, 3, 4, 5});
    carousel().scrollToItemAtIndex(3, false);
    home->onResponseLooksLikeSuccess({{"LookTag", 10003}, {"Likes", 99}, {"HadFavorited", 2}});
    EXPECT_EQ(home->m_arr_looks->at(3)->mlikes, 99);
    for (int index : {0, 1, 2, 4})
        EXPECT_EQ(home->m_arr_looks->at(static_cast<size_t>(index))->mlikes, (index + 1) * 10);
    EXPECT_EQ(cell(3)->m_label_likes->text(), "99");
    EXPECT_EQ(cell(2)->m_label_likes->text(), "30");
    EXPECT_EQ(cell(4)->m_label_likes->text(), "50");
    EXPECT_TRUE(cell(3)->m_imgV_shadow->isHidden()) << "the reloaded centre keeps its dress";

    home->onResponseLooksLikeSuccess({{"LookTag", 10009}, {"Likes", 1}, {"HadFavorited", 1}});
    EXPECT_TRUE(alerts().empty()) << "a tag beyond the looks changes nothing";
}

TEST_F(HomeScreenTest, LikeShowsTheAlertAndStoresLocallyOnlyWhileLoggedOut) {
    struct Case {
        bool loggedIn;
        int hadFavorited;
        bool storedBefore;
        bool alert;
    };
    const Case cases[] = {
        {false, 1, false, true},  {false, 0, false, true}, {false, 0, true, false}, {false, 1, true, true},
        {false, 2, false, false}, {true, 1, false, true},  {true, 0, false, true},  {true, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "logged in " << c.loggedIn << ", HadFavorited " << c.hadFavorited
                                        << ", stored " << c.storedBefore);
        BRVStatusUtility::clearLookLikeData();
        core::UserDefaults::standard().reset();
        if (c.loggedIn)
            BRVStatusUtility::saveUserData(std::make_shared<BRVMemberData>());
        show({7, 8});
        if (c.storedBefore)
            BRVStatusUtility::saveLookLikeData(home->m_arr_looks->at(0));
        transport->respond("MobileLookApi/Like", reply(200, R"({"Likes":71,"HadFavorited":)" +
                                                                std::to_string(c.hadFavorited) + "}"));
        services::ServiceRecorder::shared().clear();

        ASSERT_TRUE(driver->tap(cell(0)->m_btn_likeIt));
        loop().runUntilIdle();

        auto requests = transport->requests();
        auto like = std::ranges::find_if(requests, [](const net::TransferOrder& order) {
            return order.url.find("MobileLookApi/Like") != std::string::npos;
        });
        ASSERT_NE(like, requests.end());
        EXPECT_EQ(like->body, "lookID=7&token=t0k");
        EXPECT_EQ(cell(0)->m_label_likes->text(), "71");
        EXPECT_EQ(alerts(),
                  c.alert ? std::vector<std::string>{"温馨提示/收藏成功"} : std::vector<std::string>{});
        EXPECT_EQ(BRVStatusUtility::isHasLookLikeData(home->m_arr_looks->at(0)),
                  c.storedBefore || !c.loggedIn);
        EXPECT_FALSE(services::ServiceRecorder::shared().calls().empty()) << "the like click is reported";
        ui::AlertView::removeAllVisible();
    }
}

TEST_F(HomeScreenTest, AJumpPastTheOnlyItemStaysOnIt) {
    show({});
    carousel().scrollToItemAtIndex(1, false);
    EXPECT_EQ(carousel().scrollOffset(), 0);
    EXPECT_EQ(carousel().currentItemIndex(), 0);
}

} // namespace
