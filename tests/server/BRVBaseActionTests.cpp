/*
 * Tests the shared request handling of BRVAction through ProbeAction, whose row each test edits,
 * by recording which delegate callback runs and what reaches the fixture's transport, alerts,
 * shell links and sign-in state. Each test gives the transport a canned reply for "Probe", calls
 * requestProbe, then drains the loop with runUntilIdle before checking, because replies and
 * callbacks arrive only through the loop. SetUp wires the action's m_delegate to the
 * RecordingProbe, so a test that makes a new action or probe must run SetUp again.
 */
#include "platform/core/Log.h"
#include "server/actions/BRVAction.h"
#include "server/data/BRVMemberData.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/ActionFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::reply;

using testing_support::serverTroubleAlert;

// One callback per outcome; BRVAction is instantiated on this interface so the action can report
// back to the test.
class ProbeDelegate {
public:
    virtual ~ProbeDelegate() = default;
    virtual void onSuccess(const std::optional<core::Value>& json) = 0;
    virtual void onFail() = 0;
    virtual void onNoNet() = 0;
};

// Keeps callback names in call order, and the JSON of the last success so a test can see whether a
// parsed value was passed on.
struct RecordingProbe final : ProbeDelegate {
    void onSuccess(const std::optional<core::Value>& json) override {
        calls.push_back("success");
        last = json;
    }
    void onFail() override { calls.push_back("fail"); }
    void onNoNet() override { calls.push_back("noNet"); }

    std::vector<std::string> calls;
    std::optional<core::Value> last;
};

// An action whose row the test sets.
class ProbeAction final : public BRVAction<ProbeDelegate> {
public:
    // Exposes send so tests can start a request.
    void requestProbe() { send(); }

    // Public so a test can change method, status test, JSON test, reachability and error handling;
    // row() returns this same object, so a change applies from the next send.
    ActionRow settings{.path = "/umbraco/api/MobileLookApi/Probe"};

private:
    const ActionRow& row() const override { return settings; }
    // The fixed lookID=12 pair comes before the token in both the query string and the POST body.
    core::Dictionary parameters(Delegate&) override { return {{"lookID", 12}}; }
    void noNetwork(Delegate& delegate) override { delegate.onNoNet(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        delegate.onSuccess(json);
    }
    void fail(Delegate& delegate) override { delegate.onFail(); }
};

class BaseActionTest : public testing_support::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The action holds the delegate from this shared_ptr; the last test drops the probe
        // mid-request to see that the request still completes.
        action->m_delegate = probe;
    }

    // Saving member data makes isUserLogin report a signed-in member, which the status table uses
    // to see which statuses sign the member out.
    void signIn() {
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 7;
        member->memail = "a@b.cn";
        BRVStatusUtility::saveUserData(member);
    }

    std::shared_ptr<RecordingProbe> probe = std::make_shared<RecordingProbe>();
    std::shared_ptr<ProbeAction> action = std::make_shared<ProbeAction>();
};

// The first four fields are the inputs; the rest are the expected callback, whether the
// server-trouble alert shows, how many renewToken and refreshMenu calls reach the links, and
// whether the member is still signed in.
struct StatusCase {
    int status;
    bool tokenHeld;
    bool signedIn;
    Check test;
    const char* callback;
    bool alerted;
    size_t renewals;
    bool stillSignedIn;
    size_t menuRefreshes;
};

TEST_F(BaseActionTest, TheStatusTestJudgesEveryStatusWithItsSideEffects) {
    // Worked rows: 200 and 204 succeed quietly; 400 without a token renews once whatever the
    // check; 400 with a token alerts only when Alerting; 403 for a signed-in member signs out and
    // refreshes the menu once, but alerts when nobody is signed in; 500 alerts only when Alerting
    // and keeps the member.
    const StatusCase cases[] = {
        {200, true, false, Check::Alerting, "success", false, 0, false, 0},
        {204, true, true, Check::Alerting, "success", false, 0, true, 0},
        {400, false, false, Check::Alerting, "fail", false, 1, false, 0},
        {400, false, false, Check::Quiet, "fail", false, 1, false, 0},
        {400, true, false, Check::Alerting, "fail", true, 0, false, 0},
        {400, true, false, Check::Quiet, "fail", false, 0, false, 0},
        {403, true, true, Check::Alerting, "fail", false, 0, false, 1},
        {403, true, true, Check::Quiet, "fail", false, 0, false, 1},
        {403, true, false, Check::Alerting, "fail", true, 0, false, 0},
        {500, true, true, Check::Alerting, "fail", true, 0, true, 0},
        {500, true, true, Check::Quiet, "fail", false, 0, true, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "status " << row.status << " token " << row.tokenHeld << " member " << row.signedIn
                     << " alerting " << (row.test == Check::Alerting));
        // Rebuilds the fixture per row so callbacks, link calls and token state from earlier rows
        // do not add up; SetUp must follow the new objects to rewire the delegate.
        TearDown();
        probe = std::make_shared<RecordingProbe>();
        action = std::make_shared<ProbeAction>();
        links = std::make_shared<testing_support::RecordingShellLinks>();
        SetUp();
        if (row.tokenHeld)
            holdToken("t0k");
        if (row.signedIn)
            signIn();
        action->settings.statusTest = row.test;
        transport->respond("Probe", reply(row.status, "{}"));

        action->requestProbe();
        loop().runUntilIdle();

        EXPECT_EQ(probe->calls, std::vector<std::string>{row.callback});
        EXPECT_EQ(alerts(),
                  row.alerted ? std::vector<std::string>{serverTroubleAlert} : std::vector<std::string>{});
        EXPECT_EQ(std::count(links->calls.begin(), links->calls.end(), "renewToken"), row.renewals);
        EXPECT_EQ(std::count(links->calls.begin(), links->calls.end(), "refreshMenu"), row.menuRefreshes);
        EXPECT_EQ(BRVStatusUtility::isUserLogin(), row.stillSignedIn);
        // Every outcome, success or failure, clears the pending request.
        EXPECT_EQ(action->m_request, nullptr);
    }
}

