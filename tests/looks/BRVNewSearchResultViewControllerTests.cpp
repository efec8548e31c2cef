/*
 * Tests the search result screen, which lays its looks on an upper and a lower carousel. Pages are
 * fetched three looks at a time: odd pages land on the upper row and even pages on the lower. A
 * row asks for its next page when it settles on its last look. The fields `open` sets before
 * pushing decide the mode: a keyword, a category id with a name, or an id alone for guesses.
 * `page` builds page data for the success callback, so tests can deliver replies out of order or
 * twice.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/LooksClasses.h"
#include "platform/services/browser/Browser.h"
#include "platform/ui/Carousel.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using testing_support::reply;
using Mode = BRVNewSearchResultViewController::Mode;

// A look list element, titled after its id.
std::string lookJSON(int id) {
    return R"({"ID":)" + std::to_string(id) + R"(,"Title":"妆)" + std::to_string(id) +
           R"(","ImageUrl":"~/media/)" + std::to_string(id) + R"(.jpg","Likes":0})";
}

// A page reply body with looks numbered from `firstID`.
std::string pageJSON(int total, int page, int looks, int firstID) {
    // For example, pageJSON(7, 3, 1, 30) gives one look, titled 妆30, as page 3 of a total of 7.
    std::string list;
    for (int i = 0; i < looks; ++i)
        list += (i ? "," : "") + lookJSON(firstID + i);
    return R"({"TotalCount":)" + std::to_string(total) + R"(,"CurrentPage":)" + std::to_string(page) +
           R"(,"Looks":[)" + list + "]}";
}

// Ids run number * 10 + i, so page 2 with three looks holds 20, 21 and 22. The upper flag is set
// only when the page has looks.
std::shared_ptr<BRVLookPageData> page(int total, int number, int looks, bool upper) {
    auto data = std::make_shared<BRVLookPageData>();
    data->mtotalCount = total;
    data->mcurrentPage = number;
    data->misUpOrDown = looks > 0 && upper;
    for (int i = 0; i < looks; ++i) {
        data->mlooksArray.push_back(std::make_shared<BRVLookData>());
        data->mlooksArray.back()->mid = std::to_string(number * 10 + i);
        data->mlooksArray.back()->mtitle = "妆" + data->mlooksArray.back()->mid;
    }
    return data;
}

class BRVNewSearchResultViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        // A plain home screen sits at the bottom of the stack, so each result screen is pushed
        // over something it can go back to.
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }

    std::shared_ptr<BRVNewSearchResultViewController> open(std::string keyword, int id, std::string name) {
        auto screen = std::make_shared<BRVNewSearchResultViewController>();
        // Set before push, because the tests find the first requests already sent once the screen
        // is on the stack.
        screen->m_str_keyword = std::move(keyword);
        screen->m_int_categoryID = id;
        screen->m_str_categoryName = std::move(name);
        push(screen);
        return screen;
    }

    std::shared_ptr<ui::Carousel> upper(const BRVNewSearchResultViewController& screen) const {
        return outlet<ui::Carousel>(screen, "m_iCarousel_top");
    }
    std::shared_ptr<ui::Carousel> lower(const BRVNewSearchResultViewController& screen) const {
        return outlet<ui::Carousel>(screen, "m_iCarousel_bottom");
    }

    // The titles of the looks the carousel shows, in order.
    static std::vector<std::string> looksOn(const ui::Carousel& carousel) {
        std::vector<std::string> titles;
        // Items not built yet read as <not loaded>, so a missing cell shows in the compared list
        // instead of being skipped.
        for (int item = 0; item < carousel.numberOfItems(); ++item) {
            auto cell = std::dynamic_pointer_cast<BRVNewCosmeticListCell>(carousel.itemViewAtIndex(item));
            titles.push_back(cell ? UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text()
                                  : "<not loaded>");
        }
        return titles;
    }
    using Titles = std::vector<std::string>;

    // Scrolls to the carousel's last look and lets it settle there.
    void settleOnLast(ui::Carousel& carousel) {
        // The scroll is animated, so advance(1) is needed for it to finish and fire any end-of-row
        // request.
        carousel.scrollToItemAtIndex(carousel.numberOfItems() - 1, true);
        driver->advance(1);
    }

    static std::string backTitle(BRVNewSearchResultViewController& screen) {
        // The back strip is found by its tag, and its title carries the result count or the mode's
        // heading.
        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen.view()->viewWithTag(BRVBaseViewController::backButtonTag));
        return strip ? strip->currentTitle() : "<none>";
    }
};

TEST(BRVNewSearchResultViewControllerSplitTest, TheTotalIsSplitBetweenOddAndEvenPages) {
    struct Case {
        int total, upper, lower;
    };
    // With pages of three, odd pages count toward the upper side and even pages toward the lower.
    // For 10, pages hold 3, 3, 3, 1, so 3 + 3 = 6 go up and 3 + 1 = 4 go down. For 7, it is 3 + 1
    // = 4 up and 3 down.
    for (auto c : {Case{1, 1, 0}, Case{3, 3, 0}, Case{7, 4, 3}, Case{9, 6, 3}, Case{10, 6, 4}}) {
        auto [up, down] = BRVNewSearchResultViewController::totalsOfSides(c.total, 3);
        EXPECT_EQ(up, c.upper) << c.total;
        EXPECT_EQ(down, c.lower) << c.total;
    }
}

TEST_F(BRVNewSearchResultViewControllerTest, KeywordPagesLandOnTheirSideAndTheUpperOneAsksForMore) {
    // Pages 1 and 2 carry three looks each and page 3 the last one of seven, with ids starting at
    // number * 10.
    for (int number = 1; number <= 3; ++number)
        transport->respond("pageNumber=" + std::to_string(number),
                           reply(200, pageJSON(7, number, number == 3 ? 1 : 3, number * 10)));
    auto screen = open("lip", 0, "");
    EXPECT_EQ(screen->mode(), Mode::Keyword);
    EXPECT_EQ(shownText(*screen, "m_label_keyword"), "“lip”");
    EXPECT_TRUE(outlet(*screen, "m_btn_webPage")->isHidden());
    // Opening asks for pages 1 and 2 at once, one per row, and each row starts at item 1.
    EXPECT_EQ(looksOn(*upper(*screen)), (Titles{"妆10", "妆11", "妆12"}));
    EXPECT_EQ(looksOn(*lower(*screen)), (Titles{"妆20", "妆21", "妆22"}));
    EXPECT_EQ(upper(*screen)->currentItemIndex(), 1);
    EXPECT_EQ(lower(*screen)->currentItemIndex(), 1);
    EXPECT_EQ(backTitle(*screen), "搜索到7个结果");

    // The lower row already holds its three of seven, so only the upper row asks, for page 3,
    // whose one look is appended. Settling there again asks nothing, since the upper total of 4 is
    // reached.
    settleOnLast(*lower(*screen));
    settleOnLast(*upper(*screen));
    auto searches = queriesTo("/Search?");
    ASSERT_EQ(searches.size(), 3u);
    EXPECT_EQ(searches[2]["pageNumber"], "3");
    EXPECT_EQ(looksOn(*upper(*screen)), (Titles{"妆10", "妆11", "妆12", "妆30"}));
    settleOnLast(*upper(*screen));
    EXPECT_EQ(queriesTo("/Search?").size(), 3u);
}

TEST_F(BRVNewSearchResultViewControllerTest, RepliesOutOfOrderLandOnTheirOwnSideOnce) {
    auto screen = open("lip", 0, "");
    // Page 2 arrives before page 1 and again after it. Each page goes to its own row, and the
    // repeat adds nothing.
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    screen->onResponseSearchSuccess(page(10, 1, 3, true));
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    EXPECT_EQ(looksOn(*upper(*screen)), (Titles{"妆10", "妆11", "妆12"}));
    EXPECT_EQ(looksOn(*lower(*screen)), (Titles{"妆20", "妆21", "妆22"}));
}

TEST_F(BRVNewSearchResultViewControllerTest, APageOnItsWayIsNotAskedAgain) {
    auto screen = open("lip", 0, "");
    screen->onResponseSearchSuccess(page(10, 1, 3, true));
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    // From here requests stay held unanswered, so page 4 is still on its way during the second
    // settle.
    transport->hold("");
    settleOnLast(*lower(*screen));
    settleOnLast(*lower(*screen));
    std::vector<std::string> pagesAsked;
    for (auto& order : transport->heldRequests()) {
        if (order.url.find("/Search?") != std::string::npos)
            pagesAsked.push_back(queryOf(order.url)["pageNumber"]);
    }
    // With a total of 10, the lower row holds pages 2 and 4, and page 4 is asked for only once.
    EXPECT_EQ(pagesAsked, (std::vector<std::string>{"4"}));
    // The held requests fail; then page 4 is delivered twice by hand, and its look 40 is appended
    // once.
    while (!transport->heldRequests().empty())
        transport->answerHeld(0, reply(404, ""));
    loop().runUntilIdle();

    screen->onResponseSearchSuccess(page(10, 4, 1, false));
    screen->onResponseSearchSuccess(page(10, 4, 1, false));
    EXPECT_EQ(looksOn(*lower(*screen)), (Titles{"妆20", "妆21", "妆22", "妆40"}));
}

TEST_F(BRVNewSearchResultViewControllerTest, AnEmptyCategoryShowsTheNoResultMessage) {
    // An empty category still sends two requests, for pages 1 and 2, one per row.
    transport->respond("/FilterByCategory?", reply(200, R"({"TotalCount":0,"CurrentPage":1,"Looks":[]})"));
    auto screen = open("", 5, "日常妆");
    EXPECT_EQ(screen->mode(), Mode::Category);
    auto queries = queriesTo("/FilterByCategory?");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0]["categoryID"], "5");
    EXPECT_EQ(queries[0]["pageNumber"], "1");
    EXPECT_EQ(queries[1]["pageNumber"], "2");
    EXPECT_FALSE(outlet(*screen, "m_label_noResult")->isHidden());
    // The message embeds the category name between quotes.
    EXPECT_EQ(shownText(*screen, "m_label_noResult"),
              "对不起，没有 “日常妆” 相关的搜索结果。更多精彩，请点击最新妆艺。");
    EXPECT_EQ(upper(*screen)->numberOfItems(), 0);
    EXPECT_EQ(lower(*screen)->numberOfItems(), 0);
}

TEST_F(BRVNewSearchResultViewControllerTest, GuessesFillBothRowsWithoutPagingAndOfferTheSchoolSite) {
    // Five guesses from one reply fill the upper row with three and the lower with two. The reply
    // is a bare list with no totals.
    std::string looks = "[" + lookJSON(1) + "," + lookJSON(2) + "," + lookJSON(3) + "," + lookJSON(4) + "," +
                        lookJSON(5) + "]";
    transport->respond("/GetGuessYouLikeLooks", reply(200, looks));
    auto screen = open("", 12, "");
    EXPECT_EQ(screen->mode(), Mode::GuessYouLike);
    ASSERT_EQ(queriesTo("/GetGuessYouLikeLooks").size(), 1u);
    EXPECT_EQ(queriesTo("/GetGuessYouLikeLooks")[0]["lookID"], "12");
    EXPECT_EQ(looksOn(*upper(*screen)), (Titles{"妆1", "妆2", "妆3"}));
    EXPECT_EQ(looksOn(*lower(*screen)), (Titles{"妆4", "妆5"}));
    EXPECT_EQ(upper(*screen)->currentItemIndex(), 1);
    EXPECT_EQ(lower(*screen)->currentItemIndex(), 1);
    EXPECT_EQ(backTitle(*screen), "猜你喜欢");
    EXPECT_FALSE(outlet(*screen, "m_btn_webPage")->isHidden());
    // Settling both rows on their last items sends nothing more.
    auto asked = queriesTo("/MobileLookApi/").size();
    settleOnLast(*upper(*screen));
    settleOnLast(*lower(*screen));
    EXPECT_EQ(queriesTo("/MobileLookApi/").size(), asked);

    std::vector<std::string> opened;
    // The stub records the last argument each launch gets. Cancel opens nothing and confirm opens
    // the set school site, so exactly one URL is recorded.
    services::Browser::setLauncher([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    core::Settings::set("schoolWebsite", "https://school.test/");
    for (const char* button : {"取消", "确定"}) {
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_webPage")));
        auto alerts = testing_support::UiDriver::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.back()->message(), "立即访问妆艺学院吗？");
        testing_support::UiDriver::pressAlertButton(button);
        loop().runUntilIdle();
    }
    // The stub is removed so that it cannot outlive the vector it captures by reference.
    services::Browser::setLauncher({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://school.test/"}));

    // In guess mode the search button pushes the search screen.
    screen->rightDrawerButtonPress(nullptr);
    loop().runUntilIdle();
    EXPECT_TRUE(topScreen<BRVNewSearchViewController>());
}

TEST_F(BRVNewSearchResultViewControllerTest, SelectingALookOpensItsDetailAndTheSearchButtonGoesBack) {
    auto screen = open("lip", 0, "");
    screen->onResponseSearchSuccess(page(7, 2, 3, false));
    // Item 2 of the lower row, which holds page 2, is look 22.
    screen->didSelectItem(*lower(*screen), 2);
    loop().runUntilIdle();
    auto detail = topScreen<BRVCosmeticDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_int_lookID, 22);
    pop();

    // In keyword mode the search button goes back, here to home, since no search screen lies
    // beneath.
    screen->rightDrawerButtonPress(nullptr);
    driver->advance(1);
    EXPECT_EQ(topScreen(), home);
}

} // namespace
