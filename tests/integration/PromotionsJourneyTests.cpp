/*
 * A journey test run once for each screen size: it opens promotions from the menu, turns the
 * carousel to its second card, shares that card, and then opens the card's local shops. The
 * fixture points reverse geocoding at the web host, removes the system position source, and sets a
 * fixed position through settings. Teardown resets the position service only after the base
 * teardown. Every step waits for its screen through arriveAt() or waitUntil() before going on, and
 * each screen is checked with checkScreen().
 */
#include "events/BRVPromotionListCell.h"
#include "events/BRVPromotionListViewController.h"
#include "events/BRVShopSearchViewController.h"
#include "member/BRVPromotionShareViewController.h"
#include "platform/services/location/PositionService.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/TableView.h"
#include "tests/integration/AppJourney.h"

namespace {

using testing_support::UiDriver;

// The app at a scripted position in Chongqing, with the stand-in's geocoding.
class PromotionsJourneyTest : public testing_support::AppJourneyTest {
protected:
    void SetUp() override {
        AppJourneyTest::SetUp();
        core::Settings::set(services::ReverseGeocoder::settingKey,
                            "http://" + core::Settings::text("webHost") + "/geocoding");
        // The system source is removed before the fixed position below is set.
        services::PositionService::shared().setSystemSource(nullptr);
        core::Settings::set(services::PositionService::settingKey, "29.563,106.5516");
    }
    void TearDown() override {
        AppJourneyTest::TearDown();
        // Runs after the base teardown, so the position stays fixed until the app is torn down.
        services::PositionService::shared().reset();
    }
};

TEST_P(PromotionsJourneyTest, TheMenusPromotionsTurnedOneSharedAndItsLocalShops) {
    launchToHome();
    openFromMenu(BRVMenuViewController::Promotions);
    auto promotions = arriveAt<BRVPromotionListViewController>();
    ASSERT_NE(promotions, nullptr);
    auto cards = outlet<ui::Carousel>(*promotions, "m_iCarousel");
    // More than one item is needed so that a second card exists to turn to.
    ASSERT_TRUE(waitUntil("the promotions", [&] { return cards->numberOfItems() > 1; }));
    // Promotions opened from the menu show no back button.
    EXPECT_EQ(promotions->view()->viewWithTag(BRVBaseViewController::backButtonTag), nullptr);
    checkScreen("promotions");

    // The ring turned by a finger to the second card, which is shared from the bar's menu.
    auto from = cards->convertPointTo({280, 100}, nullptr);
    driver->drag(from, {from.x - 200, from.y});
    // Gives the carousel time to settle before its index is read.
    driver->advance(1);
    ASSERT_EQ(cards->currentItemIndex(), 1);
    auto middle = std::dynamic_pointer_cast<BRVPromotionListCell>(cards->itemViewAtIndex(1));
    ASSERT_NE(middle, nullptr);
    // The current card's shadow is hidden.
    EXPECT_TRUE(UiDriver::outlet(*middle, "m_view_shadow")->isHidden());
    ASSERT_TRUE(driver->tap(buttonOf(promotions->navigationItem()->rightBarButtonItem()->customView())));
    driver->advance(0.5);
    checkScreen("promotions' share menu");
    ASSERT_TRUE(driver->tapText("微信好友"));
    auto share = arriveAt<BRVPromotionShareViewController>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->contentDict["shareType"], core::Value(3));
    checkScreen("promotion shared");
    tapBackStrip(*share);
    // Returning from the share screen must reach the same list controller, not a new one.
    ASSERT_EQ(arriveAt<BRVPromotionListViewController>(), promotions);

    // The card's local shops: the stores near the device that run its promotion.
    ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*middle, "m_btn_localShop")));
    auto locator = arriveAt<BRVShopSearchViewController>();
    ASSERT_NE(locator, nullptr);
    auto stores = outlet<ui::TableView>(*locator, "m_tableView");
    // Waits for at least one row in section 0, which needs the store answer.
    ASSERT_TRUE(waitUntil("the promotion's stores", [&] { return stores->numberOfRows(0) > 0; }));
    checkScreen("a promotion's local shops");
    tapBackStrip(*locator);
    ASSERT_EQ(arriveAt<BRVPromotionListViewController>(), promotions);
}

// Each entry from journeyScreenSizes() gives one run, named by journeyScreenName.
INSTANTIATE_TEST_SUITE_P(Screens, PromotionsJourneyTest, testing_support::journeyScreenSizes(),
                         testing_support::journeyScreenName);

} // namespace
