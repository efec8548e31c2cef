/*
 * Integration tests for the member actions (registration, profile and photo updates, questions,
 * passwords, login, logout, social sign-in and existence checks), each one run against the service
 * the fixture talks to. exchange() is the single driver: it resets the recorder's parameters and
 * calls, clears the link calls and any visible alerts, starts one action with the recorder as its
 * delegate, and waits until the action's m_request is null. A log sink keeps every line under a
 * mutex. Lines with the server's prefix also post an empty task, so that waits on the main loop
 * check again, and standInAnswered() polls those kept lines. Tests call obtainToken() first,
 * except the stale-token test, which sets its own token.
 */
#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "server/status/JRTStringUtility.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/support/MemberActionRecorder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <random>

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

// Joined with the method and path in standInAnswered() to rebuild the log line the server writes.
constexpr const char* memberApi = "/umbraco/api/MobileMemberApi/";

class MemberIntegrationTest : public IntegrationTest {
protected:
    // The sink is replaced only after the base SetUp, and it is cleared after the base TearDown.
    // Lines logged during the base teardown therefore still reach m_log.
    void SetUp() override {
        IntegrationTest::SetUp();
        // The stand-in logs on its own thread after replying: each of its lines wakes the main loop.
        core::Log::setSink([this](std::string_view line) {
            // The sink can run on the server's thread while standInAnswered() reads m_log on the
            // main thread, so both take m_logMutex.
            std::lock_guard lock(m_logMutex);
            m_log.emplace_back(line);
            // Every line is kept, but only prefixed lines post the task, whose body does nothing.
            if (line.starts_with("stand-in: "))
                loop().post([] {});
        });
    }
    void TearDown() override {
        IntegrationTest::TearDown();
        core::Log::setSink({});
    }

    // Sends one request and waits for its ending; returns the delegate's calls.
    Calls exchange(const MemberStart& start, core::Dictionary parameters = {}) {
        // Set before start() so the action reads this exchange's parameters. Clearing both call
        // lists keeps calls from earlier exchanges out of what is returned and compared.
        recorder->parameters = std::move(parameters);
        recorder->calls.clear();
        links->calls.clear();
        // Clearing first makes alertShown() report only an alert raised by this exchange.
        ui::AlertView::removeAllVisible();
        auto action = start(recorder);
        // EXPECT rather than ASSERT: on a timeout the failure is recorded and the calls gathered
        // so far are still returned.
        EXPECT_TRUE(waitUntil("the request of " + action->className() + " to end",
                              [&] { return action->m_request == nullptr; }));
        return recorder->calls;
    }

    // "title/message" of the alert on screen; empty when there is none.
    static std::string alertShown() {
        auto visible = ui::AlertView::visibleAlerts();
        // Only the last visible alert counts; a title "T" with message "M" gives "T/M".
        return visible.empty() ? "" : visible.back()->title() + "/" + visible.back()->message();
    }

    // Whether the stand-in logged a call of the path with the status.
    ::testing::AssertionResult standInAnswered(const std::string& method, const std::string& path,
                                               int status) {
        // For "POST", "IsKnownEmail" and 200 the text after the prefix is "POST
        // /umbraco/api/MobileMemberApi/IsKnownEmail 200 ". The trailing space stops 200 from
        // matching a longer status that starts with it.
        auto line = "stand-in: " + method + " " + memberApi + path + " " + std::to_string(status) + " ";
        return waitUntil("the stand-in's log line \"" + line + "\"", [&] {
            std::lock_guard lock(m_logMutex);
            return std::any_of(m_log.begin(), m_log.end(),
                               [&](auto& logged) { return logged.starts_with(line); });
        });
    }

    // The stored member; a failure, and an empty member, when none is stored.
    static std::shared_ptr<const BRVMemberData> stored() {
        auto member = BRVStatusUtility::userData();
        EXPECT_TRUE(member) << "no member is stored";
        // A default member lets callers dereference the result even after the failure is recorded.
        return member ? member : std::make_shared<const BRVMemberData>();
    }
    static std::string heldToken() { return BRVDataInterface::commonParam("token").description(); }

    // Every registration uses the password "secret12", which the password reset later gives as the
    // current password.
    static core::Dictionary registration(const char* email, const char* phone) {
        return {
            {"emailAddress", email}, {"password", "secret12"}, {"nickName", "Amy"}, {"phoneNumber", phone}};
    }

