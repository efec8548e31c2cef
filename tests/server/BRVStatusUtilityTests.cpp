/*
 * Checks the rest of BRVStatusUtility: the saved member record and its token, request URLs and
 * parameters, response checks that raise alerts, the one-shared-alert rule, handling of failed
 * requests, the authorization hash, star values, and small display, device and cache-file helpers.
 * The fixture opens user defaults on a file in a scratch folder and installs an in-memory secure
 * store, a caches folder, a web host setting, recording shell links and a log sink. Tests can then
 * read the stored bytes, the links called and every log line. TearDown undoes each of these and
 * clears the common token, member id and notification count, so no state carries over to the next
 * test.
 */
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "server/engine/BRVDataInterface.h"
#include "server/engine/BRVDataWorld.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/RecordingShellLinks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

using core::Value;
using ui::AlertView;

// Token value that tests search for in the defaults file and the log, to show it never lands
// there.
constexpr const char* token = "tok-5ecret-77a1";

class StatusUtilityTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        storeFile = folder / "defaults.json";
        core::UserDefaults::standard().open(storeFile);
        core::SecureStore::setCurrent(secureStore);
        core::Device::setCachesFolder(folder / "caches");
        core::Settings::set("webHost", "api.school.test:8080");
        // The recording links note the drawer, login, menu and token calls that failed requests
        // make.
        ShellLinks::install(links);
        // Every log line is kept, so tests can check both what is logged and that the token is
        // not.
        core::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        core::Log::setSink({});
        AlertView::removeAllVisible();
        ShellLinks::install(nullptr);
        net::Reachability::setNetworkCheck({});
        core::Application::reset();
        core::Settings::reset();
        core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
        core::UserDefaults::standard().reset();
        for (const char* key : {"token", "MemberID", "NotificationNumber"})
            BRVDataInterface::setCommonParam(key, Value());
        LoopTest::TearDown();
    }

    // Member 42 with a phone number padded by spaces and a tab, which the stored record comes back
    // without.
    static std::shared_ptr<BRVMemberData> member(std::string email, std::string nickname, std::string photo) {
        auto data = std::make_shared<BRVMemberData>();
        data->mid = 42;
        data->memail = std::move(email);
        data->mnikename = std::move(nickname);
        data->mimageUrl = std::move(photo);
        data->mmoblilePhone = " \t13800138000  ";
        data->mmyPoints = 120;
        return data;
    }

    // Raw text of the defaults file, or empty if the file cannot be read.
    std::string storeBytes() const { return core::readWholeFile(storeFile).value_or(""); }

    // Each visible alert as title/message, in the order visibleAlerts lists them.
    static std::vector<std::string> visibleTitles() {
        std::vector<std::string> titles;
        for (const auto& alert : AlertView::visibleAlerts())
            titles.push_back(alert->title() + "/" + alert->message());
        return titles;
    }

    testing_support::ScratchFolder folder{"brv-status"};
    std::filesystem::path storeFile;
    std::shared_ptr<core::MemorySecureStore> secureStore = std::make_shared<core::MemorySecureStore>();
    std::shared_ptr<testing_support::RecordingShellLinks> links =
        std::make_shared<testing_support::RecordingShellLinks>();
    std::vector<std::string> logLines;
};

TEST_F(StatusUtilityTest, SavedMemberRoundTripsWithItsTokenKeptOutOfTheKeyValueFile) {
    BRVDataInterface::setCommonParam("token", token);
    // A common token alone, with no saved record, does not count as a login.
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    EXPECT_EQ(BRVStatusUtility::userData(), nullptr);

    auto saved = member("a@b.cn", "小美", "/media/me.jpg");
    BRVStatusUtility::saveUserData(saved);
    // Saving copies the common token into the member passed in, yet the token stays out of the
    // defaults file and every log line.
    EXPECT_EQ(saved->mtoken, token);
    EXPECT_TRUE(BRVStatusUtility::isUserLogin());
    EXPECT_NE(storeBytes().find("小美"), std::string::npos);
    EXPECT_EQ(storeBytes().find(token), std::string::npos);
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(token), std::string::npos) << line;

    // Reopening the file reads the record back from disk, and the token comes back with it
    // although the file never held it.
    core::UserDefaults::standard().open(storeFile);
    auto read = BRVStatusUtility::userData();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mid, 42);
    EXPECT_EQ(read->memail, "a@b.cn");
    EXPECT_EQ(read->mnikename, "小美");
    EXPECT_EQ(read->mimageUrl, "/media/me.jpg");
    EXPECT_EQ(read->mmoblilePhone, "13800138000");
    EXPECT_EQ(read->mmyPoints, 120);
    EXPECT_EQ(read->mtoken, token);

    BRVDataInterface::setCommonParam("token", Value());
    // recoverUserData puts the saved token and member id back into the common request parameters.
    BRVStatusUtility::recoverUserData();
    EXPECT_EQ(BRVDataInterface::commonParam("token"), Value(token));
    EXPECT_EQ(BRVDataInterface::commonParam("MemberID"), Value(42));
}

