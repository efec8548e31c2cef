/*
 * Tests the search result screen, which fills an upper carousel from odd result pages and a lower
 * one from even pages, in keyword, category and guess-you-like modes. Some tests script replies
 * and let the screen ask for pages as it opens and as a carousel settles on its last item. Others
 * feed pages straight into onResponseSearchSuccess. SilentTransport holds requests unanswered so a
 * page can stay in flight, and queriesTo reads what was asked.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "platform/services/Browser.h"
#include "tests/looks/SearchFixture.h"

#include <gtest/gtest.h>

namespace {

using looks_testing::lookJSON;
using testing_support::reply;
using Mode = BRVNewSearchResultViewController::Mode;

// A page reply body with looks numbered from `firstID`.
std::string pageJSON(int total, int page, int looks, int firstID) {
    // Example: pageJSON(7, 3, 1, 30) gives total 7, page 3 and one look with ID 30.
    std::string list;
    for (int i = 0; i < looks; ++i)
        list += (i ? "," : "") + lookJSON(firstID + i);
    return R"({"TotalCount":)" + std::to_string(total) + R"(,"CurrentPage":)" + std::to_string(page) +
           R"(,"Looks":[)" + list + "]}";
}

// Holds every request and answers none.
class SilentTransport final : public net::Transport {
public:
    // Keeps the order and its completion, so a test can finish the transfer later by calling the
    // completion itself.
    void begin(net::TransferId, net::TransferOrder order, Completion done) override {
        held.push_back({std::move(order), std::move(done)});
    }
    void abort(net::TransferId) override {}
    net::TransferResult perform(const net::TransferOrder&) override { return {}; }

    std::vector<std::pair<net::TransferOrder, Completion>> held;
};

// Look ids are number*10 plus position, so page 2 of three looks gives 20, 21 and 22; the upper
// flag is set only when the page has looks and upper is asked.
std::shared_ptr<BRVLookPageData> page(int total, int number, int looks, bool upper) {
    auto data = std::make_shared<BRVLookPageData>();
    data->mtotalCount = total;
    data->mcurrentPage = number;
    data->misUpOrDown = looks > 0 && upper;
    for (int i = 0; i < looks; ++i) {
        data->mlooksArray.push_back(std::make_shared<BRVLookData>());
        data->mlooksArray.back()->mid = std::to_string(number * 10 + i);
    }
    return data;
}

class SearchResultScreenTest : public looks_testing::SearchTest {
protected:
    // The fields are set before push. The screen shows in keyword mode for a keyword, category
    // mode for an empty keyword with a name, and guess mode for an empty keyword and name, as the
    // tests below expect.
    std::shared_ptr<BRVNewSearchResultViewController> open(std::string keyword, int id, std::string name) {
        auto screen = std::make_shared<BRVNewSearchResultViewController>();
        screen->m_str_keyword = std::move(keyword);
        screen->m_int_categoryID = id;
        screen->m_str_categoryName = std::move(name);
        push(screen);
        return screen;
    }

    static std::vector<std::string> ids(const std::vector<std::shared_ptr<BRVLookData>>& looks) {
        std::vector<std::string> result;
        for (auto& look : looks)
            result.push_back(look->mid);
        return result;
    }

    // Scrolls to the carousel's last look and lets it settle there.
    void settleOnLast(ui::Carousel& carousel) {
        // An animated scroll to the last index, then advancing the driver by 1, lets the carousel
        // settle so the screen can ask for its next page.
        carousel.scrollToItemAtIndex(carousel.numberOfItems() - 1, true);
        driver->advance(1);
    }

    static std::string backTitle(BRVNewSearchResultViewController& screen) {
        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen.view()->viewWithTag(BRVBaseViewController::backButtonTag));
        return strip ? strip->currentTitle() : "<none>";
    }
};

TEST_F(SearchResultScreenTest, TheTotalIsSplitBetweenOddAndEvenPages) {
    struct Case {
        int total, upper, lower;
    };
    auto screen = open("lip", 0, "");
    // The expected counts follow pages of 3 looks, with odd pages counted up and even pages down.
    // Total 7 is pages of 3, 3 and 1, so 4 up and 3 down; total 10 is 3, 3, 3 and 1, so 6 up and 4
    // down.
    for (auto c : {Case{1, 1, 0}, Case{3, 3, 0}, Case{7, 4, 3}, Case{9, 6, 3}, Case{10, 6, 4}}) {
        // Each call brings a new total, and the expected split depends on that total alone.
        screen->onResponseSearchSuccess(page(c.total, 99, 1, true));
        EXPECT_EQ(screen->m_int_totalCount_up, c.upper) << c.total;
        EXPECT_EQ(screen->m_int_totalCount_down, c.lower) << c.total;
    }
}

TEST_F(SearchResultScreenTest, KeywordPagesLandOnTheirSideAndTheUpperOneAsksForMore) {
    // Pages 1 and 2 carry three looks each and page 3 one, numbered from 10, 20 and 30, for a
    // total of 7.
    for (int number = 1; number <= 3; ++number)
        transport->respond("pageNumber=" + std::to_string(number),
                           reply(200, pageJSON(7, number, number == 3 ? 1 : 3, number * 10)));
    // Opening asks for pages 1 and 2 at once, so both carousels are filled before any scroll.
    auto screen = open("lip", 0, "");
    EXPECT_EQ(screen->mode(), Mode::Keyword);
    EXPECT_EQ(screen->m_label_keyword->text(), "“lip”");
    EXPECT_TRUE(screen->m_btn_webPage->isHidden());
    EXPECT_EQ(ids(screen->m_arr_top), (std::vector<std::string>{"10", "11", "12"}));
    EXPECT_EQ(ids(screen->m_arr_bottom), (std::vector<std::string>{"20", "21", "22"}));
    EXPECT_EQ(screen->m_iCarousel_top->currentItemIndex(), 1);
    EXPECT_EQ(screen->m_iCarousel_bottom->currentItemIndex(), 1);
    EXPECT_EQ(backTitle(*screen), "搜索到7个结果");
    auto cell =
        std::dynamic_pointer_cast<BRVNewCosmeticListCell>(screen->m_iCarousel_top->itemViewAtIndex(0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->m_label_title->text(), "妆");

    // The lower side already holds all 3 of its looks, so settling on its end asks nothing;
    // settling the upper end asks for page 3, whose look 30 joins the upper list.
    settleOnLast(*screen->m_iCarousel_bottom);
    settleOnLast(*screen->m_iCarousel_top);
    auto searches = queriesTo("/Search?");
    ASSERT_EQ(searches.size(), 3u);
    EXPECT_EQ(searches[2]["pageNumber"], "3");
    EXPECT_EQ(ids(screen->m_arr_top), (std::vector<std::string>{"10", "11", "12", "30"}));
    // With 4 up and 3 down all 7 are loaded, so a second settle adds no request.
    settleOnLast(*screen->m_iCarousel_top);
    EXPECT_EQ(queriesTo("/Search?").size(), 3u);
}

TEST_F(SearchResultScreenTest, RepliesOutOfOrderLandOnTheirOwnSideOnce) {
    auto screen = open("lip", 0, "");
    // Page 2 arrives before page 1 and then again; each side takes its page once and the repeat is
    // dropped.
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    screen->onResponseSearchSuccess(page(10, 1, 3, true));
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    EXPECT_EQ(ids(screen->m_arr_top), (std::vector<std::string>{"10", "11", "12"}));
    EXPECT_EQ(ids(screen->m_arr_bottom), (std::vector<std::string>{"20", "21", "22"}));
    EXPECT_EQ(screen->m_int_pageNumber_down, 2);
}

TEST_F(SearchResultScreenTest, APageOnItsWayIsNotAskedAgain) {
    auto silent = std::make_shared<SilentTransport>();
    auto screen = open("lip", 0, "");
    screen->onResponseSearchSuccess(page(10, 1, 3, true));
    screen->onResponseSearchSuccess(page(10, 2, 3, false));
    // From here requests are held unanswered, so the page asked for stays in flight.
    net::HttpRequest::setTransport(silent);
    // The bottom holds page 2, and total 10 leaves page 4 for the lower side. The second settle
    // comes while page 4 is still pending and must not ask again.
    settleOnLast(*screen->m_iCarousel_bottom);
    settleOnLast(*screen->m_iCarousel_bottom);
    std::vector<std::string> pagesAsked;
    for (auto& [order, done] : silent->held) {
        if (order.url.find("/Search?") != std::string::npos)
            pagesAsked.push_back(queryOf(order.url)["pageNumber"]);
    }
    EXPECT_EQ(pagesAsked, (std::vector<std::string>{"4"}));
    net::HttpRequest::setTransport(transport);
    // The scripted transport is back before each held request is completed with a 404, and the
    // loop is drained so those completions run.
    for (auto& [order, done] : silent->held) {
        net::TransferResult notFound;
        notFound.statusCode = 404;
        done(std::move(notFound));
    }
    loop().runUntilIdle();

    // Delivered twice, page 4's single look 40 is appended once after 20 to 22.
    screen->onResponseSearchSuccess(page(10, 4, 1, false));
    screen->onResponseSearchSuccess(page(10, 4, 1, false));
    EXPECT_EQ(ids(screen->m_arr_bottom), (std::vector<std::string>{"20", "21", "22", "40"}));
}

TEST_F(SearchResultScreenTest, AnEmptyCategoryShowsTheNoResultMessage) {
    // A total of 0 still leads to two requests made on open, pages 1 and 2, and the no-result
    // label names the category.
    transport->respond("/FilterByCategory?", reply(200, R"({"TotalCount":0,"CurrentPage":1,"Looks":[]})"));
    auto screen = open("", 5, "日常妆");
    EXPECT_EQ(screen->mode(), Mode::Category);
    auto queries = queriesTo("/FilterByCategory?");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0]["categoryID"], "5");
    EXPECT_EQ(queries[0]["pageNumber"], "1");
    EXPECT_EQ(queries[1]["pageNumber"], "2");
    EXPECT_FALSE(screen->m_label_noResult->isHidden());
    EXPECT_EQ(screen->m_label_noResult->text(),
              "对不起，没有 “日常妆” 相关的搜索结果。更多精彩，请点击最新妆艺。");
    EXPECT_TRUE(screen->m_arr_top.empty());
    EXPECT_TRUE(screen->m_arr_bottom.empty());
}

TEST_F(SearchResultScreenTest, GuessesFillBothRowsWithoutPagingAndOfferTheSchoolSite) {
    std::string looks = "[" + lookJSON(1) + "," + lookJSON(2) + "," + lookJSON(3) + "," + lookJSON(4) + "," +
                        lookJSON(5) + "]";
    // Five looks and no paging: the first three go up, the last two down, and the number given as
    // the category argument is sent as lookID.
    transport->respond("/GetGuessYouLikeLooks", reply(200, looks));
    auto screen = open("", 12, "");
    EXPECT_EQ(screen->mode(), Mode::GuessYouLike);
    ASSERT_EQ(queriesTo("/GetGuessYouLikeLooks").size(), 1u);
    EXPECT_EQ(queriesTo("/GetGuessYouLikeLooks")[0]["lookID"], "12");
    EXPECT_EQ(ids(screen->m_arr_top), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ids(screen->m_arr_bottom), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(screen->m_iCarousel_top->currentItemIndex(), 1);
    EXPECT_EQ(screen->m_iCarousel_bottom->currentItemIndex(), 1);
    EXPECT_EQ(backTitle(*screen), "猜你喜欢");
    EXPECT_FALSE(screen->m_btn_webPage->isHidden());
    // The count is taken before settling, because reaching the end of either carousel must add no
    // request in this mode.
    auto asked = queriesTo("/MobileLookApi/").size();
    settleOnLast(*screen->m_iCarousel_top);
    settleOnLast(*screen->m_iCarousel_bottom);
    EXPECT_EQ(queriesTo("/MobileLookApi/").size(), asked);

    std::vector<std::string> opened;
    // Records the last launch argument, the URL, and reports success without starting a browser.
    services::Browser::setLauncher([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    core::Settings::set("schoolWebsite", "https://school.test/");
    // The first press dismisses without opening anything and the second confirms, so exactly one
    // URL, the configured site, is recorded.
    for (const char* button : {"取消", "确定"}) {
        ASSERT_TRUE(driver->tap(screen->m_btn_webPage));
        auto alerts = testing_support::UiDriver::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.back()->message(), "立即访问妆艺学院吗？");
        testing_support::UiDriver::pressAlertButton(button);
        loop().runUntilIdle();
    }
    // The launcher is emptied so later launches do not write into this test's vector, which the
    // lambda captured by reference.
    services::Browser::setLauncher({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://school.test/"}));

    // In this mode the right button opens the search screen rather than going back.
    screen->rightDrawerButtonPress(nullptr);
    loop().runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<BRVNewSearchViewController>(topScreen()));
}

TEST_F(SearchResultScreenTest, SelectingALookOpensItsDetailAndTheSearchButtonGoesBack) {
    auto screen = open("lip", 0, "");
    // Page 2 lands on the lower carousel with ids 20 to 22, so index 2 is look 22.
    screen->onResponseSearchSuccess(page(7, 2, 3, false));
    screen->didSelectItem(*screen->m_iCarousel_bottom, 2);
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<BRVCosmeticDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_int_lookID, 22);
    pop();

    // In keyword mode the same button returns to the home screen.
    screen->rightDrawerButtonPress(nullptr);
    driver->advance(1);
    EXPECT_EQ(topScreen(), home);
}

} // namespace
