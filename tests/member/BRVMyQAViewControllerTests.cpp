/*
 * Tests the my-questions screen. Row heights come from the static cellHeightByMessageData. The
 * list loaded from GetMyQuestions fills the table and, only on success, zeroes the
 * NotificationNumber common parameter and the app badge. Sending a question checks, trims and
 * counts the text in characters, sends it without a product, clears the field and fetches the list
 * again.
 */
#include "member/BRVMyQACell.h"
#include "member/BRVMyQAViewController.h"
#include "platform/core/Application.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/CentreScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::CentreScreenTest;
using testing_support::reply;

constexpr const char* listPath = "MobileMemberApi/GetMyQuestions";
constexpr const char* askPath = "MobileMemberApi/SendQuestion";

// Concatenates the text the given number of times; zero or fewer gives an empty string. For
// example, repeated("粉底", 150) is 300 characters.
std::string repeated(const std::string& text, int times) {
    std::string joined;
    for (int i = 0; i < times; ++i)
        joined += text;
    return joined;
}

// Builds message data from a question, an optional answer and an optional product title; left out,
// the last two stay empty.
std::shared_ptr<BRVMessageData> message(const std::string& question, const std::string& answer = {},
                                        const std::string& product = {}) {
    auto made = std::make_shared<BRVMessageData>();
    made->mquestionMessage = question;
    made->manwserMessage = answer;
    made->mproductTitle = product;
    return made;
}

class MyQATest : public CentreScreenTest {
protected:
    // Every test starts signed in as an email member, whose photo and nickname the cells show.
    void SetUp() override {
        CentreScreenTest::SetUp();
        signIn("lin@example.com");
    }

    std::shared_ptr<BRVMyQAViewController> openQuestions() {
        Go2PageUtility::go2MyQAViewController(home);
        driver->advance(1);
        auto screen = std::dynamic_pointer_cast<BRVMyQAViewController>(topScreen());
        EXPECT_TRUE(screen) << driver->dump();
        return screen;
    }

    std::shared_ptr<ui::TableView> table(const BRVMyQAViewController& screen) const {
        return std::dynamic_pointer_cast<ui::TableView>(driver->outlet(screen, "m_tableView"));
    }

    // The question of each question sent, in order.
    std::vector<std::string> asked() const {
        std::vector<std::string> questions;
        for (const auto& order : requestsTo(askPath)) {
            auto fields = fieldsOf(order.body);
            EXPECT_FALSE(fields.contains("productID"));
            questions.push_back(fields["question"]);
        }
        return questions;
    }

    // Two questions: the first is answered and names a product, the second has a null answer and
    // an empty product name.
    static std::string questionsReply() {
        return R"([{"QuestionMessage": "口红怎么选？", "QuestionDate": "2026/12/01 10:00", "ProductName": "丝绒唇膏",
                    "FeedbackMessage": "看肤色。", "FeedbackDate": "2026/12/01 12:00"},
                   {"QuestionMessage": "粉底怎么用？", "QuestionDate": "2026/12/02 10:00", "ProductName": "",
                    "FeedbackMessage": null, "FeedbackDate": null}])";
    }
};

// The base height is 177, and an answer raises it to 324. A product title adds nothing to a short
// question but adds 43 to a long one, and a null message falls back to the base.
TEST_F(MyQATest, RowHeightsFollowTheTextsTheProductNameAndTheAnswer) {
    auto longQuestion = repeated("粉底", 150);
    struct Case {
        const char* what;
        std::shared_ptr<BRVMessageData> message;
        double height;
    };
    // Computed by the same function on the long question without a product, so the product case
    // only has to add 43.
    double longHeight = BRVMyQACell::cellHeightByMessageData(message(longQuestion));
    const Case cases[] = {
        {"an unanswered line", message("口红怎么选？"), 177},
        {"the same answered", message("口红怎么选？", "看肤色。"), 324},
        {"a short one about a product", message("口红怎么选？", "", "丝绒唇膏"), 177},
        {"a long one about a product", message(longQuestion, "", "丝绒唇膏"), longHeight + 43},
        {"nothing", nullptr, 177},
    };
    // Makes sure the long question actually grows the row, so the +43 check is not measured
    // against the base.
    EXPECT_GT(longHeight, 177);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_DOUBLE_EQ(BRVMyQACell::cellHeightByMessageData(row.message), row.height);
    }
}

