/*
 * Runs every member action through the shared reply-scenario fixture, starting from a fixed
 * signed-in member, and then checks each action's special endings. freshState stores member 5 with
 * the token t0k and runs an optional per-ending setup. checkTheRest then expects that member to be
 * stored, unless an ending supplies its own check. The first test covers the common reply kinds
 * for each action. The second walks the list built by ownEndings, which adds status-word tables
 * and non-member bodies. The last test checks that a cancelled question reports nothing and lets
 * go of its request and delegate.
 */
#include "server/status/BRVStatusUtility.h"
#include "tests/support/MemberActionRecorder.h"
#include "tests/support/ReplyScenarios.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

// A full member reply with ID 7. Success is recorded as "success 7", and memberAfterwards(7) then
// expects it stored in place of member 5.
constexpr const char* memberReply =
    R"({"ID":7,"EmailAddress":"amy@school.cn","ImageUrl":"~/m/7.jpg","NickName":"Amy","PhoneNumber":"13800000007","MyPoint":120})";

// After an exchange: the stored member's id (0 for none), then whatever else is asked.
std::function<void()> memberAfterwards(int id, std::function<void()> further = {}) {
    // The id and the further check are copied into the returned closure, so it can run after this
    // call has returned.
    return [id, further] {
        auto stored = BRVStatusUtility::userData();
        // An absent record counts as 0, so memberAfterwards(0) expects that no member is stored.
        EXPECT_EQ(stored ? stored->mid : 0, id) << "the stored member";
        if (further)
            further();
    };
}

// Every exchange starts with member 5 signed in with the token "t0k"; an ending that says nothing else
// leaves that member stored.
class MemberActionTest : public ReplyScenarioTest<MemberActionRecorder> {
protected:
    // One of the actions' own endings, from a fresh state the test may change first.
    struct OwnEnding {
        std::string name;
        // Starter for the action whose ending is checked.
        MemberStart start;
        // The single reply the action receives.
        FakeReply answer;
        Ending ending;
        // Optional setup run inside freshState after member 5 is stored, for example signing out
        // or seeding a notification count.
        std::function<void()> before{};
    };

    // Overrides the fixture's reset. The token is held and member 5 saved first, and m_before runs
    // last so an ending can change that state; signOut, for example, removes member 5 again.
    void freshState() override {
        holdToken("t0k");
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 5;
        member->memail = "eve@school.cn";
        member->mnikename = "Eve";
        member->mimageUrl = "~/m/5.jpg";
        BRVStatusUtility::saveUserData(member);
        if (m_before)
            m_before();
    }
    // A supplied check replaces the default rather than adding to it, so endings that change the
    // member pass memberAfterwards with their own id.
    void checkTheRest(const Ending& expected) override {
        (expected.check ? expected.check : memberAfterwards(5))();
    }

    void expectOwnEnding(const OwnEnding& own) {
        // m_before is set only for the length of one expectEnding call and cleared once it
        // returns, so a setup never carries into later endings.
        m_before = own.before;
        // Own endings send no hook parameters; only the answer and the prepared state matter.
        expectEnding(own.name.c_str(), own.start, {}, own.answer, own.ending);
        m_before = nullptr;
    }

    std::vector<OwnEnding> ownEndings();

private:
    // Per-ending setup read by freshState; empty outside expectOwnEnding.
    std::function<void()> m_before;
};

// The stored member's token, or a null Value when no member is stored, so comparing it with a
// token fails after sign-out instead of dereferencing null.
core::Value storedToken() {
    auto member = BRVStatusUtility::userData();
    return member ? core::Value(member->mtoken) : core::Value();
}

