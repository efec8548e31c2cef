/*
 * Tests paging of a product's comment table on the shared product info fixture. Bringing the last
 * loaded row to the bottom asks for the next page. Each test counts requests by URL text to check
 * three things: a page is asked for once while on its way, a repeated old page adds nothing, and a
 * page that names no number counts as the page asked for.
 */
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using looks_testing::commentsJSON;
using testing_support::reply;

class BRVProductCommentsTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductCommentsTest, FourteenCommentsArriveInThreePagesEachAskedOnce) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    // Scrolls the row to the bottom and lets any request it starts be answered.
    auto show = [&](int row) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        loop().runUntilIdle();
    };
    // Rows 0 to 5 are page 1, so showing row 4 asks for nothing more.
    show(4);
    EXPECT_EQ(requestsTo("GetComments"), 1u);
    // Row 5, the last one held, asks for page 2. Showing rows 4 and 5 again asks for nothing more,
    // and the table grows to 12.
    show(5);
    show(4);
    show(5);
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u);
    EXPECT_EQ(table.numberOfRows(0), 12);
    // Page 3 adds the last two comments, making 14, and it is asked for only once.
    show(11);
    show(13);
    EXPECT_EQ(table.numberOfRows(0), 14);
    EXPECT_EQ(requestsTo("pageNumber=3"), 1u);
    EXPECT_EQ(requestsTo("GetComments"), 3u);
    EXPECT_EQ(table.numberOfRows(0), 14);
}

TEST_F(BRVProductCommentsTest, ACommentPageIsAskedOnceWhileOnItsWayAndAnOldPageIsNotAddedAgain) {
    // Page 2 answers with page 1 again: nothing is added, and the next showing asks page 2 again.
    transport->respond("pageNumber=2&", reply(200, commentsJSON(1)));
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    // Only layout runs between the scrolls, not the loop, so page 2 stays on its way and is asked
    // for once.
    for (int row : {5, 4, 5}) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        table.layoutIfNeeded();
    }
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u) << "asked again while on its way";
    EXPECT_EQ(table.numberOfRows(0), 6);
    // Page 2 came back with page 1's comments, so 6 rows remain and page 2 is still the next page
    // asked for.
    table.scrollToRow({0, 4}, ui::TableViewScrollPosition::Bottom, false);
    table.scrollToRow({0, 5}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 2u) << "the page after the last one held is asked again";
}

TEST_F(BRVProductCommentsTest, ACommentPageThatNamesNoNumberIsTheOneAskedFor) {
    for (int page = 1; page <= 3; ++page) {
        auto json = commentsJSON(page);
        auto named = json.find(R"("CurrentPage":)");
        // Erases the CurrentPage key and its value, together with the comma after them.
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

} // namespace
