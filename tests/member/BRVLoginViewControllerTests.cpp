/*
 * Exercises the login screen over the member fixture. SetUp fixes the wall time and serves canned
 * replies for the password login, the social sign-in and each social profile. The helpers fill and
 * submit the form, touch the social buttons by tag, store OAuth records that are valid or expired
 * relative to the fixed time, and read back sign-in queries, authorization views and analytics
 * labels. Individual tests override single replies with respond or failWith before opening the
 * screen.
 */
#include "member/BRVLoginViewController.h"
#include "member/OauthUtility.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/member/MemberScreenFixture.h"
#include "tests/support/RenrenLoginPage.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;
using testing_support::reply;
using Query = std::map<std::string, std::string>;

// A fixed wall time: records stored with an expiry after it count as valid, and one stored at now
// - 1 counts as expired.
constexpr double now = 1'400'000'000;
// Served for both /Login and /GetDetail, while snsMemberReply answers /SNSLogin.
const std::string memberReply =
    R"({"ID":7,"EmailAddress":"ann@example.com","ImageUrl":"~/m.png","NickName":"安妮","PhoneNumber":"13800138000","MyPoint":100})";
const std::string snsMemberReply =
    R"({"ID":8,"EmailAddress":"","ImageUrl":"https://sns/a.jpg","NickName":"小雅"})";
// The Sina sign-in sends name as username, screen_name as nickName and avatar_large as
// userImageUrl.
const std::string sinaProfile =
    R"({"id":5728361094,"name":"xiaoya","screen_name":"小雅爱化妆","avatar_large":"https://sina.example.com/180.jpg"})";
// The Tencent sign-in takes tweetinfo[0].id as snsUserID and appends "/100" to https_head for the
// image, so an empty tweetinfo makes the sign-in fail.
const std::string tencentProfile =
    R"({"errcode":0,"data":{"name":"meimei","nick":"美美学化妆","https_head":"https://tencent.example.com/head","tweetinfo":[{"id":"880001"}]}})";
// The Renren sign-in uses name for both username and nickName and takes the third avatar's url, so
// a list of two avatars makes it fail.
const std::string renrenRecord =
    R"({"response":{"id":385201764,"name":"人人小雅","avatar":[{"url":"t"},{"url":"h"},{"url":"https://renren.example.com/MAIN.jpg"},{"url":"l"}]}})";
const char* const loginFailed = "提示/登录失败，请稍后再试/确定";