TEST_F(MemberActionTest, EveryMemberActionSendsItsRequestAndAnswersEveryKindOfReply) {
    // Shared endings. Rows that leave the member unchanged need no check, because checkTheRest
    // expects member 5.
    const Ending badStatus{.calls = {"fail"}, .alerts = {serverTroubleAlert}};
    const Ending renewed{.calls = {"fail"}, .links = {"renewToken"}};
    const Ending failed{.calls = {"fail"}};
    // Notable rows. Login and SNS login treat a refusal as plain fail, with no token renewal. SNS
    // login uses a capitalised path and has its own offline ending. A refused logout records
    // noLogin. The existence checks record nothing for any reply. Register alerts with an empty
    // message on a non-JSON body. UpdatePersonalInfo records plain success yet stores member 7,
    // and on a server error shows only the alert. Spaces, ?, /, + and = in values are
    // percent-escaped.
    const Scenario scenarios[] = {
        {.name = "SendQuestion",
         .start = sendQuestion,
         .parameters = {{"question", "How thick?"}, {"productID", 12}},
         .request =
             "POST /umbraco/api/MobileMemberApi/SendQuestion question=How%20thick%3F&productID=12&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, ""), {.calls = {"success"}}},
         .notJSON = {.calls = {"success"}},
         .refused = renewed,
         .serverError = badStatus},
        {.name = "Login",
         .start = login,
         .parameters = {{"username", "amy"}, {"password", "pw1234"}, {"deviceToken", "dt9"}},
         .request =
             "GET /umbraco/api/MobileMemberApi/Login?username=amy&password=pw1234&deviceToken=dt9&token=t0k",
         .good = {reply(200, memberReply), {.calls = {"success 7"}, .check = memberAfterwards(7)}},
         .notJSON = failed,
         .refused = failed,
         .serverError = badStatus},
        {.name = "SNSLogin",
         .start = snsLogin,
         .parameters = {{"snsType", "SinaWeibo"}, {"snsUserID", "u42"}},
         .request = "GET /Umbraco/api/MobileMemberApi/SNSLogin?snsType=SinaWeibo&snsUserID=u42&token=t0k",
         .good = {reply(200, memberReply), {.calls = {"success 7"}, .check = memberAfterwards(7)}},
         .notJSON = {.calls = {"fail"}, .alerts = {badReplyAlert}},
         .refused = failed,
         .serverError = badStatus,
         .offline = {.calls = {"fail"}}},
        {.name = "Logout",
         .start = logout,
         .parameters = {{"deviceToken", "dt9"}},
         .request = "POST /umbraco/api/MobileMemberApi/Logout deviceToken=dt9&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "true"), {.calls = {"success"}}},
         .notJSON = {.calls = {"success"}},
         .refused = {.calls = {"noLogin"}},
         .serverError = badStatus},
        {.name = "IsEmailExisting",
         .start = isEmailExisting,
         .parameters = {{"emailAddress", "amy"}},
         .request = "POST /umbraco/api/MobileMemberApi/IsKnownEmail emailAddress=amy&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "true"), {}},
         .notJSON = {},
         .refused = {},
         .serverError = {}},
        {.name = "IsPhoneExisting",
         .start = isPhoneExisting,
         .parameters = {{"phoneNumber", "13800000007"}},
         .request = "POST /umbraco/api/MobileMemberApi/IsKnownPhoneNumber phoneNumber=13800000007&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "false"), {}},
         .notJSON = {},
         .refused = {},
         .serverError = {}},
        {.name = "IsNicknameExisting",
         .start = isNicknameExisting,
         .parameters = {{"nickName", "Amy"}},
         .request = "POST /umbraco/api/MobileMemberApi/IsNickNameExisting nickName=Amy&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "true"), {}},
         .notJSON = {},
         .refused = {},
         .serverError = {}},
        {.name = "Register",
         .start = registerMember,
         .parameters =
             {{"emailAddress", "amy"}, {"password", "pw1234"}, {"nickName", "Amy"}, {"phoneNumber", "138"}},
         .request = "POST /umbraco/api/MobileMemberApi/Register "
                    "emailAddress=amy&password=pw1234&nickName=Amy&phoneNumber=138&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, std::string(R"({"Status":"Success","Member":)") + memberReply + "}"),
                  {.calls = {"success 7"}, .check = memberAfterwards(7)}},
         .notJSON = {.alerts = {"温馨提示/"}},
         .refused = failed,
         .serverError = badStatus},
        {.name = "GetMemberDetail",
         .start = memberDetail,
         .request = "GET /umbraco/api/MobileMemberApi/GetDetail?token=t0k",
         .good = {reply(200, memberReply), {.calls = {"success 7"}, .check = memberAfterwards(7)}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "ForgetPassword",
         .start = forgetPassword,
         .parameters = {{"emailAddress", "amy"}},
         .request = "POST /umbraco/api/MobileMemberApi/ForgetPassword emailAddress=amy&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, "true"), {.calls = {"success"}}},
         .notJSON = {.calls = {"success"}},
         .refused = failed,
         .serverError = badStatus},
        {.name = "UpdatePhoto",
         .start = updatePhoto,
         .parameters = {{"newPhoto", "/9j/4A+Q=="}},
         .request = "POST /umbraco/api/MobileMemberApi/UpdatePhoto newPhoto=%2F9j%2F4A%2BQ%3D%3D&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, memberReply), {.calls = {"success 7"}, .check = memberAfterwards(7)}},
         .notJSON = failed,
         .refused = renewed,
         .serverError = badStatus},
        {.name = "UpdatePersonalInfo",
         .start = updatePersonalInfo,
         .parameters = {{"nickName", "Amy"}, {"phoneNumber", "13800000007"}},
         .request = "POST /umbraco/api/MobileMemberApi/UpdatePersonalInfo "
                    "nickName=Amy&phoneNumber=13800000007&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, memberReply), {.calls = {"success"}, .check = memberAfterwards(7)}},
         .notJSON = {.calls = {"fail"}, .alerts = {badReplyAlert}},
         .refused = failed,
         .serverError = {.alerts = {serverTroubleAlert}}},
        {.name = "ResetPassword",
         .start = resetPassword,
         .parameters = {{"currentPassword", "pw1234"}, {"newPassword", "pw5678"}},
         .request = "POST /umbraco/api/MobileMemberApi/ResetPassword "
                    "currentPassword=pw1234&newPassword=pw5678&token=t0k",
         .timeoutSeconds = 10,
         .keepAlive = true,
         .good = {reply(200, R"({"Status":"Success","Token":"n3w"})"), {.calls = {"success"}}},
         .notJSON = {.calls = {"fail"}, .alerts = {badReplyAlert}},
         .refused = failed,
         .serverError = badStatus},
        {.name = "GetMyQuestions",
         .start = myQuestions,
         .request = "GET /umbraco/api/MobileMemberApi/GetMyQuestions?token=t0k",
         .good = {reply(200, R"([{"QuestionMessage":"a"},{"QuestionMessage":"b"}])"),
                  {.calls = {"success 2"}}},
         .notJSON = {.calls = {"success 0"}},
         .refused = renewed,
         .serverError = badStatus},
        {.name = "GetNotificationNumber",
         .start = notificationNumber,
         .request = "GET /umbraco/api/MobileMemberApi/GetMyQuestionNotification?token=t0k",
         .good = {reply(200, "3"), {.calls = {"success"}}},
         .notJSON = {.calls = {"success"}},
         .refused = renewed,
         .serverError = badStatus},
    };
    // Runs every row through the fixture's common checker in table order.
    for (const auto& scenario : scenarios)
        checkEveryScenario(scenario);
}

