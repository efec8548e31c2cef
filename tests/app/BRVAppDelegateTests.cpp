/*
 * Tests the app delegate's launch and running behaviour end to end. A scripted transport answers
 * requests by name, and a test loop drives time. Hooks record exits, opened addresses and probed
 * hosts, while a flag decides reachability. Table-driven cases call TearDown and SetUp themselves,
 * so each row starts from a fresh app. Helpers reduce requests, recorded service calls and the top
 * alert to plain values to compare.
 */
#include "app/composition/BRVAppDelegate.h"
#include "looks/LooksClasses.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/services/analytics/AppsFlyerTracker.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/browser/Browser.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/services/push/PushRegistry.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/NavigationController.h"
#include "server/actions/BRVGetCategoriesAction.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVBaseViewController.h"
#include "shell/ShellClasses.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <filesystem>

namespace {

using testing_support::reply;

// The request name of the update check, as requestNames reports it.
constexpr const char* updatePath = "CheckUpdate";
constexpr const char* downloadAddress = "https://downloads.school.test/app";

class LaunchTest : public testing_support::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The screens the launch builds load their layouts.
        testing_support::prepareAppClasses();
        // Stored data goes to this test's scratch folder.
        core::Settings::set("dataDir", m_folder.string());
        core::Settings::set("weChatAppId", "wx0123456789");
        exits.clear();
        opened.clear();
        hostsProbed.clear();
        online = true;
        core::Application::reset();
        // Each exit code is recorded so a test can check it.
        core::Application::setExitHook([this](int code) { exits.push_back(code); });
        // One flag drives both the network check and the host check, so setting online to false
        // makes every probe fail.
        net::Reachability::setNetworkCheck([this] { return online; });
        net::Reachability::setHostCheck([this](const std::string& host) {
            hostsProbed.push_back(host);
            return online;
        });
        // Opening an address succeeds and records the last launcher argument.
        services::Browser::setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        testing_support::resetRecordingServices();
        // Default replies are a token of tok-1, an empty logout and an update check with nothing
        // new; cases override single names before launching.
        transport->respond("Authorization", reply(200, "\"tok-1\""));
        transport->respond("Logout", reply(200, ""));
        transport->respond(updatePath, reply(200, R"({"UpdateStatus": "NoUpdate"})"));
    }
    void TearDown() override {
        app = nullptr;
        core::Application::reset();
        // The home screen's picture loads end with their views, before the scripted transport goes.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        loop().runUntilIdle();
        net::Reachability::setNetworkCheck({});
        net::Reachability::setHostCheck({});
        services::Browser::setLauncher({});
        core::Log::setSink({});
        testing_support::resetRecordingServices();
        ActionTest::TearDown();
    }
    void launch() {
        // Launches by class name and keeps the shared delegate for the checks.
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_NE(app, nullptr);
    }
    // A signed-in member kept from an earlier run; no token is held in memory.
    void storeMember() {
        holdToken("member-token");
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 7;
        member->memail = "lin@school.test";
        BRVStatusUtility::saveUserData(member);
        // Clears the token from the common parameters, so the launch must restore it from the
        // stored member.
        BRVDataInterface::setCommonParam("token", core::Value());
    }
    // The player's end: posted by the player itself, or now when it is still playing.
    void endVideo() {
        loop().runUntilIdle();
        auto player = app->moviePlayerController();
        if (player && player->isPlaying())
            core::NotificationCenter::defaultCenter().post(
                std::string(services::MoviePlayer::playbackDidFinishNotification), player);
    }
    // A signed-in launch through the video's end and fade, with the update check answered.
    void launchToRunning() {
        storeMember();
        launch();
        endVideo();
        // 0.3 seconds covers the fade after the video, which the update check waits for.
        loop().advance(0.3);
    }

    // The last path component of each request, in order.
    std::vector<std::string> requestNames() const {
        std::vector<std::string> names;
        for (const auto& order : transport->requests()) {
            // Example: a/api/Logout?token=1 gives Logout. The query is cut off before the last
            // slash is found, so a slash inside it cannot mislead.
            std::string url = order.url.substr(0, order.url.find('?'));
            names.push_back(url.substr(url.rfind('/') + 1));
        }
        return names;
    }
    int requestCount(std::string_view name) const {
        auto names = requestNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static int recordedCount(std::string_view client, std::string_view operation) {
        auto calls = services::ServiceRecorder::shared().calls(client);
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const auto& call) { return call.operation == operation; }));
    }
    // "title/message/button,button" of the top alert; empty when none is up.
    static std::string topAlert() {
        auto alert = ui::AlertView::topAlert();
        if (!alert)
            return {};
        // Example: title T, message M and buttons A and B give T/M/A,B.
        std::string text = alert->title() + "/" + alert->message() + "/";
        for (int index = 0; index < alert->numberOfButtons(); ++index)
            text += (index ? "," : "") + alert->buttonTitleAtIndex(index);
        return text;
    }
    static std::string layoutOf(const std::shared_ptr<ui::ViewController>& screen) {
        // Empty for no screen, so a missing screen fails the comparison instead of crashing.
        return screen ? screen->layoutName() : "";
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::vector<int> exits;
    std::vector<std::string> opened;
    std::vector<std::string> hostsProbed;
    bool online{true};

private:
    // A per-fixture folder named launch, used as the data directory.
    testing_support::ScratchFolder m_folder{"launch"};
};