class LoginScreenTest : public MemberScreenTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the fixture's transport exists before the replies are
        // registered on it.
        MemberScreenTest::SetUp();
        loop().setWallTime(now);
        transport->respond("/Login", reply(200, memberReply));
        transport->respond("/SNSLogin", reply(200, snsMemberReply));
        transport->respond("/GetDetail", reply(200, memberReply));
        transport->respond("/2/users/show.json", reply(200, sinaProfile));
        transport->respond("/api/user/info", reply(200, tencentProfile));
        transport->respond("/oauth/token",
                           reply(200, R"({"access_token":"rr-token","user":{"id":385201764}})"));
        transport->respond("/v2/user/get", reply(200, renrenRecord));
        // Serves the Renren login page that RenrenLoginPage::signIn later completes.
        testing_support::RenrenLoginPage::serve(*transport);
    }

    std::shared_ptr<BRVLoginViewController>
    openLogin(std::vector<std::shared_ptr<ui::ViewController>> below = {}) {
        // The login screen is pushed last, so below.back() becomes the screen waiting under it;
        // with an empty list it opens straight over the fixture's current screen.
        below.push_back(make<BRVLoginViewController>("BRVLoginViewController"));
        return open<BRVLoginViewController>(std::move(below));
    }

    void logIn(const BRVLoginViewController& screen, std::string_view account, std::string_view password) {
        fill(screen, "m_textField_username", account);
        fill(screen, "m_textField_password", password);
        // Taps the button by its title, which submits whatever the two fields now hold.
        tap("登录");
    }

    // A touch on the social button, the loop left to run later.
    void touchSocialButton(BRVLoginViewController& screen, int tag) {
        // The social buttons are found by tag, using the BRVLoginViewController::Sina, Tencent and
        // Renren values.
        auto button = screen.view()->viewWithTag(tag);
        ASSERT_TRUE(button);
        // Converted to window coordinates, because sendTouch hit-tests from the window.
        auto centre = button->convertPointTo(button->bounds().center(), nullptr);
        window->sendTouch(ui::TouchPhase::Began, centre, loop().uptime());
        window->sendTouch(ui::TouchPhase::Ended, centre, loop().uptime());
    }
    void pressSocialButton(BRVLoginViewController& screen, int tag) {
        // Unlike touchSocialButton, this runs the loop for a second, so the chain started by the
        // touch gets to proceed.
        touchSocialButton(screen, tag);
        driver->advance(1);
    }

    static void storeSinaRecord(double expiry = now + 3600) {
        // The true flag stores the Sina record and false the Tencent one, matching authData(true)
        // and authData(false). The default expiry is one hour after now.
        OauthUtility::storeAuthData(true, {{OauthUtility::sinaAccessTokenKey, "sina-token"},
                                           {OauthUtility::sinaExpirationDateKey, expiry},
                                           {OauthUtility::sinaUserIDKey, "5728361094"}});
    }
    static void storeTencentRecord() {
        OauthUtility::storeAuthData(false, {{OauthUtility::tencentAccessTokenKey, "tx-token"},
                                            {OauthUtility::tencentExpirationDateKey, now + 3600},
                                            {OauthUtility::tencentUserIDKey, "meimei"},
                                            {OauthUtility::tencentOpenidKey, "OPENID1"}});
    }

    std::vector<Query> snsLogins() const {
        std::vector<Query> queries;
        // One query per /SNSLogin request, in the order they were sent.
        for (auto& order : requestsTo("/SNSLogin"))
            queries.push_back(queryOf(order));
        return queries;
    }

    // The authorization view on the window, if one is shown.
    bool authorizationShown(const char* className) const {
        // Looks only two levels deep, at the subviews of the window's own subviews.
        for (auto& layer : window->subviews()) {
            for (auto& view : layer->subviews()) {
                if (view->className() == className)
                    return true;
            }
        }
        return false;
    }

    static std::vector<std::string> googleLabels() {
        std::vector<std::string> labels;
        // Only sendEvent calls count; each is expected to carry a text label.
        for (auto& call : services::ServiceRecorder::shared().calls(services::GoogleAnalytics::clientName)) {
            if (call.operation == "sendEvent")
                labels.push_back(*call.arguments["label"].text());
        }
        return labels;
    }
};

TEST_F(LoginScreenTest, TheChecksRunInOrderOnTrimmedTextsAndOnlyPassingTextsAreSent) {
    // The string is 244 'a' characters plus the 12 of "@example.com", 256 in all; prefixing "a"
    // gives the 257-character case.
    const std::string address256 = std::string(256 - 12, 'a') + "@example.com";
    const char* format = "温馨提示/密码不符合规格：最少6位，最多255位，不包含特殊字符/确定";
    const char* refused = "提示/用户名或密码错误/确定";
    struct Case {
        const char* what;
        std::string account, password, alert;
        Query sent;
    };
    // Each row expects the first check that fails. Only the last two rows pass every check and get
    // sent: the 256-character address shows that exactly 256 is allowed, and the mobile row shows
    // that both fields are trimmed.
    const std::vector<Case> cases = {
        {"white space only", "   ", "secret12", "温馨提示/Email或手机号码必须填写/确定", {}},
        {"257 characters, no address",
         std::string(257, 'a'),
         "secret12",
         "温馨提示/Email或手机号码不符合标准/确定",
         {}},
        {"an address of 257", "a" + address256, "secret12", "温馨提示/Email不能超过256字/确定", {}},
        {"no password", "ann@example.com", "   ", "温馨提示/密码必须填写/确定", {}},
        {"five characters", "ann@example.com", "abcde", format, {}},
        {"an inner space", "ann@example.com", "abc def12", format, {}},
        {"an address of 256",
         address256,
         "secret12",
         refused,
         {{"username", address256}, {"password", "secret12"}}},
        {"a mobile number, trimmed",
         " 13800138000 ",
         "  secret12 ",
         refused,
         {{"username", "13800138000"}, {"password", "secret12"}}},
    };
    // With a 404 reply, every row that is sent ends in the refused-login alert and leaves the
    // screen open, so the same screen serves every row.
    transport->respond("/Login", reply(404, ""));
    auto screen = openLogin();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        size_t before = requestsTo("/Login").size();
        logIn(*screen, row.account, row.password);
        EXPECT_EQ(alert(), row.alert);
        auto sent = requestsTo("/Login");
        // A passing row adds exactly one request and a refused row adds none.
        ASSERT_EQ(sent.size(), before + (row.sent.empty() ? 0 : 1));
        for (const auto& [key, value] : row.sent)
            EXPECT_EQ(queryOf(sent.back())[key], value) << key;
        dismissAlert();
        EXPECT_EQ(topScreen(), screen);
    }
}