TEST_F(MyQATest, TheListShowsEachQuestionWithItsAnswerAndClearsTheCountOfNewAnswers) {
    // Starting at 5 makes it visible that a successful load clears both counts.
    BRVDataInterface::setCommonParam("NotificationNumber", 5);
    core::Application::setBadgeNumber(5);
    transport->respond(listPath, reply(200, questionsReply()));
    auto screen = openQuestions();
    ASSERT_TRUE(screen);
    auto rows = table(*screen);
    ASSERT_EQ(rows->numberOfRows(0), 2);
    EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber").intValue(), 0);
    EXPECT_EQ(core::Application::badgeNumber(), 0);

    auto answered = std::dynamic_pointer_cast<BRVMyQACell>(rows->cellForRow({0, 0}));
    auto waiting = std::dynamic_pointer_cast<BRVMyQACell>(rows->cellForRow({0, 1}));
    ASSERT_TRUE(answered && waiting);
    // Matches the answered height from the height test.
    EXPECT_EQ(answered->frame().height(), 324);
    EXPECT_EQ(shownText(*answered, "m_label_productTitle"), "丝绒唇膏");
    EXPECT_EQ(shownText(*answered, "m_label_nickname_q"), "琳琳学妆");
    EXPECT_EQ(shownText(*answered, "m_label_content_a"), "看肤色。");
    EXPECT_EQ(shownText(*answered, "m_label_nickname_a"), "妆艺校长");
    EXPECT_FALSE(driver->outlet(*answered, "m_imgV_a")->isHidden());
    EXPECT_EQ(shownText(*waiting, "m_label_content_q"), "粉底怎么用？");
    EXPECT_EQ(shownText(*waiting, "m_label_content_a"), "");
    EXPECT_TRUE(driver->outlet(*waiting, "m_label_productTitle")->isHidden());
    for (const char* outlet : {"m_imgV_a", "m_imgV_photo_a"})
        EXPECT_TRUE(driver->outlet(*waiting, outlet)->isHidden()) << outlet;
    // The asker's photo comes from the member's relative image address and loads asynchronously,
    // so the test waits for its request.
    EXPECT_TRUE(waitUntil("the asker's photo", [&] { return !requestsTo("/media/members/1.png").empty(); }));
}

TEST_F(MyQATest, AFailedListKeepsTheCountOfNewAnswers) {
    BRVDataInterface::setCommonParam("NotificationNumber", 5);
    core::Application::setBadgeNumber(5);
    // A 500 reply gives an empty table and leaves both counts at 5.
    transport->respond(listPath, reply(500, ""));
    auto screen = openQuestions();
    ASSERT_TRUE(screen);
    EXPECT_EQ(table(*screen)->numberOfRows(0), 0);
    EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber").intValue(), 5);
    EXPECT_EQ(core::Application::badgeNumber(), 5);
}

TEST_F(MyQATest, AnSNSMemberSeesTheirOwnAvatarBesideEveryQuestion) {
    // The SNS member's absolute avatar address is requested as it is.
    signIn("", "小雅爱化妆", "13800000001", "https://avatars.sns.test/u/qa.jpg");
    transport->respond(listPath, reply(200, questionsReply()));
    auto screen = openQuestions();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitUntil("the member's own photo",
                          [&] { return !requestsTo("https://avatars.sns.test/u/qa.jpg").empty(); }));
}

// The rows share one screen. A refused question keeps its text in the field, while an accepted one
// clears it and causes one more list request. The 301-character row is refused although 300 of the
// same character are accepted, so the limit counts characters, not UTF-8 bytes (each 妆 is three
// bytes).
TEST_F(MyQATest, AQuestionIsCheckedTrimmedAndCountedInCharactersThenSentAndTheListFetchedAgain) {
    struct Case {
        const char* what;
        std::string typed;
        const char* alert;
        std::string sent;
    };
    const Case cases[] = {
        {"nothing", "", "温馨提示/问题内容不能为空/确定", ""},
        {"spaces only", "   ", "温馨提示/问题内容不能为空/确定", ""},
        {"301 characters", repeated("妆", 301), "温馨提示/问题内容不能超过300字/确定", ""},
        {"300 characters", "  " + repeated("妆", 300) + " ", "温馨提示/您已成功提交问题/确定",
         repeated("妆", 300)},
    };
    transport->respond(listPath, reply(200, "[]"));
    // A 204 reply with an empty body counts as a successful question.
    transport->respond(askPath, reply(204, ""));
    auto screen = openQuestions();
    ASSERT_TRUE(screen);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto before = asked();
        auto lists = requestsTo(listPath).size();
        fill(*screen, "m_textField_question", row.typed);
        tap("提问");
        EXPECT_EQ(alert(), row.alert);
        dismissAlert();
        auto after = asked();
        if (row.sent.empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(shownText(*screen, "m_textField_question"), row.typed);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), row.sent);
            EXPECT_EQ(shownText(*screen, "m_textField_question"), "");
            EXPECT_EQ(requestsTo(listPath).size(), lists + 1);
        }
    }
    // The question sent, last, is not sent again from the emptied field.
    tap("提问");
    EXPECT_EQ(alert(), "温馨提示/问题内容不能为空/确定");
    // Over the whole test only the 300-character question was sent.
    EXPECT_EQ(asked().size(), 1u);
}

} // namespace
