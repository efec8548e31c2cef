/*
 * Exercises the HTTP engine from the shared data world against a local test server, and in some
 * tests a fake transport that records what is sent. A request is started with a target object and
 * two bound member actions. Its result lands in the target's outcome list. The engine keeps each
 * running request in a list that must be empty once all have ended. Tests that install the fake
 * run the loop until idle, then uninstall it before checking.
 */
#include "server/engine/BRVDataWorld.h"
#include "server/engine/JRTHttpEngine.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/TestServer.h"

namespace {

using net::HttpRequestPtr;

// Records each outcome as text, in callback order: the reply body for finished, the HTTP status
// for failed.
struct Target : core::Object {
    void finished(HttpRequestPtr request) { outcomes.push_back("finished " + request->responseText()); }
    void failed(HttpRequestPtr request) {
        outcomes.push_back("failed " + std::to_string(request->statusCode()));
    }
    std::vector<std::string> outcomes;
};

// Lacks both callback members, so actions bound for Target cannot run on it.
struct Other : core::Object {};

// Each action pairs a member function with a selector-style name.
const auto finishedAction = JRTHttpEngine::Action::of<&Target::finished>("finished:");
const auto failedAction = JRTHttpEngine::Action::of<&Target::failed>("failed:");

class EngineTest : public testing_support::LoopTest {
protected:
    // Routes are registered before the server starts. /echo returns the request target and
    // User-Agent, /form returns the content type and body, and /expired returns only status 401.
    void SetUp() override {
        LoopTest::SetUp();
        server.server().Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.target + " " + request.get_header_value("User-Agent"), "text/plain");
        });
        server.server().Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        server.server().Get(
            "/expired", [](const httplib::Request&, httplib::Response& response) { response.status = 401; });
        server.start();
    }

    ::testing::AssertionResult runUntilOutcomes(const std::shared_ptr<Target>& target, size_t count) {
        return waitUntil(std::to_string(count) + " outcomes",
                         [&] { return target->outcomes.size() >= count; });
    }

    testing_support::TestServer server;
    std::shared_ptr<JRTHttpEngine> engine = BRVDataWorld::shareData()->httpEngineBRV();
};

// Keys and values are escaped separately. Letters, digits and -_.~ stay; everything else becomes
// %XX of its UTF-8 bytes, so "a&b=c" cannot add a parameter. Whole doubles print without a
// fraction, 1400000000.0 as "1400000000", while 0.1 keeps its digits.
TEST_F(EngineTest, GetQueryEscapesEveryKeyAndValueOnItsOwn) {
    struct Case {
        core::Value value;
        const char* query;
    };
    const Case cases[] = {
        {12, "12"},
        {"中", "%E4%B8%AD"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"1+1", "1%2B1"},
        {"100%", "100%25"},
        {"x#y", "x%23y"},
        {"A-z_0.~", "A-z_0.~"},
        {1400000000.0, "1400000000"},
        {10000000.0, "10000000"},
        {0.1, "0.1"},
    };
    for (const auto& [value, query] : cases) {
        core::Dictionary params{{"lookID", value}, {"to ken", "t"}};
        EXPECT_EQ(engine->buildGetParamList("/p", &params),
                  std::string("/p?lookID=") + query + "&to%20ken=t");
    }
    core::Dictionary empty;
    // With no parameters no '?' is added, but the path itself is still escaped.
    EXPECT_EQ(engine->buildGetParamList("http://h/p 中", &empty), "http://h/p%20%E4%B8%AD");
    EXPECT_EQ(engine->buildGetParamList("http://h/p", nullptr), "http://h/p");
}

TEST_F(EngineTest, GetAndFormReachTheServerByteForByteInKeyOrder) {
    auto target = std::make_shared<Target>();
    core::Dictionary params{{"z", "中 &"}, {"a", 1}, {"m", "x=y+%#"}};
    engine->startDefaultAsynchronousRequestGetParams(server.url("/echo"), &params, target, finishedAction,
                                                     failedAction);
    auto form =
        engine->buildRequestPostParams(server.url("/form"), &params, target, finishedAction, failedAction);
    form->startAsynchronous();
    ASSERT_TRUE(runUntilOutcomes(target, 2));
    // The two replies can arrive in either order, so outcomes are sorted first. Both requests keep
    // insertion order z, a, m rather than sorting keys, and the GET carries the User-Agent
    // "iphone".
    std::sort(target->outcomes.begin(), target->outcomes.end());
    EXPECT_EQ(target->outcomes[0], "finished /echo?z=%E4%B8%AD%20%26&a=1&m=x%3Dy%2B%25%23 iphone");
    EXPECT_EQ(target->outcomes[1], "finished application/x-www-form-urlencoded; charset=utf-8|"
                                   "z=%E4%B8%AD%20%26&a=1&m=x%3Dy%2B%25%23");
    // Finished requests leave the engine's list.
    EXPECT_TRUE(engine->m_mutArray_request().empty());
}