TEST_F(LaunchTest, FirstLaunchRunsTokenLogoutTokenThenBuildsTheInterfaceAndChecksForUpdates) {
    // Before the loop runs, only the first token request has gone out, carrying the device GUID's
    // hash and the image density, and no window exists yet.
    launch();
    EXPECT_EQ(requestNames(), std::vector<std::string>{"Authorization"});
    auto guid = BRVStatusUtility::getDeviceGUID().value_or("");
    std::string tokenURL = transport->requests().front().url;
    EXPECT_NE(tokenURL.find("hashCode=" + BRVStatusUtility::OneAtATimeHashByGUID(guid)), std::string::npos);
    EXPECT_NE(tokenURL.find("imageDensity="), std::string::npos);
    EXPECT_FALSE(app->m_bool_isRerequest());
    ASSERT_NE(app->m_action_logout(), nullptr);
    EXPECT_TRUE(app->m_action_logout()->m_bool_isAppLogout);
    EXPECT_EQ(app->window(), nullptr);

    // Running the loop answers the token, which sends the logout with tok-1 in its body, then a
    // second token request before the interface is built.
    loop().runUntilIdle();
    // The built interface's home screen asks for its looks.
    EXPECT_EQ(requestNames(),
              (std::vector<std::string>{"Authorization", "Logout", "Authorization", "GetRecommends"}));
    EXPECT_NE(transport->requests()[1].body.find("token=tok-1"), std::string::npos);
    ASSERT_NE(app->window(), nullptr);
    EXPECT_EQ(ui::Window::keyWindow(), app->window());
    // The outer navigation controller hides its bar and holds the drawer. The drawer's centre
    // stack starts on the home layout, and its left side is the menu.
    auto outer = std::dynamic_pointer_cast<ui::NavigationController>(app->window()->rootViewController());
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->isNavigationBarHidden());
    EXPECT_EQ(outer->topViewController(), app->m_viewCtrl_drawer());
    auto center =
        std::dynamic_pointer_cast<ui::NavigationController>(app->m_viewCtrl_drawer()->centerViewController());
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(layoutOf(center->topViewController()), "BRVNewCosmeticViewController_i5");
    EXPECT_EQ(layoutOf(app->m_viewCtrl_drawer()->leftDrawerViewController()), "BRVMenuViewController");
    auto holder = app->videoHolderView();
    ASSERT_NE(holder, nullptr);
    // The video holder sits in front of everything in the outer view.
    EXPECT_EQ(outer->view()->subviews().back(), holder);

    endVideo();
    // The update check waits until the fade after the video is over.
    EXPECT_EQ(requestCount(updatePath), 0);
    loop().advance(0.3);
    EXPECT_EQ(app->videoHolderView(), nullptr);
    EXPECT_EQ(holder->superview(), nullptr);
    EXPECT_FALSE(app->moviePlayerController()->isPlaying());
    // After the fade, the holder is removed, the player is stopped, the first-launch flag is
    // stored and the update check is sent with its platform. Each of three recording clients has
    // one event.
    EXPECT_TRUE(core::UserDefaults::standard().boolean("firstLaunch"));
    EXPECT_EQ(requestNames().back(), updatePath);
    EXPECT_NE(transport->lastRequest().url.find("platform=iOS"), std::string::npos);
    EXPECT_EQ(recordedCount(services::AppsFlyerTracker::clientName, "trackEvent"), 1);
    EXPECT_EQ(recordedCount(services::GoogleAnalytics::clientName, "sendEvent"), 1);
    EXPECT_EQ(recordedCount(services::InMobiAnalytics::clientName, "tagEvent"), 1);
    EXPECT_EQ(topAlert(), "");
}