TEST_F(StatusUtilityTest, SavingWithoutEmailKeepsTheStoredNicknameAndPhoto) {
    BRVStatusUtility::saveUserData(member("", "", ""));
    EXPECT_EQ(BRVStatusUtility::userData()->mnikename, "");

    BRVStatusUtility::saveUserData(member("a@b.cn", "first", "/first.jpg"));
    // A save without an email keeps the stored nickname and photo but takes the empty email; a
    // save with an email replaces both.
    BRVStatusUtility::saveUserData(member("", "sns", "http://sns/photo.jpg"));
    auto kept = BRVStatusUtility::userData();
    EXPECT_EQ(kept->mnikename, "first");
    EXPECT_EQ(kept->mimageUrl, "/first.jpg");
    EXPECT_EQ(kept->memail, "");

    BRVStatusUtility::saveUserData(member("c@d.cn", "second", "/second.jpg"));
    EXPECT_EQ(BRVStatusUtility::userData()->mnikename, "second");
    EXPECT_EQ(BRVStatusUtility::userData()->mimageUrl, "/second.jpg");

    // Saving null leaves the stored record as it was.
    BRVStatusUtility::saveUserData(nullptr);
    EXPECT_EQ(BRVStatusUtility::userData()->mnikename, "second");
}

TEST_F(StatusUtilityTest, RecordThatStillCarriesItsTokenIsReadWithItAndTheNextSaveMovesIt) {
    // A record that still holds its token is read with that token; the next save moves the token
    // out of the file, while reads still return it.
    core::UserDefaults::standard().set("MemberData", core::Dictionary{{"ID", 7}, {"token", token}});
    EXPECT_EQ(BRVStatusUtility::userData()->mtoken, token);

    BRVStatusUtility::recoverUserData();
    BRVStatusUtility::saveUserData(BRVStatusUtility::userData());
    EXPECT_EQ(storeBytes().find(token), std::string::npos);
    EXPECT_EQ(BRVStatusUtility::userData()->mtoken, token);
    EXPECT_EQ(BRVStatusUtility::userData()->mid, 7);
}

TEST_F(StatusUtilityTest, RemovingTheMemberClearsRecordTokenAndBadgeButNotTheCommonToken) {
    BRVDataInterface::setCommonParam("token", token);
    BRVDataInterface::setCommonParam("NotificationNumber", 5);
    core::Application::setBadgeNumber(3);
    BRVStatusUtility::saveUserData(member("a@b.cn", "n", ""));

    // Removal clears the record, the token kept with it, the app badge and the NotificationNumber
    // parameter, but leaves the common token.
    BRVStatusUtility::removeUserData();
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    EXPECT_EQ(BRVStatusUtility::userData(), nullptr);
    EXPECT_EQ(core::Application::badgeNumber(), 0);
    EXPECT_EQ(BRVDataInterface::commonParam("NotificationNumber"), Value(0));
    EXPECT_EQ(BRVDataInterface::commonParam("token"), Value(token));
    EXPECT_EQ(storeBytes().find("MemberData"), std::string::npos);

    // The token went with the record: a record that turns up later without one finds none.
    core::UserDefaults::standard().set("MemberData", core::Dictionary{{"ID", 1}});
    EXPECT_EQ(BRVStatusUtility::userData()->mtoken, "");
}

TEST_F(StatusUtilityTest, UrlsJoinSchemeHostAndPathWithEveryTildeRemovedFromImagePaths) {
    // A request URL is the scheme, the webHost setting and the path; image paths lose every tilde,
    // not only the leading one.
    EXPECT_EQ(BRVStatusUtility::createRequestURLByMethodURLStr("/umbraco/api/MobileGeneralApi/Authorization"),
              "http://api.school.test:8080/umbraco/api/MobileGeneralApi/Authorization");
    EXPECT_EQ(BRVStatusUtility::createImgaeURLByStr("~/media/a.jpg"),
              "http://api.school.test:8080/media/a.jpg");
    EXPECT_EQ(BRVStatusUtility::createImgaeURLByStr("~/media/~b~.jpg"),
              "http://api.school.test:8080/media/b.jpg");
    // The scheme comes from BRVDataWorld; it is set back to http afterwards so later tests see the
    // usual scheme.
    BRVDataWorld::shareData()->setUrlScheme("https");
    EXPECT_EQ(BRVStatusUtility::createImgaeURLByStr(""), "https://api.school.test:8080");
    BRVDataWorld::shareData()->setUrlScheme("http");
}

