#include "server/status/BRVStatusUtility.h"
#include "tests/server/MemberActionRecorder.h"
#include "tests/support/ActionFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;
using Recorder = MemberActionRecorder;

constexpr const char* serverTrouble = "温馨提示/网络连接异常，请稍后再试";
constexpr const char* badJSON = "温馨提示/网络连接失败，请稍后再试";
constexpr const char* memberReply =
    R"({"ID":7,"EmailAddress":"amy@school.cn","ImageUrl":"~/m/7.jpg","NickName":"Amy","PhoneNumber":"13800000007","MyPoint":120})";

// What one exchange should end in. The stored member starts as member 5 with the token "t0k".
struct Outcome {
    Calls calls;
    std::vector<std::string> alerts{};
    // The common-failure handling: {"renewToken"} for a 401 of an action that deals with it.
    Calls links{};
    int storedMember{5};
};

// One action's row: what it sends, its settings profile, and its endings on the common replies.
struct ActionCase {
    const char* name;
    Starter start;
    const char* method;
    const char* path;
    core::Dictionary params;
    // The query of a GET or the form of a POST, the common "token" last.
    const char* sent;
    std::string goodReply;
    Outcome good;
    Outcome notJSON;
    Outcome on401;
    Outcome on500;
    const char* offline{"noNet"};
};

// One of the actions' own endings.
struct EndingCase {
    const char* name;
    Starter start;
    FakeReply answer;
    Outcome outcome;
    std::function<void()> before{};
    std::function<void(const Recorder&)> after{};
};

class MemberActionTest : public testing_support::ActionTest {
protected:
    // Signs in member 5 with the token "t0k" and forgets everything recorded.
    void freshState() {
        ui::AlertView::removeAllVisible();
        links->calls.clear();
        links->hostReachable = true;
        recorder->calls.clear();
        holdToken("t0k");
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 5;
        member->memail = "eve@school.cn";
        member->mnikename = "Eve";
        member->mimageUrl = "~/m/5.jpg";
        BRVStatusUtility::saveUserData(member);
    }

