#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/LooksClasses.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/TextField.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using testing_support::reply;

class BRVNewSearchViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }

    std::shared_ptr<BRVNewSearchViewController> openSearch(const std::string& categoriesReply) {
        transport->respond("/GetCategories", reply(200, categoriesReply));
        auto screen = std::make_shared<BRVNewSearchViewController>();
        push(screen);
        return screen;
    }

    static std::string categories(int count) {
        std::string json = "[";
        // Ids are 100 + i and titles 类i, so category 4 has id 104.
        for (int i = 1; i <= count; ++i)
            json += std::string(i > 1 ? "," : "") + R"({"ID":)" + std::to_string(100 + i) +
                    R"(,"Title":"类)" + std::to_string(i) + R"(","ImageUrl":"~/c.jpg"})";
        return json + "]";
    }

    static std::string titleOf(ui::Carousel& carousel, int item) {
        auto cell = std::dynamic_pointer_cast<BRVLookCategoryCell>(carousel.itemViewAtIndex(item));
        return cell && UiDriver::outlet<ui::Label>(*cell, "m_label_title")
                   ? UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text()
                   : "<none>";
    }

    std::shared_ptr<BRVNewSearchResultViewController> resultScreen() const {
        return topScreen<BRVNewSearchResultViewController>();
    }

    std::shared_ptr<ui::Carousel> upper(const BRVNewSearchViewController& screen) const {
        return outlet<ui::Carousel>(screen, "m_iCarousel");
    }
    std::shared_ptr<ui::Carousel> lower(const BRVNewSearchViewController& screen) const {
        return outlet<ui::Carousel>(screen, "m_iCarousel_bottom");
    }
    std::shared_ptr<ui::TextField> keywordField(const BRVNewSearchViewController& screen) const {
        return outlet<ui::TextField>(screen, "m_textField_keyword");
    }
};

TEST_F(BRVNewSearchViewControllerTest, SevenCategoriesAlternateBetweenTheRowsAndASelectionOpensItsResults) {
    auto screen = openSearch(categories(7));
    EXPECT_EQ(queriesTo("/GetCategories").size(), 1u);
    auto& above = *upper(*screen);
    auto& below = *lower(*screen);
    // Seven categories alternate: 1, 3, 5 and 7 above, 2, 4 and 6 below. Both rows start at item
    // 1.
    ASSERT_EQ(above.numberOfItems(), 4);
    ASSERT_EQ(below.numberOfItems(), 3);
    EXPECT_EQ(above.currentItemIndex(), 1);
    EXPECT_EQ(below.currentItemIndex(), 1);
    EXPECT_EQ(titleOf(above, 0), "类1");
    EXPECT_EQ(titleOf(above, 3), "类7");
    EXPECT_EQ(titleOf(below, 0), "类2");
    EXPECT_EQ(titleOf(below, 2), "类6");

    // Item 1 below is the fourth category, so the result screen gets id 104 and its name with no
    // keyword, which means category mode. The analytics label is checked by its prefix only.
    screen->didSelectItem(below, 1);
    loop().runUntilIdle();
    auto ga = services::ServiceRecorder::shared().calls(services::GoogleAnalytics::clientName);
    ASSERT_FALSE(ga.empty());
    EXPECT_EQ(ga.back().arguments["label"].text()->rfind("Look - 4.", 0), 0u);
    auto results = resultScreen();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->m_str_keyword, "");
    EXPECT_EQ(results->m_int_categoryID, 104);
    EXPECT_EQ(results->m_str_categoryName, "类4");
    EXPECT_EQ(results->mode(), BRVNewSearchResultViewController::Mode::Category);
}