TEST_F(LaunchTest, AStoredMemberLaunchesWithItsTokenAndNoTokenRequest) {
    storeMember();
    launch();
    // A stored member skips the token request and builds the interface at once, with its token and
    // member ID as common parameters.
    EXPECT_EQ(requestNames(), std::vector<std::string>{});
    EXPECT_EQ(BRVDataInterface::commonParam("token"), core::Value("member-token"));
    EXPECT_EQ(BRVDataInterface::commonParam("MemberID"), core::Value(7));
    EXPECT_NE(app->m_viewCtrl_drawer(), nullptr);
    EXPECT_EQ(ui::Window::keyWindow(), app->window());
}

TEST_F(LaunchTest, BootstrapLogoutAnswers) {
    struct Case {
        int status;
        std::vector<std::string> requests;
        std::string alert;
    };
    // Status 200 and 403 both let the launch go on; 500 stops after the logout, with an alert and
    // no window.
    const std::vector<Case> cases{
        {200, {"Authorization", "Logout", "Authorization", "GetRecommends"}, ""},
        {403, {"Authorization", "Logout", "Authorization", "GetRecommends"}, ""},
        {500, {"Authorization", "Logout"}, "温馨提示/网络连接失败，请稍后再试/确认"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.status);
        // TearDown then SetUp gives each row a fresh fixture; the first TearDown undoes the
        // fixture's own SetUp.
        TearDown();
        SetUp();
        transport->respond("Logout", reply(test.status, ""));
        launch();
        loop().runUntilIdle();
        EXPECT_EQ(requestNames(), test.requests);
        EXPECT_EQ(topAlert(), test.alert);
        // A window exists exactly when no alert is up.
        EXPECT_EQ(app->window() != nullptr, test.alert.empty());
    }
}

