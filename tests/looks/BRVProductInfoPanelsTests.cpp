#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), BRVProductQuestion::questionPrompt);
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

} // namespace
