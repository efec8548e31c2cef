#include "events/BRVPromotionListCell.h"
#include "events/BRVPromotionListViewController.h"
#include "events/BRVShopSearchViewController.h"
#include "member/BRVBaseShareViewController.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/PageControl.h"
#include "tests/events/EventsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using testing_support::reply;
using Texts = std::vector<std::string>;

constexpr const char* allPath = "/MobilePromotionApi/GetAll";
constexpr const char* byStorePath = "/MobilePromotionApi/GetAllByStore";

// A description of "a;b;c" is shown with its last part as the card's headline and the earlier
// parts as "- " bullet lines. A description without ';' leaves both empty, as the second card in
// the card-contents test shows.
std::string promotionJSON(int id, const std::string& description = "满300减50;送化妆包;新春礼遇") {
    return R"({"ID":)" + std::to_string(id) + R"(,"Title":"春季优惠","Description":")" + description +
           R"(","StoreType":"","ImageUrl":"/media/promotion)" + std::to_string(id) +
           R"(.jpg","DateStart":"1767225600","DateEnd":"1769904000","PromotionTypes":"Commercial,Watsons"})";
}

// Ids run from 1 to count, so listJSON(3) yields promotions 1, 2 and 3 in that order, and card
// index i holds promotion i+1.
std::string listJSON(int count) {
    std::string list;
    for (int id = 1; id <= count; ++id)
        list += (list.empty() ? "" : ",") + promotionJSON(id);
    return "[" + list + "]";
}

// A screen that stands for the store map on the stack.
class StoreMapStandIn : public testing_support::PlainScreen {
public:
    StoreMapStandIn() { useLayout("PlainScreen"); }
    // Reporting the store-detail class name lets the back-strip test confirm that the tap returned
    // to this screen.
    std::string className() const override { return "BRVStoreDetailViewController"; }
};

class PromotionListTest : public events_testing::EventsScreenTest {
protected:
    void TearDown() override {
        // Drops the test's own reference to the screen before the base fixture tears down the
        // window and stack.
        screen.reset();
        EventsScreenTest::TearDown();
    }

    // From the menu with no store id, or from a store map.
    void open(const std::string& storeID, const std::string& replyBody) {
        // The reply is registered before the screen opens, because the request goes out as the
        // screen loads.
        transport->respond(storeID.empty() ? allPath : byStorePath, reply(200, replyBody));
        if (storeID.empty()) {
            Go2PageUtility::go2PromotionListViewController(nullptr, storeID);
            // The menu route replaces the drawer's centre controller, so `navigation` is re-read
            // to point at the new stack.
            navigation = std::dynamic_pointer_cast<BRVNavigationController>(drawer->centerViewController());
        } else {
            auto map = std::make_shared<StoreMapStandIn>();
            push(map);
            Go2PageUtility::go2PromotionListViewController(map, storeID);
        }
        // One second lets the request be answered and the push transition finish before the top
        // screen is read.
        driver->advance(1);
        screen = topScreen<BRVPromotionListViewController>();
        ASSERT_TRUE(screen);
    }

    std::shared_ptr<ui::Carousel> cards() const { return outlet<ui::Carousel>(*screen, "m_iCarousel"); }
    std::shared_ptr<BRVPromotionListCell> card(int index) const {
        return std::dynamic_pointer_cast<BRVPromotionListCell>(cards()->itemViewAtIndex(index));
    }
    std::shared_ptr<ui::View> shareMenu() const { return outlet(*screen, "m_view_shareType"); }
    std::shared_ptr<ui::View> shareButton() const {
        return barButton(screen->navigationItem()->rightBarButtonItem());
    }

    // Drags the ring one card to the left, by a finger.
    void dragToNextCard() {
        // The point is given in carousel coordinates and converted to window coordinates. A
        // 200-point leftward drag from it turns the ring by one card.
        auto from = cards()->convertPointTo({280, 100}, nullptr);
        driver->drag(from, {from.x - 200, from.y});
        driver->advance(1);
    }

    // One entry per card, true when that card's shadow overlay is visible, that is, when the card
    // is shaded.
    std::vector<bool> shades() const {
        std::vector<bool> shown;
        for (int index = 0; index < cards()->numberOfItems(); ++index)
            shown.push_back(!UiDriver::outlet(*card(index), "m_view_shadow")->isHidden());
        return shown;
    }

    std::shared_ptr<BRVPromotionListViewController> screen;
};

TEST_F(PromotionListTest, FromTheMenuAllPromotionsWithoutABackStripFromAStoreItsOwnWithOne) {
    open("", listJSON(2));
    EXPECT_EQ(requestsTo(allPath).size(), 1u);
    // From the menu, only the token is sent. The all-promotions request carries no store field.
    EXPECT_EQ(requestsTo(allPath)[0], (events_testing::Fields{{"token", "t0k"}}));
    EXPECT_TRUE(requestsTo(byStorePath).empty());
    EXPECT_EQ(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag), nullptr);
    EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->numberOfPages(), 2);
    EXPECT_TRUE(shareButton());
    EXPECT_EQ(analyticsEvents(), Texts{"Promotion/Impression"});

    open("012", listJSON(1));
    ASSERT_EQ(requestsTo(byStorePath).size(), 1u);
    // The store id "012" is sent as "12", so the id goes out as a number without its leading zero.
    EXPECT_EQ(requestsTo(byStorePath)[0], (events_testing::Fields{{"storeID", "12"}, {"token", "t0k"}}));
    auto strip = screen->view()->viewWithTag(BRVBaseViewController::backButtonTag);
    ASSERT_TRUE(strip);
    auto& shown = screen->view()->subviews();
    // The strip must come before the share menu among the subviews, so that an open menu is drawn
    // on top of it.
    EXPECT_LT(std::ranges::find(shown, strip), std::ranges::find(shown, shareMenu()))
        << "the open menu covers the strip";
    ASSERT_TRUE(driver->tap(strip));
    driver->advance(1);
    EXPECT_EQ(topScreen()->className(), "BRVStoreDetailViewController");
}

