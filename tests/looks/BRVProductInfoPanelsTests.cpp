#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using testing_support::reply;

class BRVProductInfoPanelsTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductInfoPanelsTest, PanelButtonsWaitForTheirFlipButFlipButtonsDoNot) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto rate = panelButton(*screen, Panels::RateButton);
    auto question = panelButton(*screen, Panels::QuestionButton);

    ASSERT_TRUE(driver->tap(rate));
    EXPECT_TRUE(outlet(*screen, "m_view_content")->currentTransition().has_value());
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(question));
    EXPECT_FALSE(question->isSelected()) << "a panel button during a flip is ignored";
    driver->advance(0.6);
    EXPECT_EQ(shownPanels(*screen), std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_rate")});
    EXPECT_TRUE(rate->isSelected());

    // The rating panel's close button, then the description's button while that flip still runs.
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Panels::CloseRating)));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_product"), Panels::ToDescription)));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_productInfo")});
    EXPECT_FALSE(rate->isSelected());
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_productInfo"), Panels::FromDescription)));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});

    // The question panel takes the strip's place and shows the prompt.
    ASSERT_TRUE(driver->tap(question));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_question")});
    EXPECT_TRUE(tabBar(*screen).superview()->isHidden());
    EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), Panels::questionPrompt);
    ASSERT_TRUE(driver->tap(question));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
    EXPECT_FALSE(tabBar(*screen).superview()->isHidden());
}

// The login screen that opens instead is the member accounts' (the journey signs in through it).
TEST_F(BRVProductInfoPanelsTest, RatingAndQuestionLeaveThePanelsToAVisitor) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    for (int tag : {Panels::RateButton, Panels::QuestionButton}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(panelButton(*screen, tag)));
        driver->advance(1.1);
        EXPECT_EQ(shownPanels(*screen),
                  std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
        EXPECT_FALSE(panelButton(*screen, tag)->isSelected());
    }
}

TEST_F(BRVProductInfoPanelsTest, ATouchedRatingIsSentOnceWhenThePanelClosesAndAnUntouchedOneNever) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto rate = panelButton(*screen, Panels::RateButton);
    auto closeRating = [&] {
        ASSERT_TRUE(driver->tap(rate));
        driver->advance(1.1);
        ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Panels::CloseRating)));
        driver->advance(1.1);
    };
    closeRating();
    EXPECT_EQ(requestsTo("RateProduct"), 0u) << "the product's own rating set by code is no change";

    ASSERT_TRUE(driver->tap(rate));
    driver->advance(1.1);
    touchStars(*screen, 3.5);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Panels::CloseRating)));
    driver->advance(1.1);
    closeRating();
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=35&token=t0k");
    EXPECT_EQ(requestsTo("RateProduct"), 1u);
    EXPECT_EQ(averageStars(*screen)->rating(), 4);

    // A changed rating goes out when the question button turns the rating panel over.
    ASSERT_TRUE(driver->tap(rate));
    driver->advance(1.1);
    touchStars(*screen, 2);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::QuestionButton)));
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=20&token=t0k");
    EXPECT_FALSE(rate->isSelected());
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_question")});
}

TEST_F(BRVProductInfoPanelsTest, AQuestionIsSentWhenItHasTextAndItsOutcomeIsTold) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::QuestionButton)));
    driver->advance(1.1);
    struct Case {
        const char* typed;
        bool answered;
        const char* told;
        const char* shownAfter;
    };
    const Case cases[] = {
        {"   ", true, "请输入问题", Panels::questionPrompt},
        {" 能用多久？ ", true, "您已成功提交问题", Panels::questionPrompt},
        {"油皮适合吗", false, "提交失败，请重新提交", "油皮适合吗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.answered)
            transport->respond("SendQuestion", reply(200, ""));
        else
            transport->failWith("SendQuestion", net::HttpError::TimedOut);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_textField")));
        for (auto typed = outlet<ui::TextView>(*screen, "m_textField")->text().size(); typed > 0; --typed)
            outlet<ui::TextView>(*screen, "m_textField")->deleteBackward();
        driver->type(c.typed);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_submit")));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.told});
        EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), c.shownAfter);
        ui::AlertView::removeAllVisible();
    }
    EXPECT_EQ(requestsTo("SendQuestion"), 2u);
    EXPECT_EQ(
        productRequests().back(),
        "POST SendQuestion question=%E6%B2%B9%E7%9A%AE%E9%80%82%E5%90%88%E5%90%97&productID=101&token=t0k");
}

} // namespace