    std::shared_ptr<MemberActionRecorder> recorder = std::make_shared<MemberActionRecorder>();

private:
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

// A photo as the personal centre sends it: 180 pixels wide, JPEG at quality 1.0, with a camera's grain.
std::string photoInBase64() {
    // Builds a 180 by 240 RGBA picture row by row, encodes it as JPEG at quality 1.0 and returns
    // Base64 text. The test then requires more than 32768 characters.
    constexpr int width = 180;
    constexpr int height = 240;
    std::vector<uint8_t> rgba(width * height * 4);
    // A fixed seed makes the grain, and so the encoded bytes, the same on every run.
    std::minstd_rand grain(23);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* pixel = &rgba[(y * width + x) * 4];
            // The sine and cosine product lies in -1..1, so `light` stays between 0.2 and 1.0.
            double light = 0.6 + 0.4 * std::sin(x / 17.0) * std::cos(y / 23.0);
            // grain() % 41 gives 0..40, so the noise ranges from -20 to 20.
            int noise = static_cast<int>(grain() % 41) - 20;
            pixel[0] = static_cast<uint8_t>(std::clamp(static_cast<int>(230 * light) + noise, 0, 255));
            pixel[1] = static_cast<uint8_t>(std::clamp(static_cast<int>(180 * light) + noise, 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp(static_cast<int>(160 * light) + noise, 0, 255));
            pixel[3] = 255;
        }
    }
    auto bytes = gfx::Image(width, height, std::move(rgba)).encodeJpeg(1.0);
    // An encoding failure yields an empty string, which then fails the size check in the test.
    return JRTStringUtility::stringWithBase64ForData(std::vector<uint8_t>(bytes.begin(), bytes.end()))
        .value_or("");
}

