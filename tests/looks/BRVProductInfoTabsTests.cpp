#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "platform/services/GoogleAnalytics.h"
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using looks_testing::commentsJSON;
using looks_testing::relatedProductsJSON;
using testing_support::reply;

class BRVProductInfoTabsTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductInfoTabsTest, FourteenCommentsArriveInThreePagesEachAskedOnce) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    auto show = [&](int row) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        loop().runUntilIdle();
    };
    show(4);
    EXPECT_EQ(requestsTo("GetComments"), 1u);
    show(5);
    show(4);
    show(5);
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u);
    EXPECT_EQ(table.numberOfRows(0), 12);
    show(11);
    show(13);
    EXPECT_EQ(table.numberOfRows(0), 14);
    EXPECT_EQ(requestsTo("pageNumber=3"), 1u);
    EXPECT_EQ(requestsTo("GetComments"), 3u);
    EXPECT_EQ(table.numberOfRows(0), 14);
}

TEST_F(BRVProductInfoTabsTest, ACommentPageIsAskedOnceWhileOnItsWayAndAnOldPageIsNotAddedAgain) {
    // Page 2 answers with page 1 again: nothing is added, and the next showing asks page 2 again.
    transport->respond("pageNumber=2&", reply(200, commentsJSON(1)));
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    for (int row : {5, 4, 5}) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        table.layoutIfNeeded();
    }
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u) << "asked again while on its way";
    EXPECT_EQ(table.numberOfRows(0), 6);
    table.scrollToRow({0, 4}, ui::TableViewScrollPosition::Bottom, false);
    table.scrollToRow({0, 5}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 2u) << "the page after the last one held is asked again";
}

TEST_F(BRVProductInfoTabsTest, ACommentPageThatNamesNoNumberIsTheOneAskedFor) {
    for (int page = 1; page <= 3; ++page) {
        auto json = commentsJSON(page);
        auto named = json.find(R"("CurrentPage":)");
        json.erase(named, json.find(',', named) + 1 - named);
        transport->respond("pageNumber=" + std::to_string(page) + "&", reply(200, json));
    }
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    EXPECT_EQ(table.numberOfRows(0), 6);
    table.scrollToRow({0, 5}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(table.numberOfRows(0), 12);
    table.scrollToRow({0, 11}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(table.numberOfRows(0), 14);
    EXPECT_EQ(requestsTo("pageNumber=1&"), 1u);
    EXPECT_EQ(requestsTo("pageNumber=3&"), 1u);
}

TEST_F(BRVProductInfoTabsTest, RelatedTabsAskAtEveryTapAndTheirCarouselsStandOnTheSecondOfSeveral) {
    struct Case {
        int relatedProducts;
        int start;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.relatedProducts);
        transport->respond("GetRelatedProducts", reply(200, relatedProductsJSON(c.relatedProducts)));
        auto screen = open("101", "");
        ASSERT_NE(screen, nullptr);
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        size_t asked = requestsTo("GetRelatedProducts");
        ASSERT_TRUE(tapTab(*screen, 2));
        ASSERT_TRUE(tapTab(*screen, 2));
        EXPECT_EQ(requestsTo("GetRelatedProducts"), asked + 2);
        EXPECT_EQ(related(*screen)->currentItemIndex(), c.start);
        auto cell = std::dynamic_pointer_cast<BRVReleatedProductCell>(related(*screen)->itemViewAtIndex(0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_view_rate->rating(), 4.5);
        EXPECT_EQ(cell->m_label_title_up->text(), "唇膏");
        pop();
    }
}

TEST_F(BRVProductInfoTabsTest, ARelatedProductOpensItsScreenAndARelatedLookItsDetail) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapTab(*screen, 2));
    auto& products = *related(*screen);
    ASSERT_TRUE(driver->tap(products.itemViewAtIndex(products.currentItemIndex())));
    driver->advance(1);
    auto next = topScreen<Screen>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    EXPECT_EQ(requestsTo("GetDetail?productID=202&"), 1u);
    pop();

    ASSERT_TRUE(tapTab(*screen, 1));
    auto& looks = *related(*screen);
    auto look = std::dynamic_pointer_cast<BRVReleatedLookCell>(looks.itemViewAtIndex(0));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->m_label_name->text(), "约会\n妆");
    EXPECT_EQ(look->m_label_likes->text(), "70");
    ASSERT_TRUE(driver->tap(look));
    driver->advance(1);
    auto detail = topScreen<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->m_int_lookID, 7);
}

} // namespace
