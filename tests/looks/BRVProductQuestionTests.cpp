/*
 * Sends questions from the product screen's question panel while signed in, one case per typed
 * text, with SendQuestion either answering 200 or timing out. Each case clears the field, types,
 * submits, and checks the single alert and what the field shows afterwards. A refused or sent
 * question leaves the prompt in the field; a failed one keeps the typed text.
 */
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using testing_support::reply;

class BRVProductQuestionTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductQuestionTest, AQuestionIsSentWhenItHasTextAndItsOutcomeIsTold) {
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
        {"   ", true, "请输入问题", BRVProductQuestion::questionPrompt},
        {" 能用多久？ ", true, "您已成功提交问题", BRVProductQuestion::questionPrompt},
        {"油皮适合吗", false, "提交失败，请重新提交", "油皮适合吗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.answered)
            transport->respond("SendQuestion", reply(200, ""));
        else
            transport->failWith("SendQuestion", net::HttpError::TimedOut);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_textField")));
        // Deletes backward as many times as text().size() reports, clearing the prompt or the
        // previous case's text.
        for (auto typed = outlet<ui::TextView>(*screen, "m_textField")->text().size(); typed > 0; --typed)
            outlet<ui::TextView>(*screen, "m_textField")->deleteBackward();
        driver->type(c.typed);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_submit")));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.told});
        EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), c.shownAfter);
        // Alerts are cleared so the next case sees only its own.
        ui::AlertView::removeAllVisible();
    }
    // The blank text is refused before sending, so only the second and third cases reach
    // SendQuestion.
    EXPECT_EQ(requestsTo("SendQuestion"), 2u);
    // The last post comes from the third case, whose question field is followed by the product id
    // and the token.
    EXPECT_EQ(
        productRequests().back(),
        "POST SendQuestion question=%E6%B2%B9%E7%9A%AE%E9%80%82%E5%90%88%E5%90%97&productID=101&token=t0k");
}

} // namespace