// The endings of the actions' own: their statuses, status words, bodies and stored records.
std::vector<MemberActionTest::OwnEnding> MemberActionTest::ownEndings() {
    // Expects member 5 still stored and the given token both as the common request parameter and
    // on the stored member, so a password change must update both or neither.
    auto tokenIs = [](const char* token) {
        return memberAfterwards(5, [token] {
            EXPECT_EQ(BRVDataInterface::commonParam("token"), core::Value(token));
            EXPECT_EQ(storedToken(), core::Value(token));
        });
    };
    // Expects member 5 and a common NotificationNumber equal to the given count.
    auto notificationNumberIs = [](int number) {
        return memberAfterwards(5, [number] {
            EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber"), core::Value(number));
        });
    };
    // A registration body holding only a Status word and no member.
    auto registration = [](const char* status) {
        return reply(200, std::string(R"({"Status":")") + status + R"("})");
    };
    // Also carries the token n3w, so the failing words can show that a token is ignored unless the
    // word is Success.
    auto passwordChange = [](const char* status) {
        return reply(200, std::string(R"({"Status":")") + status + R"(","Token":"n3w"})");
    };
    // Seeds a count of 9 so the notification endings can tell a kept value from a replaced one:
    // "-1" keeps 9, " 3" gives 3 despite the leading space, and "none" gives 0.
    auto holdNine = [] { BRVDataInterface::setCommonParam("NotificationNumber", 9); };
    // Removes member 5 before the exchange, for the signed-out logout ending.
    auto signOut = [] { BRVStatusUtility::removeUserData(); };

    // Notable endings: a 401 on login is a plain failure with no renewal. Quotes around a returned
    // token are stripped, and a token empty after stripping fails and keeps t0k. An app logout
    // answered with 500 records only fail. An app logout answered with 403 signs out and refreshes
    // the menu. A plain logout answered with 403 while signed out also alerts. A timed-out logout
    // records fail.
    std::vector<OwnEnding> endings = {
        {.name = "login 404",
         .start = login,
         .answer = reply(404, ""),
         .ending = {.alerts = {"提示/用户名或密码错误"}}},
        {.name = "forgotten password 404",
         .start = forgetPassword,
         .answer = reply(404, ""),
         .ending = {.alerts = {"提示/您所输入的Email不存在，请重新输入"}}},
        {.name = "personal information 409",
         .start = updatePersonalInfo,
         .answer = reply(409, ""),
         .ending = {.alerts = {"温馨提示/您输入的手机号码已存在"}}},
        {.name = "login 401 is no token renewal",
         .start = login,
         .answer = reply(401, ""),
         .ending = {.calls = {"fail"}}},
        {.name = "registration stores the member with the held token",
         .start = registerMember,
         .answer = reply(200, std::string(R"({"Status":"Success","Member":)") + memberReply + "}"),
         .ending = {.calls = {"success 7"},
                    .check = memberAfterwards(7,
                                              [] {
                                                  // Registration keeps the token held before the
                                                  // exchange, both in the common parameters and on the
                                                  // newly stored member 7.
                                                  EXPECT_EQ(BRVDataInterface::commonParam("token"),
                                                            core::Value("t0k"));
                                                  EXPECT_EQ(storedToken(), core::Value("t0k"));
                                              })}},
        {.name = "registration without a member",
         .start = registerMember,
         .answer = registration("Success"),
         .ending = {.calls = {"fail"}}},
        {.name = "registration word outside the table",
         .start = registerMember,
         .answer = registration("Banana"),
         .ending = {.alerts = {"温馨提示/"}}},
        {.name = "registration without a word",
         .start = registerMember,
         .answer = reply(200, "{}"),
         .ending = {.alerts = {"温馨提示/"}}},
        {.name = "password change takes the token without quotes",
         .start = resetPassword,
         .answer = reply(200, R"({"Status":"Success","Token":"\"n3w\""})"),
         .ending = {.calls = {"success"}, .check = tokenIs("n3w")}},
        {.name = "password change without a token",
         .start = resetPassword,
         .answer = registration("Success"),
         .ending = {.calls = {"fail"}, .check = tokenIs("t0k")}},
        {.name = "password change with an empty token",
         .start = resetPassword,
         .answer = reply(200, R"({"Status":"Success","Token":"\"\""})"),
         .ending = {.calls = {"fail"}, .check = tokenIs("t0k")}},
        {.name = "password change word outside the table",
         .start = resetPassword,
         .answer = passwordChange("Banana"),
         .ending = {.alerts = {"温馨提示/"}, .check = tokenIs("t0k")}},
        {.name = "app logout 500 is quiet",
         .start = appLogout,
         .answer = reply(500, ""),
         .ending = {.calls = {"fail"}}},
        {.name = "app logout 403",
         .start = appLogout,
         .answer = reply(403, ""),
         .ending = {.calls = {"noLogin"}, .links = {"refreshMenu"}, .check = memberAfterwards(0)}},
        {.name = "app logout refused with 401",
         .start = appLogout,
         .answer = reply(401, ""),
         .ending = {.calls = {"noLogin"}}},
        {.name = "logout 403 signed out",
         .start = logout,
         .answer = reply(403, ""),
         .ending = {.calls = {"noLogin"}, .alerts = {serverTroubleAlert}, .check = memberAfterwards(0)},
         .before = signOut},
        {.name = "logout timed out",
         .start = logout,
         .answer = FakeReply{0, {}, {}, net::HttpError::TimedOut},
         .ending = {.calls = {"fail"}}},
        {.name = "notification count -1",
         .start = notificationNumber,
         .answer = reply(200, "-1"),
         .ending = {.calls = {"fail"}, .check = notificationNumberIs(9)},
         .before = holdNine},
        {.name = "notification count 3",
         .start = notificationNumber,
         .answer = reply(200, " 3"),
         .ending = {.calls = {"success"}, .check = notificationNumberIs(3)},
         .before = holdNine},
        {.name = "notification count without digits",
         .start = notificationNumber,
         .answer = reply(200, "none"),
         .ending = {.calls = {"success"}, .check = notificationNumberIs(0)},
         .before = holdNine},
        {.name = "questions in reply order with the stored asker",
         .start = myQuestions,
         .answer = reply(
             200,
             R"([{"ProductName":"P","QuestionMessage":"q1","QuestionDate":"2014/05/01 10:00",)"
             R"("FeedbackMessage":null},{"QuestionMessage":"q2","FeedbackMessage":"yes","FeedbackDate":"d"}])"),
         .ending = {.calls = {"success 2"},
                    .check = memberAfterwards(5,
                                              [this] {
                                                  // The questions keep reply order and take the
                                                  // asker's name and photo from stored member 5. A
                                                  // null answer becomes an empty string, and the
                                                  // answerer is a fixed name; the second question
                                                  // keeps its answer "yes".
                                                  const auto& questions = lastRecorder->questions;
                                                  // ASSERT stops the check before the indexing below
                                                  // when the size is wrong.
                                                  ASSERT_EQ(questions.size(), 2u);
                                                  const auto& first = *questions[0];
                                                  EXPECT_EQ(first.mproductTitle, "P");
                                                  EXPECT_EQ(first.mquestionUser, "Eve");
                                                  EXPECT_EQ(first.mquestionUserPhoto, "~/m/5.jpg");
                                                  EXPECT_EQ(first.manwserMessage, "");
                                                  EXPECT_EQ(first.manwserUser, "妆艺校长");
                                                  EXPECT_EQ(questions[1]->manwserMessage, "yes");
                                              })}},
        {.name = "an empty question list",
         .start = myQuestions,
         .answer = reply(200, "[]"),
         .ending = {.calls = {"success 0"}}},
    };
    // Each registration Status word has its own message. The expected alert is the shared title
    // prefix followed by that message.
    const std::pair<const char*, const char*> registrationWords[] = {
        {"Unknown", "未知错误"},
        {"EmailNotPassValidation", "邮箱不可用"},
        {"EmailAlreadyExist", "邮箱已经存在"},
        {"PasswordNotPassValidation", "密码不可用"},
        {"NickNameNotPassValidation", "昵称不可用"},
        {"PhoneNotPassValidation", "电话不可用"},
        {"PhoneAlreadyExist", "手机号码已经存在"},
    };
    // Adds one ending per word, each starting from member 5 with no extra setup.
    for (const auto& [word, message] : registrationWords)
        endings.push_back({.name = word,
                           .start = registerMember,
                           .answer = registration(word),
                           .ending = {.alerts = {std::string("温馨提示/") + message}}});
    // The password table's Unknown message differs from registration's. Every word is expected to
    // leave the token t0k in place.
    const std::pair<const char*, const char*> passwordWords[] = {
        {"Unknown", "修改失败"},
        {"SamePassword", "两次密码不能相同"},
        {"CurrentPasswordNotPassValidation", "旧密码不符合规范"},
        {"NewPasswordNotPassValidation", "请正确输入新密码"},
        {"MemberNotValidate", "请正确输入旧密码"},
    };
    for (const auto& [word, message] : passwordWords)
        endings.push_back(
            {.name = word,
             .start = resetPassword,
             .answer = passwordChange(word),
             .ending = {.alerts = {std::string("温馨提示/") + message}, .check = tokenIs("t0k")}});
    // A member record comes only from a JSON object with a non-zero "ID".
    for (const auto& start : {login, snsLogin, memberDetail, updatePhoto, updatePersonalInfo}) {
        // The four bodies are an array, an object with ID 0, a JSON string holding 7 rather than a
        // number, and an empty object. Each of the five actions must record only fail for each of
        // them.
        for (const char* body : {"[]", R"({"ID":0,"NickName":"x"})", R"("7")", "{}"})
            endings.push_back(
                {.name = body, .start = start, .answer = reply(200, body), .ending = {.calls = {"fail"}}});
    }
    // Register nests its member under Member, so its zero-id case is added separately.
    endings.push_back({.name = "registration member without id",
                       .start = registerMember,
                       .answer = reply(200, R"({"Status":"Success","Member":{"ID":0}})"),
                       .ending = {.calls = {"fail"}}});
    return endings;
}