TEST_F(LoginScreenTest, AnEmptyDeviceTokenIsLeftOutOfTheLogin) {
    // The expected keys are listed in sorted order. An empty token leaves the deviceToken key out
    // entirely.
    for (auto [deviceToken, keys] : {std::pair{"", std::vector<std::string>{"password", "token", "username"}},
                                     {"d3v1c3", {"deviceToken", "password", "token", "username"}}}) {
        BRVDataInterface::setCommonParam("deviceToken", deviceToken);
        logIn(*openLogin(), "ann@example.com", "secret12");
        std::vector<std::string> sent;
        for (auto& [key, value] : queryOf(requestsTo("/Login").back()))
            sent.push_back(key);
        EXPECT_EQ(sent, keys);
        // Resets the stack so that the next row opens a fresh login screen.
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }
}

TEST_F(LoginScreenTest, ALoginReturnsToTheWaitingScreenElseOpensThePersonalCentreAndTheMenu) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<ui::ViewController>> below;
        bool social;
        bool returns;
    };
    // An empty list means the login opened from the menu, where success builds the personal
    // centre. A screen left waiting below means the login returns to it, as with the plain screen
    // over the time slots.
    std::vector<Case> cases = {
        {"password, from the menu", {}, false, false},
        {"password, from the product", {std::make_shared<member_testing::ProductInfoScreen>()}, false, true},
        {"password, over the time slots",
         {std::make_shared<member_testing::TimeSelectScreen>(),
          std::make_shared<testing_support::PlainScreen>()},
         false,
         true},
        {"Sina, from the menu", {}, true, false},
        {"Sina, from the product", {std::make_shared<member_testing::ProductInfoScreen>()}, true, true},
    };
    for (auto& row : cases) {
        SCOPED_TRACE(row.what);
        show(std::make_shared<testing_support::PlainScreen>("home"));
        // Each row starts logged out, with a valid Sina record so the Sina button skips
        // authorization, and with link calls and recorded analytics cleared so that only this
        // login is counted.
        BRVStatusUtility::removeUserData();
        storeSinaRecord();
        auto waiting = row.below.empty() ? std::shared_ptr<ui::ViewController>(home) : row.below.back();
        auto screen = openLogin(row.below);
        links->calls.clear();
        services::ServiceRecorder::shared().clear();
        if (row.social)
            pressSocialButton(*screen, BRVLoginViewController::Sina);
        else
            logIn(*screen, "ann@example.com", "secret12");
        // Runs the loop once more, so the login reply is handled and the navigation finishes.
        driver->advance(1);

        EXPECT_TRUE(BRVStatusUtility::isUserLogin());
        EXPECT_EQ(alert(), "");
        if (row.returns) {
            EXPECT_EQ(topScreen(), waiting);
            EXPECT_EQ(links->calls, std::vector<std::string>{});
        } else {
            EXPECT_EQ(topScreen()->className(), "BRVPersonalCenterViewController");
            EXPECT_EQ(topScreen()->navigationController()->viewControllers().size(), 1u) << "a new stack";
            EXPECT_EQ(links->calls, (std::vector<std::string>{"setCentre", "toggleDrawer", "refreshMenu"}));
            EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
        }
        // Exactly one analytics event is sent per login, and its label depends on the method used.
        EXPECT_EQ(googleLabels(), std::vector<std::string>{row.social ? "登录-新浪" : "登录-手机、邮箱"});
    }
}

TEST_F(LoginScreenTest, ARefusedOrFailedLoginKeepsTheScreenWithItsTexts) {
    auto screen = openLogin();
    for (auto [status, shown] :
         {std::pair{404, "提示/用户名或密码错误/确定"}, {500, "温馨提示/网络连接异常，请稍后再试/确定"}}) {
        transport->respond("/Login", reply(status, ""));
        logIn(*screen, "ann@example.com", "secret12");
        EXPECT_EQ(alert(), shown);
        dismissAlert();
        EXPECT_EQ(topScreen(), screen);
        EXPECT_FALSE(BRVStatusUtility::isUserLogin());
    }
    transport->failWith("/Login", net::HttpError::TimedOut);
    // The fields still hold the last texts, so tapping alone resends them; a timeout ends in
    // loginFailed, an alert different from the one for 500.
    tap("登录");
    EXPECT_EQ(alert(), loginFailed);
}