TEST_F(StatusUtilityTest, AllRequestDictCopiesTheParametersAndSetsTheCommonToken) {
    // With no parameters the dictionary holds only the token, empty when no token is set.
    EXPECT_EQ(BRVStatusUtility::createAllRequestDict(nullptr), (core::Dictionary{{"token", ""}}));
    BRVDataInterface::setCommonParam("token", token);
    EXPECT_EQ(BRVStatusUtility::createAllRequestDict(nullptr), (core::Dictionary{{"token", token}}));

    core::Dictionary params{{"lookID", 3}, {"token", "caller's"}, {"page", "1"}};
    // The copy gets the common token over the caller's, while the caller's own dictionary keeps
    // its value.
    EXPECT_EQ(BRVStatusUtility::createAllRequestDict(&params),
              (core::Dictionary{{"lookID", 3}, {"token", token}, {"page", "1"}}));
    EXPECT_EQ(params["token"], Value("caller's"));
}

TEST_F(StatusUtilityTest, JsonTestFailsOnlyForNothingAndAlertsByTheNetworkState) {
    // Any value passes, even null, an empty array or 0; only a default-constructed Value fails.
    for (const auto& object : {Value(core::Array{}), Value::null(), Value(core::Dictionary{}), Value(0)}) {
        EXPECT_TRUE(BRVStatusUtility::isRequestJSONSuccess(object));
        EXPECT_TRUE(BRVStatusUtility::isRequestNoAlertJSONSuccess(object));
    }
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // The no-alert variant fails without showing anything.
    EXPECT_FALSE(BRVStatusUtility::isRequestNoAlertJSONSuccess(Value()));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    // The alert message depends on whether the network check reports a connection; each alert is
    // dismissed with its single button before the next round.
    for (bool online : {true, false}) {
        net::Reachability::setNetworkCheck([online] { return online; });
        EXPECT_FALSE(BRVStatusUtility::isRequestJSONSuccess(Value()));
        EXPECT_EQ(visibleTitles(),
                  (std::vector<std::string>{online ? "温馨提示/网络连接失败，请稍后再试"
                                                   : "温馨提示/网络连接失败，请确保设备已经连网"}));
        EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(0), "确定");
        EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    }
}

// Delegate that records the index clicked and shows a new shared alert from inside the click.
struct Chooser : ui::AlertViewDelegate {
    void clickedButtonAtIndex(const std::shared_ptr<AlertView>&, int index) override {
        clicks.push_back(index);
        BRVStatusUtility::showAlert("提示", "from the click", {}, "确定");
    }
    std::vector<int> clicks;
};

TEST_F(StatusUtilityTest, OneAlertRuleDropsCallsWhileTheSharedAlertIsVisible) {
    auto chooser = std::make_shared<Chooser>();
    BRVStatusUtility::showAlert("温馨提示", "first", chooser, "取消", {"确定", "再看看"});
    // Dropped, because the first shared alert is still visible.
    BRVStatusUtility::showAlert("温馨提示", "second", {}, "确定");
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"温馨提示/first"}));
    auto first = AlertView::topAlert();
    // Cancel is button 0 and the other titles follow in order, so 再看看 is index 2.
    EXPECT_EQ(first->numberOfButtons(), 3);
    EXPECT_EQ(first->buttonTitleAtIndex(2), "再看看");

    // An alert shown directly stacks on top; the rule still sees its own alert visible.
    std::make_shared<AlertView>("direct", "")->show();
    BRVStatusUtility::showAlert("温馨提示", "third", {}, "确定");
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"温馨提示/first", "direct/"}));
    AlertView::removeAllVisible();

    BRVStatusUtility::showAlert("温馨提示", "fourth", chooser, "取消", {"确定"});
    // Pressing 确定 reports index 1, and the alert shown inside the handler appears, so the shared
    // alert already counts as gone when the delegate runs.
    EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    EXPECT_EQ(chooser->clicks, std::vector<int>{1});
    EXPECT_EQ(visibleTitles(), (std::vector<std::string>{"提示/from the click"}));
}