// Each own ending is checked from a fresh state prepared by freshState with that ending's setup.
TEST_F(MemberActionTest, EveryActionsOwnEnding) {
    for (const auto& own : ownEndings())
        expectOwnEnding(own);
}

// Cancelling straight after sending must record nothing, drop the request and let go of the
// delegate.
TEST_F(MemberActionTest, ACancelledQuestionReportsNothing) {
    // Called directly because this test drives the action itself, so member 5 and the token t0k
    // must be in place before the request.
    freshState();
    auto recorder = std::make_shared<MemberActionRecorder>();
    recorder->parameters = {{"question", "q"}};
    auto action = std::make_shared<BRVSendQuestionAction>();
    action->m_delegate = recorder;
    // A 204 answer is ready for the request, so it would be delivered during runUntilIdle if
    // cancelling did not stop it.
    transport->respond("SendQuestion", reply(204, ""));
    action->requestSendQuestion();
    // Cancelled before the loop runs, so the queued answer has no chance to arrive first.
    action->cancelAllRequest();
    loop().runUntilIdle();
    EXPECT_TRUE(recorder->calls.empty());
    // After cancelling, the action holds no request and its weak delegate is expired.
    EXPECT_EQ(action->m_request, nullptr);
    EXPECT_TRUE(action->m_delegate.expired());
}

} // namespace