TEST_F(LoginScreenTest, WeiboSignInSkipsTheAuthorizationWithAValidRecordAndSendsTheProfile) {
    struct Case {
        const char* what;
        int button;
        void (*store)();
        const char* profilePath;
        Query profileQuery;
        Query signIn;
    };
    // The profile URLs start with the full prefix and end in "?", so the profile query travels in
    // the URL. Every sign-in field comes from the canned profile, plus the token t0k.
    const Case cases[] = {
        {"Sina",
         BRVLoginViewController::Sina,
         [] { storeSinaRecord(); },
         "https://sina.example.com/2/users/show.json?",
         {{"access_token", "sina-token"}, {"uid", "5728361094"}},
         {{"snsType", "SinaWeibo"},
          {"snsUserID", "5728361094"},
          {"username", "xiaoya"},
          {"nickName", "小雅爱化妆"},
          {"userImageUrl", "https://sina.example.com/180.jpg"},
          {"token", "t0k"}}},
        {"Tencent",
         BRVLoginViewController::Tencent,
         storeTencentRecord,
         "https://tencent.example.com/api/user/info?",
         {{"oauth_version", "2.a"},
          {"scope", "all"},
          {"openid", "OPENID1"},
          {"clientip", "192.168.1.100"},
          {"oauth_consumer_key", "801375264"},
          {"access_token", "tx-token"}},
         {{"snsType", "Tencent"},
          {"snsUserID", "880001"},
          {"username", "meimei"},
          {"nickName", "美美学化妆"},
          {"userImageUrl", "https://tencent.example.com/head/100"},
          {"token", "t0k"}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        show(std::make_shared<testing_support::PlainScreen>("home"));
        row.store();
        auto screen = openLogin({std::make_shared<member_testing::ProductInfoScreen>()});
        size_t before = transport->requests().size();
        pressSocialButton(*screen, row.button);
        auto sent = transport->requests();
        // A valid record skips the authorization page, so exactly two requests go out: the
        // profile, then the sign-in.
        ASSERT_EQ(sent.size(), before + 2) << "the profile, then the sign-in";
        EXPECT_TRUE(sent[before].url.starts_with(row.profilePath)) << sent[before].url;
        EXPECT_EQ(queryOf(sent[before]), row.profileQuery);
        EXPECT_EQ(queryOf(sent[before + 1]), row.signIn);
        EXPECT_FALSE(authorizationShown("SinaWeiboAuthorizeView") ||
                     authorizationShown("TencentWeiboAuthorizeView"));
    }
}

TEST_F(LoginScreenTest, AnExpiredRecordIsRemovedAndTheAuthorizationPageShown) {
    storeSinaRecord(now - 1);
    auto screen = openLogin();
    pressSocialButton(*screen, BRVLoginViewController::Sina);
    // The expired record is deleted before the authorization page is requested once, and no
    // profile is fetched.
    EXPECT_FALSE(OauthUtility::authData(true).has_value());
    EXPECT_TRUE(authorizationShown("SinaWeiboAuthorizeView"));
    EXPECT_EQ(requestsTo("/oauth2/authorize").size(), 1u);
    EXPECT_TRUE(requestsTo("/users/show.json").empty());
}

TEST_F(LoginScreenTest, RenrenSignsInThroughItsLoginPageThenItsRecord) {
    auto screen = openLogin({std::make_shared<member_testing::ProductInfoScreen>()});
    pressSocialButton(*screen, BRVLoginViewController::Renren);
    // Completing the served page leads to the /oauth/token and /v2/user/get replies, which then
    // produce the sign-in.
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn());
    driver->advance(1);
    ASSERT_EQ(snsLogins().size(), 1u);
    EXPECT_EQ(snsLogins()[0], (Query{{"snsType", "Renren"},
                                     {"snsUserID", "385201764"},
                                     {"username", "人人小雅"},
                                     {"nickName", "人人小雅"},
                                     {"userImageUrl", "https://renren.example.com/MAIN.jpg"},
                                     {"token", "t0k"}}));
    EXPECT_TRUE(BRVStatusUtility::isUserLogin());
}

TEST_F(LoginScreenTest, AProfileThatLacksAValueEndsInTheFailureThatClearsEverySignIn) {
    struct Case {
        const char* what;
        int button;
        const char* path;
        std::string body;
    };
    // Each row breaks exactly one reply: a profile error, a body that is not JSON, or a list too
    // short to supply a value.
    const Case cases[] = {
        {"a Sina error", BRVLoginViewController::Sina, "/2/users/show.json", R"({"error_code":21332})"},
        {"a Sina reply that is no JSON", BRVLoginViewController::Sina, "/2/users/show.json", "<html>"},
        {"an empty tweetinfo", BRVLoginViewController::Tencent, "/api/user/info",
         R"({"data":{"name":"m","nick":"美","https_head":"h","tweetinfo":[]}})"},
        {"a short avatar list", BRVLoginViewController::Renren, "/v2/user/get",
         R"({"response":{"id":1,"name":"n","avatar":[{"url":"t"},{"url":"h"}]}})"},
    };
    auto& renren = services::RenrenClient::shared();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Both records are stored again on each row, because the failure removes them.
        storeSinaRecord();
        storeTencentRecord();
        transport->respond(row.path, reply(200, row.body));
        auto screen = openLogin();
        pressSocialButton(*screen, row.button);
        // Runs on every row but only matters for the Renren row; its result is ignored.
        testing_support::RenrenLoginPage::signIn();
        driver->advance(1);
        EXPECT_EQ(alert(), loginFailed);
        EXPECT_TRUE(snsLogins().empty());
        // The failure clears both Weibo records and the Renren login, whichever button started it.
        EXPECT_FALSE(OauthUtility::authData(true) || OauthUtility::authData(false));
        EXPECT_FALSE(renren.isLoggedIn());
        dismissAlert();
    }
}