TEST_F(MemberIntegrationTest, AMemberRegistersAndLooksAfterTheAccount) {
    obtainToken();

    // An address without a domain is refused before any delegate call: only an alert appears, and
    // no member is signed in.
    EXPECT_EQ(exchange(registerMember, registration("amy", "13800000001")), Calls{});
    EXPECT_EQ(alertShown(), "温馨提示/邮箱不可用");
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());

    // The first valid registration makes one call, signs the member in, and stores the token the
    // action holds.
    auto first = exchange(registerMember, registration("amy@school.cn", "13800000001"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], "success 0");
    ASSERT_TRUE(BRVStatusUtility::isUserLogin()) << "the registered member is not stored";
    EXPECT_EQ(stored()->mtoken, heldToken());

    // A second member on the same device takes over; the first member's phone number is in use.
    auto second = exchange(registerMember, registration("bea@school.cn", "13800000002"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
    ASSERT_EQ(stored()->memail, "bea@school.cn");
    // The phone number still belongs to the first member, so the update makes no call and shows
    // the alert instead.
    EXPECT_EQ(exchange(updatePersonalInfo, {{"nickName", "Bea"}, {"phoneNumber", "13800000001"}}), Calls{});
    EXPECT_EQ(alertShown(), "温馨提示/您输入的手机号码已存在");
    ASSERT_EQ(exchange(updatePersonalInfo, {{"nickName", "Bea"}, {"phoneNumber", "13800000003"}}),
              Calls{"success"});
    EXPECT_EQ(stored()->mmoblilePhone, "13800000003");

    // The member detail makes the same call as the second registration did.
    ASSERT_EQ(exchange(memberDetail), second);
    EXPECT_EQ(stored()->mnikename, "Bea");

    auto photo = photoInBase64();
    ASSERT_GT(photo.size(), 32768u);
    ASSERT_EQ(exchange(updatePhoto, {{"newPhoto", photo}}), second);
    EXPECT_TRUE(stored()->mimageUrl.starts_with("~/media/members/"));
    // Text that is not a picture ends in "fail" together with the network alert.
    EXPECT_EQ(exchange(updatePhoto, {{"newPhoto", "no picture"}}), Calls{"fail"});
    EXPECT_EQ(alertShown(), "温馨提示/网络连接异常，请稍后再试");

    EXPECT_EQ(exchange(sendQuestion, {{"question", "粉底怎么选？"}}), Calls{"success"});
    EXPECT_EQ(exchange(notificationNumber), Calls{"success"});
    // The one question just sent leaves the notification count at 1, and the list then reports
    // "success 1".
    EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber"), core::Value(1));
    ASSERT_EQ(exchange(myQuestions), Calls{"success 1"});
    ASSERT_EQ(recorder->questions.size(), 1u);
    EXPECT_EQ(recorder->questions[0]->mquestionMessage, "粉底怎么选？");
    EXPECT_EQ(recorder->questions[0]->manwserUser, "妆艺校长");
    EXPECT_FALSE(recorder->questions[0]->manwserMessage.empty());

    // A refused reset keeps the token; an accepted one replaces it, and the stored member follows
    // the new token.
    auto oldToken = heldToken();
    EXPECT_EQ(exchange(resetPassword, {{"currentPassword", "wrong123"}, {"newPassword", "secret34"}}),
              Calls{});
    EXPECT_EQ(alertShown(), "温馨提示/请正确输入旧密码");
    EXPECT_EQ(heldToken(), oldToken);
    ASSERT_EQ(exchange(resetPassword, {{"currentPassword", "secret12"}, {"newPassword", "secret34"}}),
              Calls{"success"});
    EXPECT_NE(heldToken(), oldToken);
    EXPECT_EQ(stored()->mtoken, heldToken());

    EXPECT_EQ(exchange(logout), Calls{"success"});
    // The service no longer knows the member: the status test signs out without an alert.
    EXPECT_EQ(exchange(memberDetail), Calls{"fail"});
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    // Signing out by status only asks for a menu refresh; the later logout then finds nobody
    // signed in.
    EXPECT_EQ(links->calls, Calls{"refreshMenu"});
    EXPECT_EQ(exchange(logout), Calls{"noLogin"});

    // The old password no longer works after the reset; the new one gives the same call as the
    // second registration.
    EXPECT_EQ(exchange(login, {{"username", "bea@school.cn"}, {"password", "secret12"}}), Calls{});
    EXPECT_EQ(alertShown(), "提示/用户名或密码错误");
    EXPECT_EQ(exchange(login, {{"username", "bea@school.cn"}, {"password", "secret34"}}), second);
    EXPECT_TRUE(BRVStatusUtility::isUserLogin());

    EXPECT_EQ(exchange(forgetPassword, {{"emailAddress", "bea@school.cn"}}), Calls{"success"});
    EXPECT_EQ(exchange(forgetPassword, {{"emailAddress", "nobody@school.cn"}}), Calls{});
    EXPECT_EQ(alertShown(), "提示/您所输入的Email不存在，请重新输入");
}

// The existence checks make no delegate call, so they are verified only through the server's log
// lines.
TEST_F(MemberIntegrationTest, TheExistenceChecksReachTheService) {
    obtainToken();
    EXPECT_EQ(exchange(isEmailExisting, {{"emailAddress", "amy@school.cn"}}), Calls{});
    EXPECT_TRUE(standInAnswered("POST", "IsKnownEmail", 200));
    EXPECT_EQ(exchange(isPhoneExisting, {{"phoneNumber", "13800000001"}}), Calls{});
    EXPECT_TRUE(standInAnswered("POST", "IsKnownPhoneNumber", 200));
    EXPECT_EQ(exchange(isNicknameExisting, {{"nickName", "Amy"}}), Calls{});
    EXPECT_TRUE(standInAnswered("POST", "IsNickNameExisting", 200));
    // Without a token the service refuses the check; the action still reports nothing.
    BRVDataInterface::setCommonParam("token", core::Value());
    EXPECT_EQ(exchange(isEmailExisting, {{"emailAddress", "amy@school.cn"}}), Calls{});
    EXPECT_TRUE(standInAnswered("POST", "IsKnownEmail", 400));
    // The refused check shows no alert either.
    EXPECT_EQ(alertShown(), "");
}

TEST_F(MemberIntegrationTest, ASocialNetworkMemberSignsIn) {
    obtainToken();
    // A social profile holds no email address, so the stored member's email is empty.
    core::Dictionary profile{{"snsType", "SinaWeibo"},
                             {"snsUserID", "u42"},
                             {"username", "weibo_u42"},
                             {"nickName", "微博用户"},
                             {"userImageUrl", "http://img.example/u42.jpg"}};
    auto calls = exchange(snsLogin, profile);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(calls[0].starts_with("success ")) << calls[0];
    ASSERT_TRUE(BRVStatusUtility::isUserLogin());
    EXPECT_EQ(stored()->memail, "");
    EXPECT_EQ(stored()->mnikename, "微博用户");

    profile.set("snsType", "Facebook");
    // Changing only the network type to Facebook ends in "fail" with the network alert.
    EXPECT_EQ(exchange(snsLogin, profile), Calls{"fail"});
    EXPECT_EQ(alertShown(), "温馨提示/网络连接异常，请稍后再试");
}

TEST_F(MemberIntegrationTest, AStaleTokenIsRefused) {
    // Every case in the table runs with this token.
    BRVDataInterface::setCommonParam("token", "stale");
    struct Case {
        MemberStart start;
        Calls calls;
        Calls links;
    };
    // Each case pairs an action with the calls it must make on the recorder and on the links.
    // Three actions ask for a token renewal; login fails with no link call, and logout reports no
    // login.
    const Case cases[] = {
        {sendQuestion, {"fail"}, {"renewToken"}},
        {myQuestions, {"fail"}, {"renewToken"}},
        {notificationNumber, {"fail"}, {"renewToken"}},
        {login, {"fail"}, {}},
        {logout, {"noLogin"}, {}},
    };
    for (const auto& refused : cases) {
        // One dictionary serves every case, since it holds the question, username and password
        // keys together. exchange() clears the link calls each time, so every comparison covers
        // just one case.
        EXPECT_EQ(exchange(refused.start, {{"question", "q"}, {"username", "a"}, {"password", "b"}}),
                  refused.calls);
        EXPECT_EQ(links->calls, refused.links);
    }
}

} // namespace