// A GET carries the parameters and token in the query string with a 15 second timeout; switching
// the row to POST moves the same pairs into the body and uses 10 seconds.
TEST_F(BaseActionTest, TheRequestCarriesTheTokenToTheActionsPath) {
    holdToken("t0k");
    transport->respond("Probe", reply(200, "[]"));
    action->requestProbe();
    loop().runUntilIdle();
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->lastRequest().method, "GET");
    EXPECT_EQ(transport->lastRequest().url,
              "http://api.school.test/umbraco/api/MobileLookApi/Probe?lookID=12&token=t0k");
    EXPECT_EQ(transport->lastRequest().timeoutSeconds, 15);

    action->settings.method = ActionMethod::Post;
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(transport->lastRequest().method, "POST");
    EXPECT_EQ(transport->lastRequest().body, "lookID=12&token=t0k");
    EXPECT_EQ(transport->lastRequest().timeoutSeconds, 10);
}

// A 401 with a held token goes through the common failure handling, which asks the links to renew
// the token; with dealsWithServerError off only the fail callback runs.
TEST_F(BaseActionTest, AFailedRequestGoesThroughTheCommonFailureHandlingWhenTheRowSaysSo) {
    holdToken("t0k");
    transport->respond("Probe", reply(401, ""));
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(links->calls, std::vector<std::string>{"renewToken"});

    links->calls.clear();
    action->settings.dealsWithServerError = false;
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"fail", "fail"}));
    EXPECT_TRUE(links->calls.empty());
}

// With no status test the 403 reaches the fail path; the request is captured before the loop runs
// because m_request is cleared when it finishes, then onRequestFailResponse is called with it to
// check the link calls and their order.
TEST_F(BaseActionTest, A403OnTheFailurePathTogglesTheDrawerAndOpensLogin) {
    // A refusal that reaches the fail handler with its status.
    transport->respond("Probe", reply(403, ""));
    action->settings.statusTest = Check::None;
    action->requestProbe();
    auto request = action->m_request;
    loop().runUntilIdle();
    action->onRequestFailResponse(request);
    loop().runUntilIdle();
    EXPECT_EQ(links->calls, (std::vector<std::string>{"toggleDrawer", "openLogin", "refreshMenu"}));
}

// A non-JSON reply under an alerting JSON test gives fail plus the bad-reply alert; with
// failsOnBadJSON off no callback runs yet the request is still cleared; with no JSON test it
// reaches success without a parsed value.
TEST_F(BaseActionTest, TheJSONTestDecidesBetweenTheFailCallbackAndSilence) {
    transport->respond("Probe", reply(200, "<html>busy</html>"));
    action->settings.jsonTest = Check::Alerting;
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(alerts(), std::vector<std::string>{testing_support::badReplyAlert});

    ui::AlertView::removeAllVisible();
    action->settings.failsOnBadJSON = false;
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(action->m_request, nullptr);

    action->settings.jsonTest = Check::None;
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"fail", "success"}));
    EXPECT_FALSE(probe->last.has_value());
}

// Twenty thousand open brackets exceed the 256-level limit named in the log line, so the reply
// counts as unreadable and fails with an alert; the sink is reset before the checks so nothing
// writes to lines after the test.
TEST_F(BaseActionTest, AReplyNestedTooDeepFailsLikeAnyUnreadableReplyAndTheLogSaysWhy) {
    std::vector<std::string> lines;
    core::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    transport->respond("Probe", reply(200, std::string(20000, '[')));
    action->settings.jsonTest = Check::Alerting;
    action->requestProbe();
    loop().runUntilIdle();
    core::Log::setSink({});
    EXPECT_EQ(probe->calls, std::vector<std::string>{"fail"});
    EXPECT_EQ(alerts(), std::vector<std::string>{"温馨提示/网络连接失败，请稍后再试"});
    std::string why = "/umbraco/api/MobileLookApi/Probe: the reply is nested deeper than 256 levels";
    EXPECT_NE(std::find(lines.begin(), lines.end(), why), lines.end());
}

// The noNet callback is checked before the loop runs, so it is called during send itself; an alert
// appears only when reachability is Alerting, and no request is ever sent.
TEST_F(BaseActionTest, OfflineOnlyTheNoNetworkCallbackRunsAndNothingIsSent) {
    links->hostReachable = false;
    action->requestProbe();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"noNet"});
    EXPECT_TRUE(alerts().empty());

    action->settings.reachability = Check::Alerting;
    action->requestProbe();
    EXPECT_EQ(alerts(), std::vector<std::string>{testing_support::offlineAlert});
    loop().runUntilIdle();
    EXPECT_TRUE(transport->requests().empty());
}

// Two back-to-back sends each get their own success; after the probe is dropped the third request
// is still sent and cleared.
TEST_F(BaseActionTest, TwoQuickRequestsBothAnswerAndAGoneDelegateHearsNothing) {
    transport->respond("Probe", reply(200, "[1]"));
    action->requestProbe();
    action->requestProbe();
    loop().runUntilIdle();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"success", "success"}));

    action->requestProbe();
    probe.reset();
    loop().runUntilIdle();
    EXPECT_EQ(action->m_request, nullptr);
    EXPECT_EQ(transport->requests().size(), 3u);
}

} // namespace
