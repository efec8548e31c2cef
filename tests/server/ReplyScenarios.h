#pragma once

#include "platform/net/Reachability.h"
#include "server/actions/BRVBaseAction.h"
#include "tests/support/ActionFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

constexpr const char* serverTroubleAlert = "温馨提示/网络连接异常，请稍后再试";
constexpr const char* badReplyAlert = "温馨提示/网络连接失败，请稍后再试";
constexpr const char* offlineAlert = "温馨提示/网络连接失败，请确保设备已经连网";

// What a delegate was told, one line per callback.
struct CallLog {
    std::vector<std::string> calls;
};

// One action checked against the scripted transport: the request it sends and the callback it
// makes for each kind of reply. The Recorder implements the delegate protocols of the actions of a
// table and writes into its CallLog.
template <typename Recorder>
class ReplyScenarioTest : public ActionTest {
protected:
    using Start = std::shared_ptr<BRVBaseAction> (*)(const std::shared_ptr<Recorder>&);

    struct Callback {
        std::string call;
        // The alert shown with it, if any.
        const char* alert{nullptr};
    };

    struct Case {
        const char* name;
        Start start;
        const char* method;
        std::string url;
        std::string body;
        double timeoutSeconds;
        bool keepAlive;
        std::string goodReply;
        Callback good;
        std::string emptyReply;
        Callback empty;
        Callback notJSON;
        Callback serverError;
        // A 401 refusal: the callback, and whether it renews the token.
        Callback refused;
        bool renewsToken;
        Callback offline;
    };

    void SetUp() override {
        ActionTest::SetUp();
        net::Reachability::setNetworkCheck([] { return true; });
        holdToken("t0k");
    }
    void TearDown() override {
        net::Reachability::setNetworkCheck({});
        ActionTest::TearDown();
    }

    // The action started on a new action object with the given delegate.
    template <typename Action, void (Action::*request)()>
    static std::shared_ptr<BRVBaseAction> start(const std::shared_ptr<Recorder>& recorder) {
        auto action = std::make_shared<Action>();
        action->m_delegate = recorder;
        (action.get()->*request)();
        return action;
    }

    void checkEveryScenario(const Case& row) {
        SCOPED_TRACE(row.name);
        expectRequest(row);
        expectCallback("good reply", row, reply(200, row.goodReply), row.good);
        expectCallback("empty reply", row, reply(200, row.emptyReply), row.empty);
        expectCallback("not JSON", row, reply(200, "<html>Service Unavailable</html>"), row.notJSON);
        expectCallback("500", row, reply(500, "{}"), row.serverError);
        links->calls.clear();
        expectCallback("401", row, reply(401, ""), row.refused);
        EXPECT_EQ(links->calls,
                  row.renewsToken ? std::vector<std::string>{"renewToken"} : std::vector<std::string>{});
        links->hostReachable = false;
        auto sentBefore = transport->requests().size();
        expectCallback("offline", row, reply(200, row.goodReply), row.offline);
        EXPECT_EQ(transport->requests().size(), sentBefore);
        links->hostReachable = true;
    }

    // The calls made to a fresh delegate when the action meets the reply.
    std::vector<std::string> callsFor(Start start, FakeReply answer) {
        ui::AlertView::removeAllVisible();
        transport->respond("", std::move(answer));
        auto recorder = std::make_shared<Recorder>();
        auto action = start(recorder);
        loop().runUntilIdle();
        EXPECT_EQ(action->m_request, nullptr);
        return recorder->calls;
    }

private:
    void expectRequest(const Case& row) {
        callsFor(row.start, reply(200, row.goodReply));
        ASSERT_FALSE(transport->requests().empty());
        const auto& sent = transport->lastRequest();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url, row.url);
        EXPECT_EQ(sent.body, row.body);
        EXPECT_EQ(sent.timeoutSeconds, row.timeoutSeconds);
        EXPECT_EQ(sent.keepAlive, row.keepAlive);
    }

    void expectCallback(const char* scenario, const Case& row, FakeReply answer, const Callback& expected) {
        SCOPED_TRACE(scenario);
        EXPECT_EQ(callsFor(row.start, std::move(answer)), std::vector<std::string>{expected.call});
        EXPECT_EQ(alerts(),
                  expected.alert ? std::vector<std::string>{expected.alert} : std::vector<std::string>{});
    }
};

} // namespace testing_support