TEST_F(StatusUtilityTest, FailedRequestsRenewTheTokenOrOpenMenuAndLogin) {
    auto fake = testing_support::FakeTransport::install();
    struct Case {
        int status;
        bool drawerOpen;
        std::vector<std::string> calls;
    };
    // 500 and 404 trigger nothing; 401 renews the token; 403 toggles the drawer, opens login and
    // refreshes the menu whether the drawer was open or not. Every status is logged.
    const Case cases[] = {
        {500, false, {}},
        {404, false, {}},
        {401, false, {"renewToken"}},
        {403, false, {"toggleDrawer", "openLogin", "refreshMenu"}},
        {403, true, {"toggleDrawer", "openLogin", "refreshMenu"}},
    };
    for (const auto& [status, drawerOpen, calls] : cases) {
        links->calls.clear();
        links->drawerOpen = drawerOpen;
        logLines.clear();
        fake->respond("/fail", {status, "", {}});
        auto request = net::HttpRequest::create("http://h/fail");
        request->startSynchronous();
        BRVStatusUtility::dealServerResponseERROR(request);
        // Runs the queued work before the link calls are checked.
        loop().runUntilIdle();
        EXPECT_EQ(links->calls, calls) << status;
        // A 403 flips the drawer state; other statuses leave it as it was.
        EXPECT_EQ(links->drawerOpen, status == 403 ? !drawerOpen : drawerOpen) << status;
        EXPECT_NE(std::ranges::find(logLines, "responseStatusCode---[" + std::to_string(status) + "]"),
                  logLines.end());
    }
    testing_support::FakeTransport::uninstall();
    // None of the statuses raises an alert.
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(StatusUtilityTest, AuthorizationHashMatchesIndependentVectors) {
    // The hash reads hashConstant from the project settings file, found through BRV_SOURCE_DIR;
    // the test stops if that variable is unset or the constant is not 10 characters.
    const char* source = std::getenv("BRV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string flag = std::string("--settings=") + source + "/resources/settings.json";
    const char* argv[] = {"server_tests", flag.c_str()};
    std::string error;
    auto commandLine = core::CommandLine::parse(2, argv, core::Settings::flags(2, argv), error);
    ASSERT_TRUE(commandLine && core::Settings::load(*commandLine)) << error;
    ASSERT_EQ(core::Settings::text("hashConstant").size(), 10u);

    // Expected values made by tests/server/hash_vectors.py.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "4C5567B6"},
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", "EA0273CC"},
        {"6F9619FF8B86D011B42D00C04FC964FF", "EA0273CC"},
        {"a1b2c3d4-e5f6-4711-8899-aabbccddeeff", "8B31F9BC"},
        {"设备-甲乙", "0FEED103"},
        {"emoji-💄", "244C0398"},
    };
    // The dashed and undashed forms of one GUID hash alike, and non-ASCII text is hashed as well.
    for (const auto& [identifier, hash] : vectors)
        EXPECT_EQ(BRVStatusUtility::OneAtATimeHashByGUID(identifier), hash) << identifier;
}

TEST_F(StatusUtilityTest, StarValuesRoundUpToHalvesWithAtLeastOne) {
    // Values round up to the next half and never fall below 1: 3.2 gives 3.5, 4.51 gives 5.0 and 0
    // gives 1.0.
    const std::pair<float, float> cases[] = {{3.2f, 3.5f}, {3.5f, 3.5f}, {3.7f, 4.0f},  {3.0f, 3.0f},
                                             {0.3f, 1.0f}, {0.0f, 1.0f}, {4.51f, 5.0f}, {5.0f, 5.0f}};
    for (auto [server, stars] : cases)
        EXPECT_EQ(BRVStatusUtility::dealStarValueByServerValue(server), stars) << server;
    // Each call logs its input and result; the last case, 5.0, logs both as %f.
    EXPECT_EQ(logLines.back(), "5.000000-------------5.000000");
}

TEST_F(StatusUtilityTest, SmallDisplayAndDeviceHelpers) {
    // Title semicolons become line breaks; content semicolons stay and get a line break after
    // them.
    EXPECT_EQ(BRVStatusUtility::replaceTitleStrDelimiter("a;b;;c"), "a\nb\n\nc");
    EXPECT_EQ(BRVStatusUtility::replaceContentStrDelimiter("步骤一;步骤二"), "步骤一;\n步骤二");
    EXPECT_EQ(BRVStatusUtility::getTextColor_B8B8B8(),
              ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0));
    EXPECT_EQ(BRVStatusUtility::getTextRGBColor_sameRed(),
              ui::Color::rgba(251 / 255.0, 44 / 255.0, 126 / 255.0));
    EXPECT_EQ(BRVStatusUtility::getNavigationBarHeight(), 33.0f);
    EXPECT_EQ(BRVStatusUtility::getShowViewHeight(), 427.0f);

    loop().setWallTime(1700000000.9);
    // The device time is whole seconds with the fraction dropped: 1700000000.9 gives 1700000000.
    EXPECT_EQ(BRVStatusUtility::getDeviceNowTime(), "1700000000");
    core::Device::setAppVersion("2.3.1");
    EXPECT_EQ(BRVStatusUtility::getAppVersionStr(), "2.3.1");
    // Restores the app version for later tests.
    core::Device::setAppVersion("1.0.0");
}