TEST_F(EngineTest, EngineSettingsApplyOnlyToTheDefaultEntryPoints) {
    auto fake = testing_support::FakeTransport::install();
    auto target = std::make_shared<Target>();
    core::Dictionary params{{"k", "v"}};
    auto get = engine->startDefaultAsynchronousRequestGetParams("http://h/get", nullptr, target,
                                                                finishedAction, failedAction);
    engine->buildRequestPostParams("http://h/post", &params, target, finishedAction, failedAction)
        ->startAsynchronous();
    engine->buildDefaultRequest("http://h/reserve", &params, target, finishedAction, failedAction)
        ->startAsynchronous();
    loop().runUntilIdle();
    testing_support::FakeTransport::uninstall();

    auto sent = fake->requests();
    ASSERT_EQ(sent.size(), 3u);
    struct Expected {
        const char* method;
        double timeout;
        bool keepAlive;
    };
    // The default GET uses 15 seconds and no keep-alive. buildRequestPostParams sends POST with 10
    // seconds and keep-alive. buildDefaultRequest sends POST with 15 seconds and no keep-alive.
    // All accept compressed replies, and the GET never retries on timeout and sends only the
    // User-Agent header.
    const Expected expected[] = {{"GET", 15, false}, {"POST", 10, true}, {"POST", 15, false}};
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].method, expected[i].method) << sent[i].url;
        EXPECT_EQ(sent[i].timeoutSeconds, expected[i].timeout) << sent[i].url;
        EXPECT_EQ(sent[i].keepAlive, expected[i].keepAlive) << sent[i].url;
        EXPECT_TRUE(sent[i].allowCompressedReply) << sent[i].url;
    }
    EXPECT_EQ(get->retriesOnTimeout(), 0);
    EXPECT_EQ(sent[0].headers, (net::Headers{{"User-Agent", "iphone"}}));
    EXPECT_EQ(target->outcomes.size(), 3u);
}

TEST_F(EngineTest, ConcurrentRequestsEachReachTheirOwnTarget) {
    std::vector<std::shared_ptr<Target>> targets;
    for (int i = 0; i < 4; ++i) {
        targets.push_back(std::make_shared<Target>());
        core::Dictionary params{{"n", i}};
        engine->startDefaultAsynchronousRequestGetParams(server.url("/echo"), &params, targets.back(),
                                                         finishedAction, failedAction);
    }
    // Right after starting, all four are still listed. Each target then gets exactly its own echo
    // and none of the others'.
    EXPECT_EQ(engine->m_mutArray_request().size(), 4u);
    ASSERT_TRUE(waitUntil("the requests to end", [&] { return engine->m_mutArray_request().empty(); }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(targets[i]->outcomes,
                  std::vector<std::string>{"finished /echo?n=" + std::to_string(i) + " iphone"});
}

TEST_F(EngineTest, SynchronousGetInsideAHandlerAndA401OnTheFailPath) {
    struct Chained : Target {
        void first(HttpRequestPtr) {
            auto request = engine->startDefaultSynchronousRequestGetParams(url, nullptr, inner,
                                                                           finishedAction, failedAction);
            // The synchronous call returns only after its inner failed callback has run and the
            // request is finished. The 401 reply takes the failed path with its status code.
            innerDoneBeforeReturn = !inner->outcomes.empty() && request->isFinished();
        }
        std::shared_ptr<JRTHttpEngine> engine;
        std::string url;
        std::shared_ptr<Target> inner = std::make_shared<Target>();
        bool innerDoneBeforeReturn{false};
    };
    auto chained = std::make_shared<Chained>();
    chained->engine = engine;
    chained->url = server.url("/expired");
    engine->startDefaultAsynchronousRequestGetParams(server.url("/echo"), nullptr, chained,
                                                     JRTHttpEngine::Action::of<&Chained::first>("first:"),
                                                     failedAction);
    ASSERT_TRUE(waitUntil("the chained request", [&] { return chained->innerDoneBeforeReturn; }));
    EXPECT_EQ(chained->inner->outcomes, std::vector<std::string>{"failed 401"});
}

TEST_F(EngineTest, TargetThatDoesNotAnswerIsSkippedAndTheRequestLeaves) {
    auto fake = testing_support::FakeTransport::install();
    fake->respond("/x", {200, "ok", {}});
    auto other = std::make_shared<Other>();
    std::weak_ptr<Other> watch = other;
    // The missing callback on the target is skipped, the request leaves the list, and with it goes
    // the last reference to the target, so the weak pointer expires.
    engine->startDefaultAsynchronousRequestGetParams("http://h/x", nullptr, std::move(other), finishedAction,
                                                     failedAction);
    EXPECT_FALSE(watch.expired()); // the request holds its target while it runs
    loop().runUntilIdle();
    testing_support::FakeTransport::uninstall();
    EXPECT_TRUE(engine->m_mutArray_request().empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineTest, CancelByIdFailsWhileCancelAllIsSilent) {
    auto fake = testing_support::FakeTransport::install();
    fake->failWith("/down", net::HttpError::NoConnection);
    auto target = std::make_shared<Target>();
    core::Dictionary params{{"k", "v"}};
    auto id = engine->startDefaultAsynchronousRequestPostParams("http://h/a", &params, target, finishedAction,
                                                                failedAction);
    // Cancelling by ID runs the failed callback with status 0, and nothing is sent.
    engine->cancelRequestByID(id);
    loop().runUntilIdle();
    engine->startDefaultAsynchronousRequestGetParams("http://h/b", nullptr, target, finishedAction,
                                                     failedAction);
    // Cancelling everything drops /b with no callback. /down starts afterwards, so it is sent,
    // fails with no connection and gives the second "failed 0".
    engine->cancelAllRequest();
    engine->startDefaultAsynchronousRequestGetParams("http://h/down", nullptr, target, finishedAction,
                                                     failedAction);
    loop().runUntilIdle();
    testing_support::FakeTransport::uninstall();
    EXPECT_EQ(target->outcomes, (std::vector<std::string>{"failed 0", "failed 0"}));
    EXPECT_EQ(fake->requests().size(), 1u); // only /down went out
    EXPECT_TRUE(engine->m_mutArray_request().empty());
}

} // namespace