TEST_F(BRVNewSearchViewControllerTest, FewOrNoCategoriesKeepTheRowsWhereTheyFit) {
    struct Case {
        int count;
        int upperItems, lowerItems, upperIndex, lowerIndex;
    };
    // A row starts at index 1 when it has two or more items, 0 with one, and -1 when empty. For
    // example, 3 categories give 2 above and 1 below.
    for (auto c : {Case{0, 0, 0, -1, -1}, Case{1, 1, 0, 0, -1}, Case{3, 2, 1, 1, 0}, Case{4, 2, 2, 1, 1}}) {
        SCOPED_TRACE(c.count);
        auto screen = openSearch(categories(c.count));
        EXPECT_EQ(upper(*screen)->numberOfItems(), c.upperItems);
        EXPECT_EQ(lower(*screen)->numberOfItems(), c.lowerItems);
        EXPECT_EQ(upper(*screen)->currentItemIndex(), c.upperIndex);
        EXPECT_EQ(lower(*screen)->currentItemIndex(), c.lowerIndex);
        pop();
    }
}

TEST_F(BRVNewSearchViewControllerTest, ABlankKeywordIsRefusedWithAnAlert) {
    auto screen = openSearch(categories(2));
    // Empty and blank input both raise the alert and push nothing.
    for (const char* typed : {"", "   "}) {
        keywordField(*screen)->setText(typed);
        screen->onButtonActionResignSearch(nullptr);
        loop().runUntilIdle();
        auto alerts = testing_support::UiDriver::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u) << typed;
        EXPECT_EQ(alerts.back()->title() + "/" + alerts.back()->message(), "温馨提示/请输入关键字");
        testing_support::UiDriver::pressAlertButton("确定");
        EXPECT_EQ(topScreen(), screen);
    }
}

TEST_F(BRVNewSearchViewControllerTest, AKeywordIsTrimmedClearedAndSentAsOneValue) {
    auto screen = openSearch(categories(2));
    ASSERT_TRUE(driver->tap(keywordField(*screen)));
    // Surrounding spaces are trimmed. The & and = must reach the server inside the keyword value,
    // not split it into keys b and c.
    driver->type("  a&b=c ");
    driver->pressReturn();
    // After the search the field is emptied and the keyboard is put away.
    EXPECT_EQ(keywordField(*screen)->text().value_or(""), "");
    EXPECT_FALSE(keywordField(*screen)->isFirstResponder());
    auto results = resultScreen();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->m_str_keyword, "a&b=c");
    EXPECT_EQ(results->m_int_categoryID, 0);
    EXPECT_EQ(results->m_str_categoryName, "");
    auto ga = services::ServiceRecorder::shared().calls(services::GoogleAnalytics::clientName);
    ASSERT_FALSE(ga.empty());

    auto searches = queriesTo("/MobileLookApi/Search?");
    // Two searches, for pages 1 and 2, each asking for three looks.
    ASSERT_EQ(searches.size(), 2u);
    for (auto& query : searches) {
        EXPECT_EQ(query.count("b"), 0u);
        EXPECT_EQ(query.count("c"), 0u);
        EXPECT_NE(query["keyword"].find("a"), std::string::npos);
        EXPECT_EQ(query["keyword"].find_first_of("&="), std::string::npos);
        EXPECT_EQ(query["pageSize"], "3");
    }
    EXPECT_EQ(searches[0]["pageNumber"], "1");
    EXPECT_EQ(searches[1]["pageNumber"], "2");
}

TEST_F(BRVNewSearchViewControllerTest, ASelectionWhileTypingOnlyPutsTheKeyboardAway) {
    auto screen = openSearch(categories(4));
    ASSERT_TRUE(driver->tap(keywordField(*screen)));
    ASSERT_TRUE(keywordField(*screen)->isFirstResponder());
    // While the keyboard is up, a selection only resigns it and pushes nothing.
    screen->didSelectItem(*upper(*screen), 0);
    loop().runUntilIdle();
    EXPECT_FALSE(keywordField(*screen)->isFirstResponder());
    EXPECT_EQ(topScreen(), screen);
}

} // namespace
