/*
 * Tests of the token request and token check actions against the scripted transport of the action
 * fixture. TokenDelegate and ValidateDelegate turn each delegate callback into one word in their
 * calls list, and requestToken runs one authorization request on a new action and returns that
 * list. Each test first scripts a reply, or a failure, for the named endpoint. It then compares
 * the recorded calls, the stored common "token" parameter, the visible alerts and the calls made
 * on links. requestToken never runs the loop, so these tests count on the callback arriving inside
 * requestAuthorizationData.
 */
#include "server/actions/BRVAuthorizationAction.h"
#include "server/actions/BRVValidateTokenAction.h"
#include "server/engine/BRVDataInterface.h"
#include "tests/support/ActionFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::reply;

// The three fixed entries become the request's query; the first test checks they appear in the URL
// in the order deviceGUID, hashCode, imageDensity.
struct TokenDelegate final : BRVAuthorizationActionDelegate {
    core::Dictionary onRequestAuthorizationDataAction() override {
        return {{"deviceGUID", "ABC"}, {"hashCode", "0A0B0C0D"}, {"imageDensity", "High"}};
    }
    void onResponseAuthorizationDataSuccess() override { calls.push_back("success"); }
    void onResponseAuthorizationDataFail() override { calls.push_back("fail"); }
    void onResponseAuthorizationDataNoNetFail() override { calls.push_back("noNet"); }
    std::vector<std::string> calls;
};

struct ValidateDelegate final : BRVValidateTokenActionDelegate {
    core::Dictionary onRequestValidateTokenAction() override { return {}; }
    void onResponseValidateTokenSuccess() override { calls.push_back("success"); }
    void onResponseValidateTokenFail() override { calls.push_back("fail"); }
    void onResponseValidateTokenTimeOut() override { calls.push_back("timeOut"); }
    std::vector<std::string> calls;
};

class TokenActionTest : public testing_support::ActionTest {
protected:
    // One token request on a new action, as the app makes them; returns the delegate's calls.
    std::vector<std::string> requestToken() {
        // A new action for every request, because OneActionServesOneTokenRequest shows that a
        // second request on a used action sends nothing.
        auto action = std::make_shared<BRVAuthorizationAction>();
        action->m_delegate = tokens;
        action->requestAuthorizationData();
        // The list keeps growing across calls, so any test that requests twice clears
        // tokens->calls in between.
        return tokens->calls;
    }

    // One delegate for the whole test, so calls from every request land in the same list.
    std::shared_ptr<TokenDelegate> tokens = std::make_shared<TokenDelegate>();
};

TEST_F(TokenActionTest, AQuotedTokenIsStoredWithoutItsQuotesBeforeTheCallReturns) {
    // The body is a JSON string; the stored token is its content without the surrounding quotes.
    transport->respond("Authorization", reply(200, "\"9f8e-77\""));
    EXPECT_EQ(requestToken(), std::vector<std::string>{"success"});
    EXPECT_EQ(BRVDataInterface::commonParam("token"), core::Value("9f8e-77"));
    const auto& sent = transport->lastRequest();
    EXPECT_EQ(
        sent.url,
        "http://api.school.test/umbraco/api/MobileGeneralApi/Authorization?deviceGUID=ABC&hashCode=0A0B0C0D&"
        "imageDensity=High");
    EXPECT_EQ(sent.timeoutSeconds, 15);
}

TEST_F(TokenActionTest, ARepliesThatCarryNoTokenAreFailedTokenRequests) {
    // The bodies are empty, HTML, JSON null, an empty JSON string, a JSON string holding only two
    // quote marks, and a number; none gives a token, so each fails and the token stays nil.
    for (const char* body : {"", "<html>maintenance</html>", "null", "\"\"", "\"\\\"\\\"\"", "42"}) {
        SCOPED_TRACE(body);
        tokens->calls.clear();
        transport->respond("Authorization", reply(200, body));
        EXPECT_EQ(requestToken(), std::vector<std::string>{"fail"});
        EXPECT_TRUE(BRVDataInterface::commonParam("token").isNil());
    }
}

// A 400 reply fails without an alert and without asking links to renew, while a 500 reply fails
// and also shows the server-trouble alert.
TEST_F(TokenActionTest, A400WithoutTokenFailsQuietlyWithoutRenewalAndA500Alerts) {
    transport->respond("Authorization", reply(400, ""));
    EXPECT_EQ(requestToken(), std::vector<std::string>{"fail"});
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(links->calls.empty());

    tokens->calls.clear();
    transport->respond("Authorization", reply(500, ""));
    EXPECT_EQ(requestToken(), std::vector<std::string>{"fail"});
    EXPECT_EQ(alerts(), std::vector<std::string>{"温馨提示/网络连接异常，请稍后再试"});
}

TEST_F(TokenActionTest, OfflineAndAFailedRequestReportToTheDelegateOnly) {
    // Offline, the delegate hears noNet and the transport records no request.
    links->hostReachable = false;
    EXPECT_EQ(requestToken(), std::vector<std::string>{"noNet"});
    EXPECT_TRUE(transport->requests().empty());

    links->hostReachable = true;
    tokens->calls.clear();
    // A transport error such as a timeout is reported as a plain fail and does not ask for a token
    // renewal.
    transport->failWith("Authorization", net::HttpError::TimedOut);
    EXPECT_EQ(requestToken(), std::vector<std::string>{"fail"});
    EXPECT_TRUE(links->calls.empty());
}

TEST_F(TokenActionTest, OneActionServesOneTokenRequest) {
    transport->respond("Authorization", reply(200, "\"t\""));
    auto action = std::make_shared<BRVAuthorizationAction>();
    action->m_delegate = tokens;
    action->requestAuthorizationData();
    action->requestAuthorizationData();
    EXPECT_EQ(tokens->calls, std::vector<std::string>{"success"});
    EXPECT_EQ(transport->requests().size(), 1u);
}

// Bodies "true" and "1" count as success, while "false" and an empty body come back as timeOut. A
// 401 fails and asks links to renew the token. A cancelled request calls nothing and drops the
// delegate.
TEST_F(TokenActionTest, TheTokenCheckReadsTheReplyAsABooleanAndCancelsSilently) {
    holdToken("t0k");
    auto validate = std::make_shared<ValidateDelegate>();
    auto action = std::make_shared<BRVValidateTokenAction>();
    action->m_delegate = validate;
    for (const char* body : {"true", "false", "", "1"}) {
        transport->respond("ValidateToken", reply(200, body));
        action->requestValidateToken();
        loop().runUntilIdle();
    }
    EXPECT_EQ(validate->calls, (std::vector<std::string>{"success", "timeOut", "timeOut", "success"}));

    transport->respond("ValidateToken", reply(401, ""));
    action->requestValidateToken();
    loop().runUntilIdle();
    EXPECT_EQ(validate->calls.back(), "fail");
    EXPECT_EQ(links->calls, std::vector<std::string>{"renewToken"});

    validate->calls.clear();
    // The delegate is set again, so the expired check below shows that cancelAllRequest itself
    // releases it.
    action->m_delegate = validate;
    action->requestValidateToken();
    // The cancel comes before the loop runs, so the scripted reply never reaches a callback.
    action->cancelAllRequest();
    loop().runUntilIdle();
    EXPECT_TRUE(validate->calls.empty());
    EXPECT_TRUE(action->m_delegate.expired());
}

} // namespace
