#pragma once

#include "platform/net/Reachability.h"
#include "server/actions/BRVBaseAction.h"
#include "tests/support/ActionFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Makes an action with the recorder as its delegate and sends its request; the caller holds the action.
template <typename Recorder>
using Start = std::function<std::shared_ptr<BRVBaseAction>(const std::shared_ptr<Recorder>&)>;

// The start of an action sent by the request (a member function of the action, or anything callable on
// it), for the recorder of any group whose protocol the action reports to.
template <typename Action, typename Request>
auto starting(Request request) {
    return [request](const auto& recorder) -> std::shared_ptr<BRVBaseAction> {
        auto action = std::make_shared<Action>();
        action->m_delegate = recorder;
        std::invoke(request, *action);
        return action;
    };
}

// How one exchange ends: the delegate's callbacks, the alerts on screen, the calls up through the shell
// links (a token renewal, the menu, the login), and whatever else the test checks afterwards.
struct Ending {
    std::vector<std::string> calls{};
    std::vector<std::string> alerts{};
    std::vector<std::string> links{};
    std::function<void()> check{};
};

// A reply and how the exchange ends on it.
struct Exchange {
    FakeReply reply;
    Ending ending;
};

// One action against the scripted transport: what it sends, and how it ends on a good reply, on further
// replies (an empty one, those of the action's own), on a reply that is no JSON, a refusal (401), a server
// error (500) and without network.
template <typename Recorder>
struct ReplyScenario {
    const char* name;
    Start<Recorder> start;
    // What the delegate's parameter hook gives.
    core::Dictionary parameters{};
    // "GET /path?query" or "POST /path form", without the host.
    std::string request;
    double timeoutSeconds{15};
    bool keepAlive{false};
    Exchange good;
    std::vector<Exchange> others{};
    Ending notJSON;
    Ending refused;
    Ending serverError;
    Ending offline{.calls = {"noNet"}};
};

// The action tests of one group of delegate protocols, whose Recorder (with its `parameters` and `calls`)
// stands for the screens: every exchange from a fresh recorder against the scripted transport, with the
// token "t0k" held on the web host "api.school.test".
template <typename Recorder>
class ReplyScenarioTest : public ActionTest {
protected:
    using Scenario = ReplyScenario<Recorder>;

    void SetUp() override {
        ActionTest::SetUp();
        net::Reachability::setNetworkCheck([] { return true; });
        holdToken("t0k");
    }
    void TearDown() override {
        net::Reachability::setNetworkCheck({});
        ActionTest::TearDown();
    }

    // Each exchange of the row, the request it sends checked on the good reply.
    void checkEveryScenario(const Scenario& row) {
        SCOPED_TRACE(row.name);
        expectEnding("good reply", row.start, row.parameters, row.good.reply, row.good.ending);
        if (!transport->requests().empty()) {
            const auto& sent = transport->lastRequest();
            EXPECT_EQ(shown(sent), row.request);
            EXPECT_EQ(sent.timeoutSeconds, row.timeoutSeconds);
            EXPECT_EQ(sent.keepAlive, row.keepAlive);
        }
        for (const auto& other : row.others)
            expectEnding(other.reply.body.c_str(), row.start, row.parameters, other.reply, other.ending);
        expectEnding("not JSON", row.start, row.parameters, reply(200, "<html>busy</html>"), row.notJSON);
        expectEnding("401", row.start, row.parameters, reply(401, ""), row.refused);
        expectEnding("500", row.start, row.parameters, reply(500, ""), row.serverError);

        links->hostReachable = false;
        auto sentBefore = transport->requests().size();
        expectEnding("offline", row.start, row.parameters, row.good.reply, row.offline);
        EXPECT_EQ(transport->requests().size(), sentBefore) << "nothing is sent offline";
        links->hostReachable = true;
    }

    // One exchange from a fresh state: its calls, alerts, links and the ending's own check.
    void expectEnding(const char* scenario, const Start<Recorder>& start, const core::Dictionary& parameters,
                      const FakeReply& answer, const Ending& expected) {
        SCOPED_TRACE(scenario);
        EXPECT_EQ(callsFor(start, parameters, answer), expected.calls);
        EXPECT_EQ(alerts(), expected.alerts);
        EXPECT_EQ(links->calls, expected.links);
        checkTheRest(expected);
    }

    // The calls a fresh recorder hears when the action meets the reply.
    std::vector<std::string> callsFor(const Start<Recorder>& start, const core::Dictionary& parameters,
                                      const FakeReply& answer) {
        ui::AlertView::removeAllVisible();
        links->calls.clear();
        freshState();
        transport->respond("", answer);
        auto recorder = std::make_shared<Recorder>();
        recorder->parameters = parameters;
        auto action = start(recorder);
        loop().runUntilIdle();
        EXPECT_EQ(action->m_request, nullptr) << "the request is released";
        lastRecorder = recorder;
        return recorder->calls;
    }

    // What each exchange starts from, besides the held token.
    virtual void freshState() {}
    // What holds after an exchange besides its calls, alerts and links.
    virtual void checkTheRest(const Ending& expected) {
        if (expected.check)
            expected.check();
    }

    // The recorder of the last exchange.
    std::shared_ptr<Recorder> lastRecorder;

private:
    // "METHOD /path?query form" of a request, without the host.
    static std::string shown(const net::TransferOrder& order) {
        auto path = order.url.find('/', order.url.find("://") + 3);
        return order.method + " " + order.url.substr(path) + (order.body.empty() ? "" : " " + order.body);
    }
};

} // namespace testing_support
