/*
 * Drives the product screen's flip panels through the shared product-screen fixture. Taps go
 * through the driver, the clock is advanced by hand, and each check reads which panels are shown,
 * whether the panel buttons are selected, and the tab bar. The first test shows that a panel
 * button tapped while a flip runs is dropped, while a flip button tapped mid-flip still takes
 * effect. The second puts in a seventeen-line description and checks the scroller around its
 * label. The third opens the screen without signing in and expects the rate and question buttons
 * to leave the product panel in place.
 */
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
    // Half a second in, the flip started by the rate button is still running, so the question tap
    // lands inside it.
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(question));
    EXPECT_FALSE(question->isSelected()) << "a panel button during a flip is ignored";
    // Another 0.6 seconds makes 1.1 seconds since the first tap, the wait these tests give a flip
    // to finish. By then only the rating panel shows.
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
    // Leaving the rating panel clears the rate button's selection, even though the rate button
    // itself was not tapped.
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
    // While the question panel shows, the tab bar's container is hidden. The second tap on the
    // question button brings back both the product panel and the tab bar.
    EXPECT_TRUE(tabBar(*screen).superview()->isHidden());
    // The field opens holding the prompt text, not an empty string.
    EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), BRVProductQuestion::questionPrompt);
    ASSERT_TRUE(driver->tap(question));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
    EXPECT_FALSE(tabBar(*screen).superview()->isHidden());
}

TEST_F(BRVProductInfoPanelsTest, ALongDescriptionStartsAtItsFirstLineAndScrollsByDragAndWheel) {
    std::string lines;
    // Builds 第1行;第2行;…;第17行, where each ';' separates one line of the description.
    for (int line = 1; line <= 17; ++line)
        lines += (line > 1 ? ";" : "") + std::string("第") + std::to_string(line) + "行";
    std::string product = looks_testing::productJSON;
    // replace acts on the first match only. If the fixture's JSON lacked this text, find would
    // return npos and replace would throw std::out_of_range.
    product.replace(product.find("轻薄;服帖"), std::string("轻薄;服帖").size(), lines);
    transport->respond("MobileProductApi/GetDetail", testing_support::reply(200, product));
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_product"), Panels::ToDescription)));
    // Waits exactly one flip, so the description panel has just come up when it is checked.
    driver->advance(Panels::flipSeconds);

    auto label = outlet(*screen, "m_label_description");
    auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(label->superview());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->contentOffset().y, 0) << "the description starts at its first line";
    EXPECT_TRUE(scroller->areScrollIndicatorsFlashing()) << "its indicator tells there is more";
    double range = scroller->maximumContentOffset().y;
    // ASSERT stops the test here because the drag and wheel checks below need room to scroll.
    ASSERT_GT(range, 100) << "17 lines in a panel of 7";
    // The label is at least as tall as its text needs at its own width, so the scroller, not the
    // label, cuts the text off.
    EXPECT_GE(label->frame().height(), label->sizeThatFits({label->bounds().width(), 0}).height);

    // The scroller's centre converted with no target view, the point where the drag and wheel
    // events are sent.
    ui::Point onText = scroller->convertPointTo(scroller->bounds().center(), nullptr);
    driver->drag(onText, {onText.x, onText.y - 50});
    // Dragging the finger up 50 points moves the content offset down the text by more than 30.
    EXPECT_GT(scroller->contentOffset().y, 30);
    ASSERT_TRUE(driver->wheel(onText, -100));
    // A wheel turn of -100 is checked to land exactly on the bottom end of the range, and +100
    // exactly back on the top.
    EXPECT_EQ(scroller->contentOffset().y, range) << "the last line comes into view";
    ASSERT_TRUE(driver->wheel(onText, 100));
    EXPECT_EQ(scroller->contentOffset().y, 0);
}

// The login screen that opens instead is the member accounts' (the journey signs in through it).
TEST_F(BRVProductInfoPanelsTest, RatingAndQuestionLeaveThePanelsToAVisitor) {
    // No signIn() here, unlike the panel tests above, so the taps are made as a visitor.
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    for (int tag : {Panels::RateButton, Panels::QuestionButton}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(panelButton(*screen, tag)));
        driver->advance(1.1);
        EXPECT_EQ(shownPanels(*screen),
                  std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
        // The button is looked up again each turn and must not be left selected.
        EXPECT_FALSE(panelButton(*screen, tag)->isSelected());
    }
}

} // namespace
