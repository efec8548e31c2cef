/*
 * Tests the service clients that record their calls through a shared recorder into a JSON-lines
 * file in the data folder. The fixture points the data folder at a scratch folder, captures the
 * log, and clears the recorder at both ends of each test. It also resets the shared analytics and
 * social clients, visible alerts and settings, since they are process-wide singletons. The tests
 * check that keys and tokens are masked in the recorded file and the log, and that the WeChat
 * client takes only its own URLs and sends only when registered and installed. They also cover the
 * Renren client's login and request flow against a fake transport and a driven login page.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/analytics/AppsFlyerTracker.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/RenrenLoginPage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using services::ServiceRecorder;

class ServiceClientsTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        core::Settings::set("dataDir", m_folder.string());
        core::Log::setSink([this](std::string_view line) { m_log += std::string(line) + "\n"; });
        // Cleared at both ends so calls from an earlier test cannot show up in this one's file or
        // call list.
        ServiceRecorder::shared().clear();
    }
    void TearDown() override {
        core::Log::setSink({});
        services::GoogleAnalytics::shared().reset();
        services::WeChatClient::shared().reset();
        services::RenrenClient::shared().reset();
        ui::AlertView::removeAllVisible();
        ServiceRecorder::shared().clear();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    // Empty when nothing has been recorded, so a find() on it simply finds nothing.
    std::string recordedFile() const { return core::readWholeFile(m_folder / "services.jsonl").value_or(""); }

    testing_support::ScratchFolder m_folder{"services"};
    std::string m_log;
};

TEST_F(ServiceClientsTest, MaskKeepsAtMostTheLastTwoCharacters) {
    // The empty string stays empty. Values of up to six characters here become three stars alone.
    // Longer ones keep their last two characters after the stars, so a 13-character tracking id
    // ends as "***-1".
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"ab", "***"},
                                                         {"238164", "***"},
                                                         {"Vb7nQx2LmR9pKt4sWz8hYc", "***Yc"},
                                                         {"UA-41825307-1", "***-1"}};
    for (auto const& [secret, masked] : cases)
        EXPECT_EQ(ServiceRecorder::mask(secret), masked) << secret;
}

TEST_F(ServiceClientsTest, KeysAndTokensNeverReachTheRecordedFileOrTheLog) {
    const std::string trackingId = "UA-41825307-1";
    const std::string inMobiId = "4c8e2f1a9b3d47e6a05f7c2d8e1b9a36";
    const std::string developerKey = "Vb7nQx2LmR9pKt4sWz8hYc";
    const std::string weChatId = "wx5d3a9c71e2b84f06";
    const std::string renrenApiKey = "9f4b3c54c88107c6ad4399c623f8be58";
    const std::string renrenSecret = "e7583850d5ab251909ea491578471dd9";

    services::GoogleAnalytics::shared().trackerWithName("tracker", trackingId);
    services::InMobiAnalytics::shared().initialize(inMobiId);
    // The part before the semicolon is an app id and the part after it a developer key; only the
    // key is masked.
    services::AppsFlyerTracker::shared().notifyAppID("786205943;" + developerKey);
    services::AppsFlyerTracker::shared().trackEvent("786205943;" + developerKey, "Opening",
                                                    "Opening animation");
    services::WeChatClient::shared().registerApp(weChatId);
    services::RenrenClient::shared().setup("238164", renrenApiKey, renrenSecret);

    std::string file = recordedFile();
    std::istringstream lines(file);
    std::string line;
    size_t count = 0;
    // Every line must parse as JSON, and the line count must equal the number of recorded calls,
    // so each call is exactly one line.
    while (std::getline(lines, line)) {
        ASSERT_TRUE(core::Value::fromJSON(line)) << line;
        ++count;
    }
    EXPECT_EQ(count, ServiceRecorder::shared().calls().size());
    for (auto const& secret : {trackingId, inMobiId, developerKey, weChatId, renrenApiKey, renrenSecret}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        EXPECT_EQ(m_log.find(secret), std::string::npos) << secret;
    }
    // The app id before the semicolon survives while the key keeps only its last two characters.
    // The Renren secret likewise appears only as three stars and its last two characters.
    EXPECT_NE(file.find("\"786205943;***Yc\""), std::string::npos);
    EXPECT_NE(file.find("\"***8b\""), std::string::npos);
    // The six-character app id is masked to three stars alone, so no part of it is recorded.
    EXPECT_EQ(file.find("238164"), std::string::npos);
}

class WeChatResponses : public services::WeChatDelegate {
public:
    void onResponse(const services::WeChatResponse& response) override { received.push_back(response); }
    std::vector<services::WeChatResponse> received;
};

TEST_F(ServiceClientsTest, WeChatTakesOnlyItsOwnUrlsAndAcceptsRequestsOnceRegisteredAndInstalled) {
    auto& weChat = services::WeChatClient::shared();
    // Three thumbnail bytes and scene 1, both checked later in the recorded arguments.
    services::WeChatMessageRequest request{"精彩分享", "描述", {1, 2, 3}, "http://127.0.0.1/mobile.ashx",
                                           false,      1};
    // Refused before registration, accepted after it, and refused again once the client is told
    // the app is not installed.
    EXPECT_FALSE(weChat.sendRequest(request));
    weChat.registerApp("wx5d3a9c71e2b84f06");
    EXPECT_TRUE(weChat.sendRequest(request));
    weChat.setInstalled(false);
    EXPECT_FALSE(weChat.sendRequest(request));

    WeChatResponses delegate;
    using Kind = services::WeChatResponse::Kind;
    // Response URLs built by the client are taken and passed to the delegate. A different scheme,
    // or the app's own, is declined and reaches no delegate.
    EXPECT_TRUE(weChat.handleOpenURL(weChat.responseURL({Kind::SendMessage, -2}), delegate));
    EXPECT_TRUE(weChat.handleOpenURL(weChat.responseURL({Kind::Authorization, 0}), delegate));
    EXPECT_FALSE(weChat.handleOpenURL("wxother://sendmessage?errCode=0", delegate));
    EXPECT_FALSE(weChat.handleOpenURL("brivane://open", delegate));
    ASSERT_EQ(delegate.received.size(), 2u);
    EXPECT_EQ(delegate.received[0].kind, Kind::SendMessage);
    EXPECT_EQ(delegate.received[0].errorCode, -2);
    EXPECT_EQ(delegate.received[1].kind, Kind::Authorization);

    // The third recorded WeChat call is expected to be the accepted send, carrying scene 1, three
    // thumbnail bytes and the accepted flag.
    auto sent = ServiceRecorder::shared().calls(services::WeChatClient::clientName);
    auto const& arguments = sent[2].arguments;
    EXPECT_EQ(arguments["scene"].intValue(), 1);
    EXPECT_EQ(arguments["thumbnailBytes"].intValue(), 3);
    EXPECT_TRUE(arguments["accepted"].boolValue());
}

class RenrenEvents : public services::RenrenDelegate {
public:
    void renrenDidLogin() override { events.push_back("login"); }
    void renrenDidFailLogin(const std::string& error) override { events.push_back("loginFailed " + error); }
    void renrenDidLogout() override { events.push_back("logout"); }
    // Records the name and the third avatar's url, so a test can see which parts of the user
    // record arrived.
    void renrenRequestDidSucceed(const core::Value& record) override {
        events.push_back("record " + record["name"].description() + " " +
                         record["avatar"][2]["url"].description());
    }
    void renrenRequestDidFail(const std::string& error) override {
        events.push_back("requestFailed " + error);
    }
    std::vector<std::string> events;
};

TEST_F(ServiceClientsTest, RenrenLogsInThroughItsPageAndAsksItsApiForRecords) {
    const std::string apiKey = "9f4b3c54c88107c6ad4399c623f8be58";
    const std::string secret = "e7583850d5ab251909ea491578471dd9";
    // Every request URL is built on this host.
    core::Settings::set("renrenApiHost", "renren.example.com");
    auto transport = testing_support::FakeTransport::install();
    auto reply = [](int status, std::string body) {
        testing_support::FakeReply fake;
        fake.statusCode = status;
        fake.body = std::move(body);
        return fake;
    };
    // The token holds a slash, which must be escaped as %2F when it is sent back as access_token.
    transport->respond("/oauth/token", reply(200, R"({"access_token":"tok/en","user":{"id":385201764}})"));
    transport->respond(
        "/v2/user/get?userId=385201764",
        reply(200, R"({"response":{"name":"人人小雅","avatar":[{},{},{"url":"https://r/main.jpg"}]}})"));
    // An unknown user answers 404, which reaches the delegate as "no record".
    transport->respond("/v2/user/get?userId=7", reply(404, R"({"error":{"code":"NOT_FOUND.USER"}})"));
    auto& renren = services::RenrenClient::shared();
    renren.setup("238164", apiKey, secret);
    auto delegate = std::make_shared<RenrenEvents>();

    auto window = std::make_shared<ui::Window>(ui::Screen::bounds());
    window->makeKeyAndVisible();
    testing_support::UiDriver driver(window);
    testing_support::RenrenLoginPage::serve(*transport);

    // The page asks for a code sent to Renren's own page; cancelling it asks for nothing more.
    renren.login(delegate);
    loop().runUntilIdle();
    auto page = renren.loginView();
    ASSERT_NE(page, nullptr);
    // The authorize request carries the API key as client_id and the percent-encoded redirect URI,
    // as the first and only request so far.
    EXPECT_EQ(
        transport->lastRequest().url,
        "https://renren.example.com/oauth/authorize?client_id=" + apiKey +
            "&response_type=code&redirect_uri=https%3A%2F%2Frenren.example.com%2Foauth%2Flogin_success.html"
            "&display=touch");
    // Tapping cancel closes the page and reports "loginFailed cancelled" without making another
    // request.
    ASSERT_TRUE(driver.tapText("取消"));
    EXPECT_EQ(renren.loginView(), nullptr);
    EXPECT_FALSE(renren.isLoggedIn());
    EXPECT_EQ(transport->requests().size(), 1u);

    // The closed page ends no login, and the next login shows it again, its former page out of sight until
    // the new one has loaded.
    page->webView()->navigate(services::RenrenClient::redirectURI() + "?code=stale",
                              services::WebNavigationType::FormSubmitted);
    // The stale code came from a page that was already closed, so it neither logs in nor fails.
    // The next login reuses the same view, hidden until its page reloads, which is the second
    // request.
    renren.login(delegate);
    EXPECT_EQ(renren.loginView(), page);
    EXPECT_TRUE(page->webView()->isHidden());
    loop().runUntilIdle();
    EXPECT_FALSE(page->webView()->isHidden());
    EXPECT_EQ(transport->requests().size(), 2u);

    // The code of the page's redirect, which is never loaded, buys the token.
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn("code=c0de"));
    loop().runUntilIdle();
    EXPECT_EQ(renren.loginView(), nullptr);
    ASSERT_TRUE(renren.isLoggedIn());
    EXPECT_EQ(renren.userId(), "385201764");
    // The third request exchanges the redirect's code for the token, sending the key, the secret
    // and the same encoded redirect URI.
    const auto token = transport->lastRequest();
    EXPECT_EQ(token.url, "https://renren.example.com/oauth/token");
    EXPECT_EQ(token.body, "grant_type=authorization_code&code=c0de&client_id=" + apiKey +
                              "&client_secret=" + secret +
                              "&redirect_uri=https%3A%2F%2Frenren.example.com%2Foauth%2Flogin_success.html");
    EXPECT_EQ(transport->requests().size(), 3u);

    renren.requestUserInfo(renren.userId(), delegate);
    loop().runUntilIdle();
    EXPECT_EQ(transport->lastRequest().url,
              "https://renren.example.com/v2/user/get?userId=385201764&access_token=tok%2Fen");
    // Six events are expected in call order: the cancel, the login, the record, the 404 as no
    // record, the logout, and a request after logout that fails as not logged in.
    renren.requestUserInfo("7", delegate);
    loop().runUntilIdle();
    renren.logout(delegate);
    renren.requestUserInfo("385201764", delegate);
    loop().runUntilIdle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{
                                    "loginFailed cancelled", "login", "record 人人小雅 https://r/main.jpg",
                                    "requestFailed no record", "logout", "requestFailed not logged in"}));
    // The authorization code must not be recorded.
    EXPECT_EQ(recordedFile().find("c0de"), std::string::npos);

    // A refusal on the page, or a page that does not load, fails the login and closes the page.
    delegate->events.clear();
    renren.login(delegate);
    loop().runUntilIdle();
    // The refusal on the page fails the first login. The authorize page is then made to fail, so
    // the second login fails with the transport's own description of that error.
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn("error=access_denied"));
    transport->failWith("/oauth/authorize", net::HttpError::NoConnection);
    renren.login(delegate);
    loop().runUntilIdle();
    EXPECT_EQ(renren.loginView(), nullptr);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"loginFailed access_denied",
                                                          std::string("loginFailed ") +
                                                              net::describe(net::HttpError::NoConnection)}));
    EXPECT_FALSE(renren.isLoggedIn());
    // Restores the login page for the later logins, since authorize was left failing.
    testing_support::RenrenLoginPage::serve(*transport);
    // Failed logins leave no user id.
    EXPECT_EQ(renren.userId(), "");
    EXPECT_EQ(recordedFile().find(secret), std::string::npos);
    EXPECT_EQ(recordedFile().find("tok/en"), std::string::npos);

    // A delegate's dropped requests end silently; another delegate's go on.
    renren.login(delegate);
    loop().runUntilIdle();
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn());
    loop().runUntilIdle();
    auto other = std::make_shared<RenrenEvents>();
    delegate->events.clear();
    // Both requests are queued before the loop runs, and cancelling by the first delegate's
    // pointer drops only its own.
    renren.requestUserInfo(renren.userId(), delegate);
    renren.requestUserInfo(renren.userId(), other);
    renren.cancelRequests(delegate.get());
    loop().runUntilIdle();
    EXPECT_EQ(delegate->events, std::vector<std::string>{});
    EXPECT_EQ(other->events, std::vector<std::string>{"record 人人小雅 https://r/main.jpg"});
    renren.logout();

    // A request still running when its delegate is gone ends silently.
    renren.login(delegate);
    loop().runUntilIdle();
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn());
    // Drops the delegate's only owner while the token request is still running; finishing it must
    // call nothing. The transport is uninstalled only once the loop is idle.
    delegate.reset();
    loop().runUntilIdle();
    testing_support::FakeTransport::uninstall();
}

} // namespace