TEST_F(LaunchTest, AFailedTokenRequestEndsTheAppOnceItsAlertIsDismissed) {
    struct Case {
        const char* name;
        bool online;
        std::string alert;
    };
    const std::vector<Case> cases{
        {"server error", true, "温馨提示/网络连接失败，请稍后再试/确认"},
        {"offline", false, "温馨提示/网络连接失败，请确保设备已经连网/确认"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        // The offline row also fails the network check, which changes the alert's message.
        online = test.online;
        transport->respond("Authorization", reply(500, ""));
        launch();
        // The exiting alert lies on top of the status test's own alert.
        EXPECT_EQ(topAlert(), test.alert);
        EXPECT_EQ(app->window(), nullptr);
        // The app exits only once the alert's button is pressed, and then with code 1.
        EXPECT_EQ(exits, std::vector<int>{});
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确认"));
        EXPECT_EQ(exits, std::vector<int>{1});
    }
}

TEST_F(LaunchTest, UpdateCheckAnswers) {
    struct Case {
        const char* name;
        std::string reply;
        std::string alert;
        std::string press;
        std::vector<std::string> opened;
        bool exits;
    };
    const std::string url = downloadAddress;
    // Each row gives the status, description and download address in the reply, the expected alert
    // and the button to press, the addresses opened, and whether the app exits with code 0.
    const std::vector<Case> cases{
        {"skip, later",
         R"({"UpdateStatus":"CanSkipUpdate","Description":"新版","DownloadUrl":")" + url + "\"}",
         "版本更新内容/新版/暂不升级,更新",
         "暂不升级",
         {},
         false},
        {"skip, update",
         R"({"UpdateStatus":"CanSkipUpdate","Description":"新版","DownloadUrl":")" + url + "\"}",
         "版本更新内容/新版/暂不升级,更新",
         "更新",
         {url},
         false},
        {"force",
         R"({"UpdateStatus":"ForceUpdate","Description":"必须","DownloadUrl":")" + url + "\"}",
         "版本更新内容/必须/更新",
         "更新",
         {url},
         true},
        {"force, empty address",
         R"({"UpdateStatus":"ForceUpdate","Description":"必须","DownloadUrl":""})",
         "版本更新内容/必须/更新",
         "更新",
         {},
         true},
        {"force, no address",
         R"({"UpdateStatus":"ForceUpdate","Description":"必须"})",
         "版本更新内容/必须/更新",
         "更新",
         {},
         true},
        {"force, not a web address",
         R"({"UpdateStatus":"ForceUpdate","Description":"必须","DownloadUrl":"file:///etc/passwd"})",
         "版本更新内容/必须/更新",
         "更新",
         {},
         true},
        {"forbidden",
         R"({"UpdateStatus":"Forbidden","Description":"停用"})",
         "温馨提示/停用/确定",
         "确定",
         {},
         true},
        {"other", R"({"UpdateStatus":"NoUpdate","DownloadUrl":")" + url + "\"}", "", "", {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        // An older stored address, so the check shows whether the reply replaces or removes it.
        core::UserDefaults::standard().set("AppDownloadURL", "https://old.school.test/app");
        transport->respond(updatePath, reply(200, test.reply));
        launchToRunning();
        EXPECT_EQ(topAlert(), test.alert);
        if (!test.press.empty()) {
            ASSERT_TRUE(testing_support::UiDriver::pressAlertButton(test.press));
        }
        // Only a web address is opened; an empty, missing or other address opens nothing, yet a
        // forced update still exits.
        EXPECT_EQ(opened, test.opened);
        EXPECT_EQ(exits, test.exits ? std::vector<int>{0} : std::vector<int>{});
        // The stored address and its common parameter are cleared exactly when the reply has no
        // DownloadUrl key. An empty value still counts as present, and even a reply with nothing
        // new stores its address.
        bool hasAddress = test.reply.find("DownloadUrl") != std::string::npos;
        EXPECT_EQ(core::UserDefaults::standard().object("AppDownloadURL").isNil(), !hasAddress);
        EXPECT_EQ(BRVDataInterface::commonParam("AppDownloadURL").isNil(), !hasAddress);
    }
}

TEST_F(LaunchTest, ATokenExpiredDuringUseIsRenewedIntoTheStoredMember) {
    launchToRunning();
    auto root = app->window()->rootViewController();
    // The renewal's token request gets tok-2, and the categories request gets a 401.
    transport->respond("Authorization", reply(200, "\"tok-2\""));
    transport->respond("GetCategories", reply(401, ""));
    auto action = std::make_shared<BRVGetCategoriesAction>();
    action->requestGetCategoriesData();
    loop().runUntilIdle();

    // Launching a stored member sent no token request, so the single one is the renewal; the
    // categories request is not retried.
    EXPECT_EQ(requestCount("Authorization"), 1);
    EXPECT_EQ(requestCount("GetCategories"), 1);
    EXPECT_FALSE(app->m_bool_isTokenTimeOut());
    // The new token goes into the stored member, and the interface is not rebuilt.
    EXPECT_EQ(BRVStatusUtility::userData()->mtoken, "tok-2");
    EXPECT_EQ(app->window()->rootViewController(), root);
    EXPECT_EQ(topAlert(), "");
}