    // Runs one exchange and checks its ending; every ending releases the held request.
    void expectEnding(Starter startAction, const FakeReply& answer, const Outcome& expected) {
        transport->respond("MobileMemberApi", answer);
        auto action = startAction(recorder);
        loop().runUntilIdle();
        EXPECT_EQ(recorder->calls, expected.calls);
        EXPECT_EQ(alerts(), expected.alerts);
        EXPECT_EQ(links->calls, expected.links);
        auto stored = BRVStatusUtility::userData();
        EXPECT_EQ(stored ? stored->mid : 0, expected.storedMember);
        EXPECT_EQ(action->m_request, nullptr);
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

core::Value storedToken() {
    auto member = BRVStatusUtility::userData();
    return member ? core::Value(member->mtoken) : core::Value();
}

// Every action on a good reply, a reply that is no JSON, a refusal with 401, a 500 and offline.
std::vector<ActionCase> actionCases() {
    const Outcome badStatus{{"fail"}, {serverTrouble}};
    const Outcome renewed{{"fail"}, {}, {"renewToken"}};
    const Outcome failed{{"fail"}};
    return {
        {"SendQuestion",
         sendQuestion,
         "POST",
         "/umbraco/api/MobileMemberApi/SendQuestion",
         {{"question", "How thick?"}, {"productID", 12}},
         "question=How%20thick%3F&productID=12&token=t0k",
         "",
         {{"success"}},
         {{"success"}},
         renewed,
         badStatus},
        {"Login",
         login,
         "GET",
         "/umbraco/api/MobileMemberApi/Login",
         {{"username", "amy"}, {"password", "pw1234"}, {"deviceToken", "dt9"}},
         "username=amy&password=pw1234&deviceToken=dt9&token=t0k",
         memberReply,
         {{"success 7"}, {}, {}, 7},
         failed,
         failed,
         badStatus},
        {"SNSLogin",
         snsLogin,
         "GET",
         "/Umbraco/api/MobileMemberApi/SNSLogin",
         {{"snsType", "SinaWeibo"}, {"snsUserID", "u42"}},
         "snsType=SinaWeibo&snsUserID=u42&token=t0k",
         memberReply,
         {{"success 7"}, {}, {}, 7},
         {{"fail"}, {badJSON}},
         failed,
         badStatus,
         "fail"},
        {"Logout",
         logout,
         "POST",
         "/umbraco/api/MobileMemberApi/Logout",
         {{"deviceToken", "dt9"}},
         "deviceToken=dt9&token=t0k",
         "true",
         {{"success"}},
         {{"success"}},
         {{"noLogin"}},
         badStatus},
        {"IsEmailExisting",
         isEmailExisting,
         "POST",
         "/umbraco/api/MobileMemberApi/IsKnownEmail",
         {{"emailAddress", "amy"}},
         "emailAddress=amy&token=t0k",
         "true",
         {},
         {},
         {},
         {}},
        {"IsPhoneExisting",
         isPhoneExisting,
         "POST",
         "/umbraco/api/MobileMemberApi/IsKnownPhoneNumber",
         {{"phoneNumber", "13800000007"}},
         "phoneNumber=13800000007&token=t0k",
         "false",
         {},
         {},
         {},
         {}},
        {"IsNicknameExisting",
         isNicknameExisting,
         "POST",
         "/umbraco/api/MobileMemberApi/IsNickNameExisting",
         {{"nickName", "Amy"}},
         "nickName=Amy&token=t0k",
         "true",
         {},
         {},
         {},
         {}},
        {"Register",
         registerMember,
         "POST",
         "/umbraco/api/MobileMemberApi/Register",
         {{"emailAddress", "amy"}, {"password", "pw1234"}, {"nickName", "Amy"}, {"phoneNumber", "138"}},
         "emailAddress=amy&password=pw1234&nickName=Amy&phoneNumber=138&token=t0k",
         std::string(R"({"Status":"Success","Member":)") + memberReply + "}",
         {{"success 7"}, {}, {}, 7},
         {{}, {"温馨提示/"}},
         failed,
         badStatus},
        {"GetMemberDetail",
         memberDetail,
         "GET",
         "/umbraco/api/MobileMemberApi/GetDetail",
         {},
         "token=t0k",
         memberReply,
         {{"success 7"}, {}, {}, 7},
         failed,
         renewed,
         badStatus},
        {"ForgetPassword",
         forgetPassword,
         "POST",
         "/umbraco/api/MobileMemberApi/ForgetPassword",
         {{"emailAddress", "amy"}},
         "emailAddress=amy&token=t0k",
         "true",
         {{"success"}},
         {{"success"}},
         failed,
         badStatus},
        {"UpdatePhoto",
         updatePhoto,
         "POST",
         "/umbraco/api/MobileMemberApi/UpdatePhoto",
         {{"newPhoto", "/9j/4A+Q=="}},
         "newPhoto=%2F9j%2F4A%2BQ%3D%3D&token=t0k",
         memberReply,
         {{"success 7"}, {}, {}, 7},
         failed,
         renewed,
         badStatus},
        {"UpdatePersonalInfo",
         updatePersonalInfo,
         "POST",
         "/umbraco/api/MobileMemberApi/UpdatePersonalInfo",
         {{"nickName", "Amy"}, {"phoneNumber", "13800000007"}},
         "nickName=Amy&phoneNumber=13800000007&token=t0k",
         memberReply,
         {{"success"}, {}, {}, 7},
         {{"fail"}, {badJSON}},
         failed,
         {{}, {serverTrouble}}},
        {"ResetPassword",
         resetPassword,
         "POST",
         "/umbraco/api/MobileMemberApi/ResetPassword",
         {{"currentPassword", "pw1234"}, {"newPassword", "pw5678"}},
         "currentPassword=pw1234&newPassword=pw5678&token=t0k",
         R"({"Status":"Success","Token":"n3w"})",
         {{"success"}},
         {{"fail"}, {badJSON}},
         failed,
         badStatus},
        {"GetMyQuestions",
         myQuestions,
         "GET",
         "/umbraco/api/MobileMemberApi/GetMyQuestions",
         {},
         "token=t0k",
         R"([{"QuestionMessage":"a"},{"QuestionMessage":"b"}])",
         {{"success 2"}},
         {{"success 0"}},
         renewed,
         badStatus},
        {"GetNotificationNumber",
         notificationNumber,
         "GET",
         "/umbraco/api/MobileMemberApi/GetMyQuestionNotification",
         {},
         "token=t0k",
         "3",
         {{"success"}},
         {{"success"}},
         renewed,
         badStatus},
    };
}

// The endings of the actions' own: their statuses, status words, bodies and stored records.
std::vector<EndingCase> ownEndings() {
    auto tokenIs = [](const char* token) {
        return [token](const Recorder&) {
            EXPECT_EQ(BRVDataInterface::commonParam("token"), core::Value(token));
            EXPECT_EQ(storedToken(), core::Value(token));
        };
    };
    auto notificationNumberIs = [](int number) {
        return [number](const Recorder&) {
            EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber"), core::Value(number));
        };
    };
    auto registration = [](const char* status) {
        return reply(200, std::string(R"({"Status":")") + status + R"("})");
    };
    auto passwordChange = [](const char* status) {
        return reply(200, std::string(R"({"Status":")") + status + R"(","Token":"n3w"})");
    };
    auto holdNine = [] { BRVDataInterface::setCommonParam("NotificationNumber", 9); };
    auto signOut = [] { BRVStatusUtility::removeUserData(); };

    std::vector<EndingCase> endings = {
        {"login 404", login, reply(404, ""), {{}, {"提示/用户名或密码错误"}}},
        {"forgotten password 404",
         forgetPassword,
         reply(404, ""),
         {{}, {"提示/您所输入的Email不存在，请重新输入"}}},
        {"personal information 409",
         updatePersonalInfo,
         reply(409, ""),
         {{}, {"温馨提示/您输入的手机号码已存在"}}},
        {"login 401 is no token renewal", login, reply(401, ""), {{"fail"}}},
        {"registration stores the member with the held token",
         registerMember,
         reply(200, std::string(R"({"Status":"Success","Member":)") + memberReply + "}"),
         {{"success 7"}, {}, {}, 7},
         {},
         tokenIs("t0k")},
        {"registration without a member", registerMember, registration("Success"), {{"fail"}}},
        {"registration word outside the table", registerMember, registration("Banana"), {{}, {"温馨提示/"}}},
        {"registration without a word", registerMember, reply(200, "{}"), {{}, {"温馨提示/"}}},
        {"password change takes the token without quotes",
         resetPassword,
         reply(200, R"({"Status":"Success","Token":"\"n3w\""})"),
         {{"success"}},
         {},
         tokenIs("n3w")},
        {"password change without a token",
         resetPassword,
         registration("Success"),
         {{"fail"}},
         {},
         tokenIs("t0k")},
        {"password change with an empty token",
         resetPassword,
         reply(200, R"({"Status":"Success","Token":"\"\""})"),
         {{"fail"}},
         {},
         tokenIs("t0k")},
        {"password change word outside the table",
         resetPassword,
         passwordChange("Banana"),
         {{}, {"温馨提示/"}},
         {},
         tokenIs("t0k")},
        {"app logout 500 is quiet", startAppLogout, reply(500, ""), {{"fail"}}},
        {"app logout 403", startAppLogout, reply(403, ""), {{"noLogin"}, {}, {"refreshMenu"}, 0}},
        {"app logout refused with 401", startAppLogout, reply(401, ""), {{"noLogin"}}},
        {"logout 403 signed out", logout, reply(403, ""), {{"noLogin"}, {serverTrouble}, {}, 0}, signOut},
        {"logout timed out", logout, FakeReply{0, {}, {}, net::HttpError::TimedOut}, {{"fail"}}},
        {"notification count -1",
         notificationNumber,
         reply(200, "-1"),
         {{"fail"}},
         holdNine,
         notificationNumberIs(9)},
        {"notification count 3",
         notificationNumber,
         reply(200, " 3"),
         {{"success"}},
         holdNine,
         notificationNumberIs(3)},
        {"notification count without digits",
         notificationNumber,
         reply(200, "none"),
         {{"success"}},
         holdNine,
         notificationNumberIs(0)},
        {"questions in reply order with the stored asker",
         myQuestions,
         reply(
             200,
             R"([{"ProductName":"P","QuestionMessage":"q1","QuestionDate":"2014/05/01 10:00",)"
             R"("FeedbackMessage":null},{"QuestionMessage":"q2","FeedbackMessage":"yes","FeedbackDate":"d"}])"),
         {{"success 2"}},
         {},
         [](const Recorder& recorder) {
             const auto& first = *recorder.questions[0];
             EXPECT_EQ(first.mproductTitle, "P");
             EXPECT_EQ(first.mquestionUser, "Eve");
             EXPECT_EQ(first.mquestionUserPhoto, "~/m/5.jpg");
             EXPECT_EQ(first.manwserMessage, "");
             EXPECT_EQ(first.manwserUser, "妆艺校长");
             EXPECT_EQ(recorder.questions[1]->manwserMessage, "yes");
         }},
        {"an empty question list", myQuestions, reply(200, "[]"), {{"success 0"}}},
    };
    const std::pair<const char*, const char*> registrationWords[] = {
        {"Unknown", "未知错误"},
        {"EmailNotPassValidation", "邮箱不可用"},
        {"EmailAlreadyExist", "邮箱已经存在"},
        {"PasswordNotPassValidation", "密码不可用"},
        {"NickNameNotPassValidation", "昵称不可用"},
        {"PhoneNotPassValidation", "电话不可用"},
        {"PhoneAlreadyExist", "手机号码已经存在"},
    };
    for (const auto& [word, message] : registrationWords)
        endings.push_back(
            {word, registerMember, registration(word), {{}, {std::string("温馨提示/") + message}}});
    const std::pair<const char*, const char*> passwordWords[] = {
        {"Unknown", "修改失败"},
        {"SamePassword", "两次密码不能相同"},
        {"CurrentPasswordNotPassValidation", "旧密码不符合规范"},
        {"NewPasswordNotPassValidation", "请正确输入新密码"},
        {"MemberNotValidate", "请正确输入旧密码"},
    };
    for (const auto& [word, message] : passwordWords) {
        endings.push_back({word,
                           resetPassword,
                           passwordChange(word),
                           {{}, {std::string("温馨提示/") + message}},
                           {},
                           tokenIs("t0k")});
    }
    // A member record comes only from a JSON object with a non-zero "ID".
    for (auto start : {login, snsLogin, memberDetail, updatePhoto, updatePersonalInfo}) {
        for (const char* body : {"[]", R"({"ID":0,"NickName":"x"})", R"("7")", "{}"})
            endings.push_back({body, start, reply(200, body), {{"fail"}}});
    }
    endings.push_back({"registration member without id",
                       registerMember,
                       reply(200, R"({"Status":"Success","Member":{"ID":0}})"),
                       {{"fail"}}});
    return endings;
}

TEST_F(MemberActionTest, EveryMemberActionAndItsOwnEndings) {
    for (const auto& row : actionCases()) {
        SCOPED_TRACE(row.name);
        recorder->params = row.params;
        std::string url = std::string("http://api.school.test") + row.path;
        bool isGet = std::string_view(row.method) == "GET";

        freshState();
        expectEnding(row.start, reply(200, row.goodReply), row.good);
        const auto& sent = transport->lastRequest();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url, isGet ? url + "?" + row.sent : url);
        EXPECT_EQ(sent.body, isGet ? "" : row.sent);
        EXPECT_EQ(sent.timeoutSeconds, isGet ? 15 : 10);
        EXPECT_EQ(sent.keepAlive, !isGet);

        freshState();
        expectEnding(row.start, reply(200, "<html>busy</html>"), row.notJSON);
        freshState();
        expectEnding(row.start, reply(401, ""), row.on401);
        freshState();
        expectEnding(row.start, reply(500, ""), row.on500);

        freshState();
        links->hostReachable = false;
        size_t sentBefore = transport->requests().size();
        row.start(recorder);
        EXPECT_EQ(recorder->calls, Calls{row.offline});
        EXPECT_EQ(transport->requests().size(), sentBefore);
    }

    for (const auto& ending : ownEndings()) {
        SCOPED_TRACE(ending.name);
        freshState();
        if (ending.before)
            ending.before();
        expectEnding(ending.start, ending.answer, ending.outcome);
        if (ending.after)
            ending.after(*recorder);
    }
}

TEST_F(MemberActionTest, ACancelledQuestionReportsNothing) {
    freshState();
    recorder->params = {{"question", "q"}};
    auto action = std::make_shared<BRVSendQuestionAction>();
    action->m_delegate = recorder;
    transport->respond("SendQuestion", reply(204, ""));
    action->requestSendQuestion();
    action->cancelAllRequest();
    loop().runUntilIdle();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(action->m_request, nullptr);
    EXPECT_TRUE(action->m_delegate.expired());
}

} // namespace