TEST_F(LoginScreenTest, ANewChainDropsTheProfileRequestOfTheOneBefore) {
    storeSinaRecord();
    storeTencentRecord();
    auto screen = openLogin({std::make_shared<member_testing::ProductInfoScreen>()});
    touchSocialButton(*screen, BRVLoginViewController::Sina);
    // Both touches land before the loop runs. The Sina chain is dropped without its profile
    // request ever going out, and only the Tencent sign-in is sent.
    touchSocialButton(*screen, BRVLoginViewController::Tencent);
    driver->advance(1);
    EXPECT_TRUE(requestsTo("/users/show.json").empty());
    ASSERT_EQ(snsLogins().size(), 1u);
    EXPECT_EQ(snsLogins()[0]["snsType"], "Tencent");
}

TEST_F(LoginScreenTest, ClosingTheTencentPageThenPressingSinaSignsInWithSina) {
    storeSinaRecord();
    auto screen = openLogin({std::make_shared<member_testing::ProductInfoScreen>()});
    // No Tencent record is stored, so the Tencent button opens its authorization view instead of
    // signing in.
    pressSocialButton(*screen, BRVLoginViewController::Tencent);
    ASSERT_TRUE(authorizationShown("TencentWeiboAuthorizeView"));
    std::shared_ptr<ui::View> close;
    for (auto& layer : window->subviews()) {
        for (auto& view : layer->subviews()) {
            if (auto tencent = std::dynamic_pointer_cast<TencentWeiboAuthorizeView>(view))
                close = tencent->closeButton();
        }
    }
    ASSERT_TRUE(driver->tap(close));
    driver->advance(1);
    // After the Tencent page is closed, the stored Sina record lets the Sina button sign in
    // directly.
    pressSocialButton(*screen, BRVLoginViewController::Sina);
    ASSERT_EQ(snsLogins().size(), 1u);
    EXPECT_EQ(snsLogins()[0]["snsType"], "SinaWeibo");
}

