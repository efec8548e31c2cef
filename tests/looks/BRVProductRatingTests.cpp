/*
 * Tests when the product screen sends a rating. closeRating opens the rating panel with the rate
 * button and closes it with its close button, giving each flip 1.1 seconds. Closing without
 * touching the stars sends nothing. A touched rating goes out once, as the stars times ten, and a
 * later close with no new touch sends nothing more.
 */
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

class BRVProductRatingTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductRatingTest, ATouchedRatingIsSentOnceWhenThePanelClosesAndAnUntouchedOneNever) {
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
    // 3.5 stars go out as rate=35. The second closeRating after it adds no request.
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=35&token=t0k");
    EXPECT_EQ(requestsTo("RateProduct"), 1u);
    // After the rating is sent, the average stars show 4.
    EXPECT_EQ(averageStars(*screen)->rating(), 4);

    // A changed rating goes out when the question button turns the rating panel over.
    ASSERT_TRUE(driver->tap(rate));
    driver->advance(1.1);
    touchStars(*screen, 2);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::QuestionButton)));
    // The rating is sent on the question tap itself, before the flip runs.
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=20&token=t0k");
    EXPECT_FALSE(rate->isSelected());
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_question")});
}

} // namespace