TEST_F(LaunchTest, ReturningToTheForegroundEndsTheVideoOnce) {
    struct Case {
        const char* name;
        double secondsIntoFade;
    };
    // Negative: the app comes back while the video still plays.
    for (const auto& test : {Case{"while playing", -1}, Case{"during the fade", 0.1}}) {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        storeMember();
        launch();
        if (test.secondsIntoFade >= 0) {
            endVideo();
            loop().advance(test.secondsIntoFade);
        }
        // Coming back stops the player in both rows.
        core::Application::enterForeground();
        EXPECT_FALSE(app->moviePlayerController()->isPlaying());
        loop().advance(0.3);
        // A second end and fade must not repeat the work: there is one update check and one
        // tracking event.
        endVideo();
        loop().advance(0.3);
        EXPECT_EQ(app->videoHolderView(), nullptr);
        EXPECT_EQ(requestCount(updatePath), 1);
        EXPECT_EQ(recordedCount(services::AppsFlyerTracker::clientName, "trackEvent"), 1);
    }
}

TEST_F(LaunchTest, PushRegistrationAndNotifications) {
    launchToRunning();
    // Registration asks for badge, sound and alert notices together.
    EXPECT_EQ(services::PushRegistry::shared().registeredKinds(),
              unsigned{services::PushRegistry::Badge | services::PushRegistry::Sound |
                       services::PushRegistry::Alert});
    auto token = services::PushRegistry::shared().deviceToken();
    ASSERT_TRUE(token);
    std::string hex;
    // Two lower-case hex digits per byte: bytes 0x0a and 0xff give 0aff.
    for (uint8_t byte : *token)
        hex += core::formatNumber("%02x", static_cast<long long>(byte));
    EXPECT_EQ(core::UserDefaults::standard().string("deviceToken"), hex);
    EXPECT_EQ(BRVDataInterface::commonParam("deviceToken"), core::Value(hex));

    core::Application::setBadgeNumber(4);
    // A badge-only notice clears the badge and shows nothing.
    ASSERT_TRUE(services::PushRegistry::shared().receiveJSON(R"({"aps": {"badge": 4}})"));
    EXPECT_EQ(core::Application::badgeNumber(), 0);
    EXPECT_EQ(topAlert(), "");

    core::Application::setBadgeNumber(2);
    // A notice with alert text also clears the badge and shows the text in an alert.
    ASSERT_TRUE(services::PushRegistry::shared().receiveJSON(R"({"aps": {"alert": "新的回答"}})"));
    EXPECT_EQ(core::Application::badgeNumber(), 0);
    EXPECT_EQ(topAlert(), "消息推送/新的回答/确定");
}

TEST_F(LaunchTest, WeChatResponsesShowTheirResult) {
    using Kind = services::WeChatResponse::Kind;
    struct Case {
        Kind kind;
        int errorCode;
        std::string alert;
    };
    const std::vector<Case> cases{
        {Kind::SendMessage, 0, "发送结果/分享成功/OK"},
        {Kind::SendMessage, -2, "发送结果/分享失败/OK"},
        {Kind::Authorization, -4, "Auth结果/Auth结果:-4/OK"},
        {Kind::Other, 0, ""},
    };
    launchToRunning();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.alert);
        // Alerts from the previous row are cleared first, so topAlert sees only this row's.
        ui::AlertView::removeAllVisible();
        auto url = services::WeChatClient::shared().responseURL({test.kind, test.errorCode});
        // Each response arrives as a URL opened from the chat client's source; the Other kind is
        // accepted but shows nothing.
        EXPECT_TRUE(core::Application::openURL(url, "com.tencent.xin"));
        EXPECT_EQ(topAlert(), test.alert);
    }
    // An address from elsewhere is not handled.
    EXPECT_FALSE(core::Application::openURL("https://elsewhere.test/", {}));
}