TEST_F(LoginScreenTest, AnAuthorizationPageOrProfileThatCannotBeReachedEndsInTheFailedLogin) {
    struct Case {
        const char* what;
        int button;
        const char* failingPath;
        const char* shownView;
    };
    for (auto const& [what, button, failingPath, shownView] : {
             Case{"Sina page", BRVLoginViewController::Sina, "/oauth2/authorize", "SinaWeiboAuthorizeView"},
             Case{"Tencent page", BRVLoginViewController::Tencent, "/cgi-bin/oauth2/authorize",
                  "TencentWeiboAuthorizeView"},
             Case{"Sina profile", BRVLoginViewController::Sina, "/2/users/show.json", nullptr},
             Case{"Tencent profile", BRVLoginViewController::Tencent, "/api/user/info", nullptr},
         }) {
        SCOPED_TRACE(what);
        OauthUtility::removeAuthData(true);
        OauthUtility::removeAuthData(false);
        // The page rows store no record, so the authorization view opens and its page fails to
        // load. The profile rows store the matching record, so the chain goes straight to the
        // failing profile request.
        if (!shownView && button == BRVLoginViewController::Sina)
            storeSinaRecord();
        if (!shownView && button == BRVLoginViewController::Tencent)
            storeTencentRecord();
        transport->failWith(failingPath, net::HttpError::NoConnection);
        auto screen = openLogin();
        pressSocialButton(*screen, button);
        EXPECT_EQ(alert(), loginFailed);
        dismissAlert();
        if (shownView) {
            EXPECT_FALSE(authorizationShown(shownView)) << "the blank page is closed";
        }
        EXPECT_TRUE(snsLogins().empty());
        EXPECT_EQ(topScreen(), screen);
    }
}

// A failed Renren login shows nothing; the button starts it again.
TEST_F(LoginScreenTest, ARenrenPageThatCannotBeReachedClosesWithoutAWord) {
    transport->failWith("/oauth/authorize", net::HttpError::NoConnection);
    auto screen = openLogin();
    pressSocialButton(*screen, BRVLoginViewController::Renren);
    EXPECT_EQ(services::RenrenClient::shared().loginView(), nullptr);
    EXPECT_EQ(alert(), "");
    EXPECT_EQ(topScreen(), screen);

    // Serving the page again lets the second press reach it and sign in.
    testing_support::RenrenLoginPage::serve(*transport);
    pressSocialButton(*screen, BRVLoginViewController::Renren);
    ASSERT_TRUE(testing_support::RenrenLoginPage::signIn());
    driver->advance(1);
    ASSERT_EQ(snsLogins().size(), 1u);
    EXPECT_EQ(snsLogins()[0]["snsType"], "Renren");
}

TEST_F(LoginScreenTest, AScreenThatGoesCancelsItsProfileRequest) {
    storeSinaRecord();
    auto screen = openLogin({std::make_shared<member_testing::ProductInfoScreen>()});
    std::weak_ptr<BRVLoginViewController> gone = screen;
    // The chain starts, then the screen is popped and released before the loop runs.
    touchSocialButton(*screen, BRVLoginViewController::Sina);
    navigation->popViewController(false);
    screen.reset();
    driver->advance(1);
    // The expired weak pointer shows that nothing pending keeps the screen alive, and no sign-in
    // follows.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(snsLogins().empty());
}

TEST_F(LoginScreenTest, RegisterBackAndForgottenPasswordFollowTheWaitingScreen) {
    auto fromMenu = openLogin();
    links->calls.clear();
    tap("注册新账号");
    // Opened from the menu, register goes through the drawer links, and back only toggles the
    // drawer.
    EXPECT_EQ(links->calls, (std::vector<std::string>{"toggleDrawer", "openRegistrationFromMenu"}));
    drawer->closeDrawer(false);
    driver->advance(1);
    links->calls.clear();
    ASSERT_TRUE(driver->tap(fromMenu->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    EXPECT_EQ(links->calls, std::vector<std::string>{"toggleDrawer"});
    driver->advance(1);

    show(std::make_shared<testing_support::PlainScreen>("home"));
    auto product = std::make_shared<member_testing::ProductInfoScreen>();
    auto screen = openLogin({product});
    // Opened over a waiting screen, register and forgotten password push their own screens, and
    // back returns to the product.
    tap("注册新账号");
    EXPECT_EQ(topScreen()->className(), "BRVRegisterViewController");
    navigation->popViewController(false);
    tap("忘记密码？");
    EXPECT_EQ(topScreen()->className(), "BRVForgetPasswordViewController");
    navigation->popViewController(false);
    driver->advance(1);
    ASSERT_TRUE(driver->tap(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    driver->advance(1);
    EXPECT_EQ(topScreen(), product);
}

} // namespace