TEST_F(PromotionListTest, AnEmptyListShowsNoCardAndNoShareButton) {
    open("", "[]");
    EXPECT_EQ(cards()->numberOfItems(), 0);
    EXPECT_FALSE(shareButton());
}

TEST_F(PromotionListTest, ACardTellsTheCountersTheBenefitsAndTheDates) {
    open("", "[" + promotionJSON(1) + "," + promotionJSON(2, "只有一条") + "]");
    auto first = card(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_promotionName")->text(),
              "各大澜茜雅百货/屈臣氏专柜");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_content")->text(), "新春礼遇");
    EXPECT_EQ(UiDriver::outlet<ui::TextView>(*first, "m_textView_content")->text(),
              "- 满300减50\n- 送化妆包");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_day_start")->text(), "1/");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_month_start")->text(), "JAN");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_day_end")->text(), "1/");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*first, "m_label_month_end")->text(), "FEB");
    // Each local-shop button is tagged 1000 plus its card index, which is how a tap finds its
    // promotion.
    EXPECT_EQ(UiDriver::outlet<ui::Button>(*first, "m_btn_localShop")->tag(), 1000);
    EXPECT_EQ(UiDriver::outlet<ui::Button>(*card(1), "m_btn_localShop")->tag(), 1001);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*card(1), "m_label_content")->text(), "");
    EXPECT_EQ(UiDriver::outlet<ui::TextView>(*card(1), "m_textView_content")->text(), "");
}

TEST_F(PromotionListTest, TheMiddleCardIsBrightAndItsNeighboursOnTheRingShaded) {
    struct Case {
        int count;
        int drags;
        std::vector<bool> shaded;
    };
    const Case cases[] = {
        {1, 0, {false}},
        {2, 0, {false, true}},
        {2, 1, {true, false}},
        {3, 0, {false, true, true}},
        {3, 1, {true, false, true}},
        {3, 2, {true, true, false}},
        {3, 3, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " cards, " << c.drags << " drags");
        open("", listJSON(c.count));
        for (int drag = 0; drag < c.drags; ++drag)
            dragToNextCard();
        // The index wraps around the ring. With 3 cards and 3 drags, 3 % 3 = 0, so the first card
        // is bright again, matching the last case.
        EXPECT_EQ(cards()->currentItemIndex(), c.drags % c.count);
        EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->currentPage(), c.drags % c.count);
        EXPECT_EQ(shades(), c.shaded);
    }
}

TEST_F(PromotionListTest, TheShareMenuDropsDownAndSharesTheMiddleCard) {
    core::Settings::set("webHost", "api.school.test");
    open("", listJSON(3));
    dragToNextCard();
    // After one drag the middle card is index 1, promotion 2. The menu starts collapsed at height
    // 0.
    EXPECT_EQ(shareMenu()->frame().height(), 0);
    ASSERT_TRUE(driver->tap(shareButton()));
    // The drop-down animation finishes within 0.4 seconds, after which the menu is 163 points
    // tall.
    driver->advance(0.4);
    EXPECT_EQ(shareMenu()->frame().height(), 163);

    ASSERT_TRUE(driver->tapText("微信朋友圈"));
    driver->advance(1);
    auto share = topScreen<BRVBaseShareViewController>();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->className(), "BRVPromotionShareViewController");
    EXPECT_EQ(share->contentDict["shareType"], core::Value(4));
    // The image path of the middle card is joined to the configured webHost with an http scheme.
    EXPECT_EQ(share->contentDict["imageUrl"].description(), "http://api.school.test/media/promotion2.jpg");
    EXPECT_EQ(
        share->contentDict["content"].description(),
        "跟澜茜雅妆艺学院APP学化妆，还能立刻看到各种新优惠！彩妆礼品来就送，先到先得啊！姐妹们，快点下载，"
        "一起学妆艺，享优惠！ http://api.school.test/mobile.ashx");

    pop();
    // Returning from the share screen leaves the menu open, and only a second tap on the share
    // button collapses it.
    EXPECT_EQ(shareMenu()->frame().height(), 163) << "the menu stays open";
    ASSERT_TRUE(driver->tap(shareButton()));
    driver->advance(0.4);
    EXPECT_EQ(shareMenu()->frame().height(), 0);
}

TEST_F(PromotionListTest, ACardsLocalShopsOpenTheStoreLocatorForItsPromotion) {
    open("", listJSON(3));
    dragToNextCard();
    // Clearing the recorder ensures that the first recorded event comes from the button tap.
    services::ServiceRecorder::shared().clear();
    ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*card(1), "m_btn_localShop")));
    EXPECT_EQ(analyticsEvents().front(), "store_list/store_list_p");
    driver->advance(1);
    auto locator = topScreen<BRVShopSearchViewController>();
    ASSERT_TRUE(locator) << "the locator is pushed over the promotions";
    // Card 1 holds promotion 2, so the locator receives promotion id "2" and sits directly above
    // the list on a two-screen stack.
    EXPECT_EQ(locator->m_str_promotionId, "2");
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
}

} // namespace
