/*
 * Drives the home screen's carousel of recommended looks on the screen harness. Canned
 * GetRecommends replies from `recommends` fill the carousel, and `looksWithIDs` feeds the success
 * callbacks directly, without the network. Helpers reach the carousel, page control, cells and
 * badge buttons by outlet or frame. The tests check layout, the trailing search item, the new-look
 * badge, the opening of the search and detail screens, and the answers to likes. `show` registers
 * the reply before it creates the screen, because showing the screen sends the request; TearDown
 * checks that nothing outlives the test.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/LooksClasses.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PageControl.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/ScreenHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using testing_support::reply;

// A reply of GetRecommends with looks of the given ids, each liked id * 10 times.
std::string recommends(const std::vector<int>& ids) {
    // Each Title carries a ';', which the first test expects the title label to show as a line
    // break. Likes are id * 10, so look 7 shows 70.
    core::Array looks;
    for (int id : ids)
        looks.push_back(core::Dictionary{{"ID", id},
                                         {"Title", "妆" + std::to_string(id) + ";第二行"},
                                         {"ImageUrl", "/media/" + std::to_string(id) + ".jpg"},
                                         {"Likes", id * 10}});
    return core::Value(std::move(looks)).toJSON();
}

// Gives bare looks with only id and title set, so {4, 2, 5} gives ids "4", "2", "5". They are used
// to call the success callback straight, without a reply.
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

// The home screen as the root of the drawer's centre stack, on the screen harness.
class BRVNewCosmeticViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
    }

    void TearDown() override {
        // The weak pointer checks that the screen is freed. The fixture's own reference is dropped
        // before the harness tears down; otherwise `gone` could never expire, and a failure would
        // not point at whatever else holds the screen.
        std::weak_ptr<BRVNewCosmeticViewController> gone = screen;
        screen.reset();
        ScreenTest::TearDown();
        EXPECT_TRUE(gone.expired());
    }

    // Shows the home screen with the recommended looks of the ids.
    void show(const std::vector<int>& ids) {
        // Registered before the screen exists, since showing it sends GetRecommends at once. The
        // first test asserts this is the first request.
        transport->respond("GetRecommends", reply(200, recommends(ids)));
        screen = std::make_shared<BRVNewCosmeticViewController>();
        screen->useLayout(ui::Layout::tallVariant(screen->className()));
        ScreenTest::show(screen);
    }

    ui::Carousel& carousel() const { return *outlet<ui::Carousel>(*screen, "m_icarousel"); }
    std::shared_ptr<ui::PageControl> pageControl() const {
        return outlet<ui::PageControl>(*screen, "m_pageControl");
    }
    std::shared_ptr<BRVNewCosmeticCell> cell(int index) const {
        return std::dynamic_pointer_cast<BRVNewCosmeticCell>(carousel().itemViewAtIndex(index));
    }

    // Drags the carousel leftwards from its centre by the distance, in points.
    void dragLeft(double distance) {
        // x 160 is taken in the carousel's own coordinates and converted out of it with a null
        // target for the driver. advance(1) lets the drag and any push it causes settle.
        auto centre = carousel().convertPointTo({160, carousel().bounds().midY()}, nullptr);
        driver->drag(centre, {centre.x - distance, centre.y});
        driver->advance(1);
    }

    // Keeps the screens of the navigation stack that the predicate accepts, in stack order. The
    // predicate is a plain function pointer, so only capture-less lambdas fit.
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
        // Badges are told apart from other buttons only by their exact frame {5, 15, 46, 42}, so a
        // badge placed anywhere else reads as no badge.
        for (auto& view : navigation->view()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->frame() == ui::Rect{5, 15, 46, 42})
                titles.push_back(button->currentTitle());
        }
        return titles;
    }

    std::shared_ptr<BRVNewCosmeticViewController> screen;
};

TEST_F(BRVNewCosmeticViewControllerTest, ShowsTheRecommendedLooksThenTheSearchItem) {
    show({7, 8, 9});
    ASSERT_EQ(transport->requests().front().url.find("/umbraco/api/MobileLookApi/GetRecommends?token=t0k") !=
                  std::string::npos,
              true);
    // Three looks give four items and four pages, because the last item is the search item.
    EXPECT_EQ(carousel().numberOfItems(), 4);
    EXPECT_EQ(carousel().type(), ui::CarouselType::Cylinder);
    EXPECT_FALSE(carousel().bounces());
    EXPECT_DOUBLE_EQ(carousel().flingFactor(), 0.1);
    EXPECT_DOUBLE_EQ(carousel().resolvedItemWidth(), 244);
    EXPECT_EQ(pageControl()->numberOfPages(), 4);
    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_title")->text(), "妆7\n第二行");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_likes")->text(), "70");
    // The like button's tag is 10000 plus the item index. The like answer test relies on this when
    // it uses tag 10003 for item 3.
    EXPECT_EQ(UiDriver::outlet<ui::Button>(*first, "m_btn_likeIt")->tag(), 10000);
    EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*first, "m_imgV_look")->layer().shadowOpacity, 0.1);
    EXPECT_EQ(first->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_NE(driver->viewWithText("最新妆艺"), nullptr);
}

TEST_F(BRVNewCosmeticViewControllerTest, CentreLookHasTheWholeStripAndItsNeighboursAreCutAndShadowed) {
    show({1, 2, 3});
    // With item 1 in the centre, its bottom strip's mask covers the whole frame and both of its
    // shadows hide.
    carousel().scrollToItemAtIndex(1, false);
    EXPECT_EQ(pageControl()->currentPage(), 1);
    auto width = UiDriver::outlet<ui::ImageView>(*cell(1), "m_imgV_bottom")->frame().width();
    auto height = UiDriver::outlet<ui::ImageView>(*cell(1), "m_imgV_bottom")->frame().height();
    EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*cell(1), "m_imgV_bottom")->layer().mask,
              (ui::Rect{0, 0, width, height}));
    EXPECT_TRUE(UiDriver::outlet<ui::ImageView>(*cell(1), "m_imgV_shadow")->isHidden());
    EXPECT_TRUE(UiDriver::outlet<ui::ImageView>(*cell(1), "m_imgV_shadow_bottom")->isHidden());
    // The left neighbour is cut 17 points on its right and shows its side shadow.
    EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*cell(0), "m_imgV_bottom")->layer().mask,
              (ui::Rect{0, 0, width - 17, height}));
    EXPECT_FALSE(UiDriver::outlet<ui::ImageView>(*cell(0), "m_imgV_shadow")->isHidden());
    // The right neighbour loses 20 points on its left, with its mask starting at x 20, and shows
    // its bottom shadow.
    EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*cell(2), "m_imgV_bottom")->layer().mask,
              (ui::Rect{20, 0, width - 20, height}));
    EXPECT_FALSE(UiDriver::outlet<ui::ImageView>(*cell(2), "m_imgV_shadow_bottom")->isHidden());
}

TEST_F(BRVNewCosmeticViewControllerTest, NewLookBadgeCountsLooksNotShownLastTime) {
    show({1, 2, 3});
    EXPECT_TRUE(badges().empty()) << "no list of seen looks yet";
    // The same ids as the last list: nothing is new, so there is no badge.
    screen->onResponseGetRecommendsDataSuccess(looksWithIDs({1, 2, 3}));
    EXPECT_TRUE(badges().empty());
    // Against {1, 2, 3}, ids 4 and 5 are new, so the badge reads 2 and the count 2 is stored in
    // the common parameter.
    screen->onResponseGetRecommendsDataSuccess(looksWithIDs({4, 2, 5}));
    EXPECT_EQ(badges(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(BRVDataInterface::commonParam("BRV_NEWLOOKLIKEIDS_TAG").intValue(), 2);
    // Compared with itself the list has no new looks, yet the one badge of 2 remains and no second
    // badge is added.
    screen->onResponseGetRecommendsDataSuccess(looksWithIDs({4, 2, 5}));
    EXPECT_EQ(badges(), (std::vector<std::string>{"2"})) << "the badge stays; no new one";
}

TEST_F(BRVNewCosmeticViewControllerTest, DraggingPastTheLastLookOpensTheSearchOncePerAppearance) {
    // Runs with three looks and with one, where the only look is also the last.
    for (auto ids : {std::vector<int>{1, 2, 3}, std::vector<int>{1}}) {
        SCOPED_TRACE(ids.size());
        show(ids);
        int last = static_cast<int>(ids.size()) - 1;
        carousel().scrollToItemAtIndex(last, false);
        // A 60-point drag from the last look opens the search, and the carousel returns to that
        // look. A second drag during the same appearance pushes nothing more.
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u);
        EXPECT_EQ(carousel().scrollOffset(), last) << "back on the last look";
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u);

        // The search screen's categories do not come here: a finger answers its alert first.
        navigation->popViewController(false);
        // Lets the home screen reappear and the search screen's alert show before it is answered.
        loop().runUntilIdle();
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        dragLeft(60);
        EXPECT_EQ(searchScreensPushed(), 1u) << "opened again after coming back";
        // The stack holds home plus one search screen, because the earlier one was popped.
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        // Answers the alert of the search screen pushed again, so none is left over for the next
        // round.
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    }
}

TEST_F(BRVNewCosmeticViewControllerTest, ComingBackFromTheSearchShowsTheLastLookWhateverTheDragWentOn) {
    struct Case {
        const char* gesture;
        double distance;
        bool fling;
    };
    // Each gesture ends on the search screen. After popping back, the carousel and page control
    // must be on item 2, the last look, not wherever the drag or fling left them.
    for (const Case& c :
         {Case{"short drag", 60, false}, Case{"long drag", 230, false}, Case{"fling", 230, true}}) {
        SCOPED_TRACE(c.gesture);
        show({1, 2, 3});
        carousel().scrollToItemAtIndex(2, false);
        auto centre = carousel().convertPointTo({160, carousel().bounds().midY()}, nullptr);
        if (c.fling)
            driver->fling(centre, {centre.x - c.distance, centre.y});
        else
            driver->drag(centre, {centre.x - c.distance, centre.y});
        driver->advance(1);
        ASSERT_EQ(searchScreensPushed(), 1u);

        navigation->popViewController(false);
        driver->advance(1);
        EXPECT_EQ(carousel().currentItemIndex(), 2);
        EXPECT_EQ(pageControl()->currentPage(), 2);
        // The search screen's categories do not come here: a finger answers its alert.
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    }
}

TEST_F(BRVNewCosmeticViewControllerTest, WithoutLooksOnlyTheSearchDotShowsAndNothingOpens) {
    transport->respond("GetRecommends", reply(500, ""));
    show({});
    transport->respond("GetRecommends", reply(500, ""));
    // A failed reply leaves no looks: the carousel still has its one search item, but the page
    // control shows no pages.
    EXPECT_EQ(pageControl()->numberOfPages(), 0);
    EXPECT_EQ(carousel().numberOfItems(), 1);

    // An empty success list gives the page control one page, for the search item alone. Neither
    // dragging past it nor selecting it pushes a screen, so only home stays on the stack.
    screen->onResponseGetRecommendsDataSuccess({});
    EXPECT_EQ(pageControl()->numberOfPages(), 1);
    dragLeft(150);
    screen->didSelectItem(carousel(), 0);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(BRVNewCosmeticViewControllerTest, ALookOpensItsDetailAndTheSearchItemNothing) {
    show({7, 8});
    // Tapping look 7 pushes exactly one detail screen, carrying id 7.
    EXPECT_TRUE(driver->tap(cell(0)));
    auto details = pushedOf([](ui::ViewController& screen) {
        return dynamic_cast<BRVCosmeticDetailViewController*>(&screen) != nullptr;
    });
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<BRVCosmeticDetailViewController>(details[0])->m_int_lookID, 7);

    // With two looks, item 2 is the search item. Selecting it leaves the stack at home plus the
    // detail screen.
    screen->didSelectItem(carousel(), 2);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(BRVNewCosmeticViewControllerTest, SearchButtonOpensTheSearch) {
    show({1});
    // The right drawer button pushes the search screen even when there is only one look.
    screen->rightDrawerButtonPress(nullptr);
    loop().runUntilIdle();
    EXPECT_EQ(searchScreensPushed(), 1u);
}

TEST_F(BRVNewCosmeticViewControllerTest, LikeAnswerUpdatesOnlyTheItemOfItsTag) {
    show({1, 2, 3, 4, 5});
    carousel().scrollToItemAtIndex(3, false);
    // Tag 10003 maps to item 3, whose likes become 99. Items 2 and 4 keep their id * 10 values, 30
    // and 50.
    screen->onResponseLooksLikeSuccess({{"LookTag", 10003}, {"Likes", 99}, {"HadFavorited", 2}});
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(3), "m_label_likes")->text(), "99");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(2), "m_label_likes")->text(), "30");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(4), "m_label_likes")->text(), "50");
    EXPECT_TRUE(UiDriver::outlet<ui::ImageView>(*cell(3), "m_imgV_shadow")->isHidden())
        << "the reloaded centre keeps its dress";
    // Items away from the updated one still show their reply values, 10 and 20.
    carousel().scrollToItemAtIndex(0, false);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(0), "m_label_likes")->text(), "10");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(1), "m_label_likes")->text(), "20");

    // Tag 10009 points at item 9 of five looks, so no alert appears.
    screen->onResponseLooksLikeSuccess({{"LookTag", 10009}, {"Likes", 1}, {"HadFavorited", 1}});
    EXPECT_TRUE(alerts().empty()) << "a tag beyond the looks changes nothing";
}

TEST_F(BRVNewCosmeticViewControllerTest, LikeShowsTheAlertAndStoresLocallyOnlyWhileLoggedOut) {
    struct Case {
        bool loggedIn;
        int hadFavorited;
        bool storedBefore;
        bool alert;
    };
    // The expected alert: HadFavorited 1 always shows it, 2 never does, and 0 shows it only when
    // the look was not stored locally before. After the tap, the look is stored when it was stored
    // before or the user is logged out.
    const Case cases[] = {
        {false, 1, false, true},  {false, 0, false, true}, {false, 0, true, false}, {false, 1, true, true},
        {false, 2, false, false}, {true, 1, false, true},  {true, 0, false, true},  {true, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "logged in " << c.loggedIn << ", HadFavorited " << c.hadFavorited
                                        << ", stored " << c.storedBefore);
        // Stored likes and defaults are wiped so that one case does not leak into the next.
        BRVStatusUtility::clearLookLikeData();
        core::UserDefaults::standard().reset();
        if (c.loggedIn)
            BRVStatusUtility::saveUserData(std::make_shared<BRVMemberData>());
        show({7, 8});
        // Stored after show, so the look's local like already exists when the button is tapped.
        if (c.storedBefore)
            BRVStatusUtility::saveLookLikeData(looksWithIDs({7}).front());
        transport->respond("MobileLookApi/Like", reply(200, R"({"Likes":71,"HadFavorited":)" +
                                                                std::to_string(c.hadFavorited) + "}"));
        // Cleared just before the tap, so the recorder check at the end sees only the calls the
        // tap makes.
        services::ServiceRecorder::shared().clear();

        ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*cell(0), "m_btn_likeIt")));
        loop().runUntilIdle();

        auto requests = transport->requests();
        auto like = std::ranges::find_if(requests, [](const net::TransferOrder& order) {
            return order.url.find("MobileLookApi/Like") != std::string::npos;
        });
        ASSERT_NE(like, requests.end());
        // The like is posted as a form body holding the look id and the token.
        EXPECT_EQ(like->body, "lookID=7&token=t0k");
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell(0), "m_label_likes")->text(), "71");
        EXPECT_EQ(alerts(),
                  c.alert ? std::vector<std::string>{"温馨提示/收藏成功"} : std::vector<std::string>{});
        EXPECT_EQ(BRVStatusUtility::isHasLookLikeData(looksWithIDs({7}).front()),
                  c.storedBefore || !c.loggedIn);
        EXPECT_FALSE(services::ServiceRecorder::shared().calls().empty()) << "the like click is reported";
        // Leftover alerts are removed so that the next case's alert list starts empty.
        ui::AlertView::removeAllVisible();
    }
}

TEST_F(BRVNewCosmeticViewControllerTest, AJumpPastTheOnlyItemStaysOnIt) {
    show({});
    // With only the search item, a jump to index 1 clamps back to offset and index 0.
    carousel().scrollToItemAtIndex(1, false);
    EXPECT_EQ(carousel().scrollOffset(), 0);
    EXPECT_EQ(carousel().currentItemIndex(), 0);
}

} // namespace
