/*
 * Checks the product screen's related tabs: tab 2 holds related products and tab 1 related looks,
 * each in the carousel that related() returns. The first test counts GetRelatedProducts requests
 * around two taps on tab 2. For one and for two related products, it checks where the carousel
 * starts and what its first cell shows. The second test taps a product cell and a look cell and
 * checks the screen each one pushes.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using looks_testing::relatedProductsJSON;
using testing_support::reply;
using testing_support::UiDriver;

class BRVProductInfoTabsTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductInfoTabsTest, RelatedTabsAskAtEveryTapAndTheirCarouselsStandOnTheSecondOfSeveral) {
    struct Case {
        int relatedProducts;
        int start;
    };
    // With one related product the carousel stands on index 0. With two, it stands on index 1, the
    // second.
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.relatedProducts);
        transport->respond("GetRelatedProducts", reply(200, relatedProductsJSON(c.relatedProducts)));
        auto screen = open("101", "");
        ASSERT_NE(screen, nullptr);
        // Analytics starts each case empty, with one named tracker in place before the tab taps.
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        // Requests already made while opening are counted first, so only the two taps are
        // measured.
        size_t asked = requestsTo("GetRelatedProducts");
        ASSERT_TRUE(tapTab(*screen, 2));
        ASSERT_TRUE(tapTab(*screen, 2));
        // Each tap asks again: a second tap on the tab already shown is not served from the first
        // reply.
        EXPECT_EQ(requestsTo("GetRelatedProducts"), asked + 2);
        EXPECT_EQ(related(*screen)->currentItemIndex(), c.start);
        auto cell = std::dynamic_pointer_cast<BRVReleatedProductCell>(related(*screen)->itemViewAtIndex(0));
        ASSERT_NE(cell, nullptr);
        auto stars = std::dynamic_pointer_cast<ui::StarRatingView>(
            cell->viewWithTag(BRVReleatedProductCell::starsTag));
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->rating(), 4.5);
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_title_up")->text(), "唇膏");
        // Leaves the screen before the next case opens a new one.
        pop();
    }
}

TEST_F(BRVProductInfoTabsTest, ARelatedProductOpensItsScreenAndARelatedLookItsDetail) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapTab(*screen, 2));
    auto& products = *related(*screen);
    // Taps the item the carousel stands on, the one currentItemIndex reports.
    ASSERT_TRUE(driver->tap(products.itemViewAtIndex(products.currentItemIndex())));
    driver->advance(1);
    auto next = topScreen<Screen>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    // The pushed screen asks for the related product's own id, 202, once.
    EXPECT_EQ(requestsTo("GetDetail?productID=202&"), 1u);
    pop();

    // Back on the first screen after the pop, tab 1 shows the related looks.
    ASSERT_TRUE(tapTab(*screen, 1));
    auto& looks = *related(*screen);
    auto look = std::dynamic_pointer_cast<BRVReleatedLookCell>(looks.itemViewAtIndex(0));
    ASSERT_NE(look, nullptr);
    // The look's name keeps the line break it is given.
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_name")->text(), "约会\n妆");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_likes")->text(), "70");
    ASSERT_TRUE(driver->tap(look));
    driver->advance(1);
    auto detail = topScreen<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    // The look detail screen receives the tapped look's id, 7.
    EXPECT_EQ(detail->m_int_lookID, 7);
}

} // namespace