TEST_F(StatusUtilityTest, MacAddressComesFromTheInterfacesOrIsNothingWithALogLine) {
    auto interfaces = folder / "net";
    std::filesystem::create_directories(interfaces / "wlan0");
    core::Device::setNetworkInterfacesFolder(interfaces);
    EXPECT_EQ(BRVStatusUtility::macAddress(), std::nullopt);
    // An interface folder without flags or an address gives nothing and logs the error line.
    EXPECT_EQ(logLines.back(), "Error: if_nametoindex error");

    ASSERT_TRUE(core::writeFileAtomically(interfaces / "wlan0" / "flags", "0x1003\n"));
    ASSERT_TRUE(core::writeFileAtomically(interfaces / "wlan0" / "address", "a4:5e:60:0b:1c:ff\n"));
    // The address is read from the file, trimmed and upper-cased.
    EXPECT_EQ(BRVStatusUtility::macAddress(), "A4:5E:60:0B:1C:FF");
    core::Device::setNetworkInterfacesFolder("/sys/class/net");
}

TEST_F(StatusUtilityTest, MemberPhotoFileStaysInsideTheCachesFolder) {
    gfx::Image photo(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200));
    auto path = BRVStatusUtility::receiveUserImagePathFromCacheLibWithName("UserPhoto.jpg");
    // The path is the caches folder joined with the name.
    EXPECT_EQ(path, (folder / "caches" / "UserPhoto.jpg").string());

    BRVStatusUtility::saveUserImageToCacheLib(photo, "UserPhoto.jpg");
    auto stored = gfx::Image::fromFile(path);
    EXPECT_EQ(stored.width(), 4);
    EXPECT_EQ(stored.height(), 2);
    BRVStatusUtility::removeUserImageFromCacheLibWithName("UserPhoto.jpg");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second removal of the file that is already gone is allowed.
    BRVStatusUtility::removeUserImageFromCacheLibWithName("UserPhoto.jpg");

    ASSERT_TRUE(core::writeFileAtomically(folder / "keep.jpg", "x"));
    // Names with a parent step or a slash, dot entries, an empty name and an absolute path all get
    // an empty path, and save and remove do nothing with them, so keep.jpg outside caches and any
    // subfolder stay untouched.
    for (const char* name : {"../keep.jpg", "a/b.jpg", "..", ".", "", "/tmp/x.jpg"}) {
        EXPECT_EQ(BRVStatusUtility::receiveUserImagePathFromCacheLibWithName(name), "") << name;
        BRVStatusUtility::saveUserImageToCacheLib(photo, name);
        BRVStatusUtility::removeUserImageFromCacheLibWithName(name);
    }
    EXPECT_EQ(core::readWholeFile(folder / "keep.jpg"), "x");
    EXPECT_FALSE(std::filesystem::exists(folder / "caches" / "a"));
}

TEST_F(StatusUtilityTest, FixOrientationTurnsOnlyImagesThatAreNotUpright) {
    // Two RGBA pixels: red, then blue.
    std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255};
    gfx::Image upright(2, 1, pixels);
    // An upright image comes back with the same pixels.
    EXPECT_EQ(BRVStatusUtility::fixOrientation(upright).rgba(), pixels);

    gfx::Image turned(2, 1, pixels, 1, gfx::ImageOrientation::Right);
    // Turned right, the 2x1 image is redrawn upright as 1x2.
    auto fixed = BRVStatusUtility::fixOrientation(turned);
    EXPECT_EQ(fixed.orientation(), gfx::ImageOrientation::Up);
    EXPECT_EQ(fixed.width(), 1);
    EXPECT_EQ(fixed.height(), 2);
}

} // namespace