TEST_F(LaunchTest, ServicesStartWithTheirSettingsAndNoKeyIsLogged) {
    // Each value is a distinct marker, so the log check below can spot it.
    const std::vector<std::pair<const char*, const char*>> keys{
        {"inMobiAppId", "inmobi-key-0001"}, {"analyticsTrackingId", "UA-9999-77"},
        {"weChatAppId", "wx-key-000042"},   {"appsFlyerDevKey", "flyer-key-0003"},
        {"hashConstant", "Hc01234567"},     {"appStoreId", "123456789"},
    };
    for (const auto& [key, value] : keys)
        core::Settings::set(key, value);
    // The host is probed without its port.
    core::Settings::set("webHost", "api.school.test:8080");
    // Tracking is refused, so the analytics client opts out.
    core::UserDefaults::standard().set("allowTracking", false);
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });

    launch();
    loop().runUntilIdle();
    // After becoming active and then entering the background, no analytics session is open.
    core::Application::becomeActive();
    core::Application::enterBackground();
    EXPECT_EQ(hostsProbed.front(), "api.school.test");
    EXPECT_EQ(app->tracker()->name(), "妆艺学院iOS");
    EXPECT_TRUE(services::GoogleAnalytics::shared().optOut());
    EXPECT_FALSE(services::InMobiAnalytics::shared().inSession());
    EXPECT_EQ(recordedCount(services::AppsFlyerTracker::clientName, "notifyAppID"), 1);
    EXPECT_TRUE(services::WeChatClient::shared().sendRequest({}));
    // No log line may hold any of the setting values.
    for (const auto& line : lines)
        for (const auto& [key, value] : keys)
            EXPECT_EQ(line.find(value), std::string::npos) << key << " in: " << line;
}

TEST_F(LaunchTest, PicturesAreAskedForAsTheWebApisRequestsAre) {
    // One home item whose picture has a relative address, so the picture request goes through the
    // same scripted transport.
    transport->respond("GetRecommends",
                       reply(200, R"([{"ID": 1, "Title": "妆", "ImageUrl": "/media/1.jpg"}])"));
    launchToRunning();
    auto isPicture = [](const net::TransferOrder& order) { return order.url.ends_with("/media/1.jpg"); };
    // waitUntil keeps checking until a request for the picture appears.
    ASSERT_TRUE(waitUntil("a picture's request",
                          [&] { return std::ranges::any_of(transport->requests(), isPicture); }));
    auto userAgent = [](const net::TransferOrder& order) {
        auto header = std::ranges::find(order.headers, std::string("User-Agent"), &net::Header::first);
        return header == order.headers.end() ? std::string() : header->second;
    };
    auto requests = transport->requests();
    auto picture = std::ranges::find_if(requests, isPicture);
    // The picture request carries the same User-Agent as the first API request.
    EXPECT_EQ(userAgent(*picture), "iphone");
    EXPECT_EQ(userAgent(*picture), userAgent(requests.front()));
}

TEST_F(LaunchTest, TheShellLinksReachTheDrawerAndTheTokenRenewal) {
    launchToRunning();
    bool toggled = false;
    // Opens the left drawer side without animation; the completion runs once the loop has run.
    ShellLinks::current().toggleDrawer(false, [&] { toggled = true; });
    loop().runUntilIdle();
    EXPECT_TRUE(toggled);
    EXPECT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::Left);

    EXPECT_TRUE(ShellLinks::current().isHostReachable());
    // The host probe follows the online flag on each call.
    online = false;
    EXPECT_FALSE(ShellLinks::current().isHostReachable());

    // Renewing while offline shows the offline alert.
    ShellLinks::current().renewToken();
    EXPECT_EQ(topAlert(), "温馨提示/网络连接失败，请确保设备已经连网/确认");
}

} // namespace
