/*
 * Drives the social sign-in and posting code against a local HTTPS server that plays Sina Weibo,
 * Tencent Weibo and Renren. SetUp writes the server's authority certificate to a scratch file,
 * adds it to the HTTP client's trust and points the app's host settings at the server. Most tests
 * send requests through exchange, which tags a request, makes the shared Ends its delegate and
 * waits until one more ending is recorded. The web-view tests instead type into real sign-in pages
 * through a UiDriver and wait on delegate counters. Each token pushed to m_tokens is searched for
 * in the log captured by SetUp's sink, and TearDown fails the test on a hit.
 */
#include "member/OauthUtility.h"
#include "member/SinaWeiboAuthorizeView.h"
#include "member/TencentWeiboAuthorizeView.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/ui/Window.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/SignInPage.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace testing_support;
using standin::Network;
using standin::SocialNetworks;

// App keys the server is given in configureStandIn; SetUp also hands the Sina and Tencent ones to
// the app's settings, so the sign-in pages see the same client_id the server was configured with.
constexpr const char* sinaAppKey = "2948617350";
constexpr const char* tencentAppKey = "801375264";
constexpr const char* renrenApiKey = "9f4b3c54c88107c6ad4399c623f8be58";
constexpr const char* renrenSecretKey = "e7583850d5ab251909ea491578471dd9";
// Client address sent as the clientip field of the Tencent requests.
constexpr const char* clientAddress = "192.168.1.100";

// Hears how requests end; keeps them in the order they ended.
struct Ends : net::HttpRequestDelegate {
    // Each ending is appended with whether it finished or failed, so exchange can spot a new
    // ending by the vector growing.
    void requestFinished(const net::HttpRequestPtr& request) override { ended.push_back({request, true}); }
    void requestFailed(const net::HttpRequestPtr& request) override { ended.push_back({request, false}); }
    // Refusing redirects keeps a 303 and its Location header visible to the test instead of having
    // it followed.
    bool requestShouldRedirect(const net::HttpRequestPtr&, const std::string&) override { return false; }

    struct End {
        net::HttpRequestPtr request;
        bool finished;
    };
    // A reference returned by exchange points into this vector and is read only before the next
    // exchange, since appending may move the elements.
    std::vector<End> ended;
};

// Counts Sina logins and records the description of each failure's "error" entry, which the
// unloadable-page test compares with NoConnection's description.
struct SinaLogins : SinaWeiboAuthorizeViewDelegate {
    void authorizeDidLoginView(SinaWeiboAuthorizeView&) override { ++logins; }
    void authorizeView(SinaWeiboAuthorizeView&, const core::Dictionary& errorInfo) override {
        failures.push_back(errorInfo.get("error").description());
    }
    int logins{0};
    std::vector<std::string> failures;
};

struct TencentLogins : TencentWeiboAuthorizeViewDelegate {
    void authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) override {
        ++logins;
        // True when the web view had already stopped loading as the login was reported; the token
        // test expects that.
        hiddenFirst = !view.webView()->isLoading();
    }
    void authorizeView(TencentWeiboAuthorizeView&, const core::Dictionary&) override {}
    void authorizeViewDidCancel(TencentWeiboAuthorizeView&) override {}
    int logins{0};
    bool hiddenFirst{false};
};

// Records Renren login outcomes as strings in order and keeps the last user record, whose turning
// non-nil the Renren test waits on.
struct RenrenEvents : services::RenrenDelegate {
    void renrenDidLogin() override { events.push_back("login"); }
    void renrenDidFailLogin(const std::string& error) override { events.push_back("loginFailed " + error); }
    void renrenRequestDidSucceed(const core::Value& user) override { record = user; }
    std::vector<std::string> events;
    core::Value record;
};

// The stand-in with its social networks on one HTTPS port, trusted through its authority's file.
class SocialIntegrationTest : public IntegrationTest {
protected:
    void configureStandIn(standin::StandInOptions& options) override {
        // Port 0 lets the server pick a free port, read back later through socialPorts.
        options.socialPorts = {0};
        options.socialKeys = {sinaAppKey, tencentAppKey, renrenApiKey, renrenSecretKey};
    }
    void SetUp() override {
        IntegrationTest::SetUp();
        // TlsTrust takes a file path, so the authority must be on disk before trust is added.
        ASSERT_TRUE(core::writeFileAtomically(authorityFile(), server->certificateAuthorityPem()));
        ASSERT_TRUE(net::TlsTrust::addCertificateFile(authorityFile()));
        // Points every social host setting at the local port so the app's own URL builders, such
        // as getSinaOauthUrl, reach this server.
        for (const char* key :
             {"sinaWeiboApiHost", "sinaWeiboUploadHost", "tencentWeiboOpenHost", "renrenApiHost"})
            core::Settings::set(key, socialHost());
        core::Settings::set("sinaWeiboAppKey", sinaAppKey);
        core::Settings::set("tencentWeiboAppKey", tencentAppKey);
        // The mutex guards m_log because the tests also read it, under the same lock, while
        // requests may still be logging.
        core::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(m_logMutex);
            m_log += std::string(line) + "\n";
        });
    }
    void TearDown() override {
        // The sink is removed first so nothing writes m_log while it is scanned; Renren state,
        // visible alerts and trust are reset so the next test starts without them.
        core::Log::setSink({});
        services::RenrenClient::shared().reset();
        ui::AlertView::removeAllVisible();
        net::TlsTrust::reset();
        IntegrationTest::TearDown();
        // Each collected token must be absent from the whole captured log; a hit fails the test
        // here rather than at the line that logged it.
        for (const auto& token : m_tokens)
            EXPECT_EQ(m_log.find(token), std::string::npos) << "a token was logged";
    }

    std::filesystem::path authorityFile() const { return m_folder / "authority.pem"; }
    std::string socialHost() const { return "127.0.0.1:" + std::to_string(server->socialPorts().at(0)); }
    std::string socialURL(const std::string& path) const { return "https://" + socialHost() + path; }

    // Has the server issue a token for the network directly, with no sign-in, and remembers it for
    // the log check.
    std::string token(Network network) {
        m_tokens.push_back(server->state().social.issueToken(network));
        return m_tokens.back();
    }

    // Sends the request and waits for its ending.
    const Ends::End& exchange(const net::HttpRequestPtr& request, int tag = 0) {
        request->setTag(tag);
        request->setDelegate(ends);
        request->startAsynchronous();
        // Waits for the vector to grow past its size at this point; the newest ending is taken to
        // be this request's, as only one request is in flight at a time.
        size_t before = ends->ended.size();
        EXPECT_TRUE(waitUntil("the request to end", [&] { return ends->ended.size() > before; }));
        return ends->ended.back();
    }

    static core::Value json(const net::HttpRequest& request) {
        // Falls back to an empty Value when the body is not JSON, so the checks still have a Value
        // to index.
        return core::Value::fromJSON(request.responseText()).value_or(core::Value());
    }

    static net::FileField picture() {
        // An 8×8 image with every byte 180, alpha included, encoded at full quality as the
        // multipart part named pic; tests compare the bytes of two calls, so the encoding must
        // come out the same each time.
        gfx::Image image(8, 8, std::vector<uint8_t>(8 * 8 * 4, 180));
        return {"pic", "share.jpg", "image/jpeg", image.encodeJpeg(1.0)};
    }

    // Shared so each request can hold it as its delegate.
    std::shared_ptr<Ends> ends = std::make_shared<Ends>();
    std::vector<std::string> m_tokens;

    std::mutex m_logMutex;
    std::string m_log;

private:
    // Holds authority.pem for the test's lifetime.
    testing_support::ScratchFolder m_folder{"social"};
};

TEST_F(SocialIntegrationTest, TheHttpClientTrustsOnlyTheNamedAuthorityBesideTheSystems) {
    auto profile = [&](const std::string& host) {
        return net::HttpRequest::create("https://" + host + "/2/users/show.json?uid=1&access_token=none");
    };
    auto port = std::to_string(server->socialPorts().at(0));
    // The token "none" is refused, so a 400 with the server's error code shows the TLS handshake
    // and request went through; the tag shows it is the same request that came back.
    const auto& byAddress = exchange(profile("127.0.0.1:" + port), 1);
    EXPECT_TRUE(byAddress.finished);
    EXPECT_EQ(byAddress.request->tag(), 1);
    EXPECT_EQ(byAddress.request->statusCode(), 400);
    EXPECT_EQ(json(*byAddress.request)["error_code"].intValue(), 21332);
    // The certificate is accepted under the name localhost too.
    EXPECT_EQ(exchange(profile("localhost:" + port), 2).request->statusCode(), 400);

    // Dropping the added authority leaves only the system's, which do not vouch for this server,
    // so the handshake fails and the request ends in requestFailed.
    net::TlsTrust::reset();
    const auto& untrusted = exchange(profile("127.0.0.1:" + port), 3);
    EXPECT_FALSE(untrusted.finished);
    EXPECT_EQ(untrusted.request->error(), net::HttpError::NoConnection);
    // Adding a file that does not exist reports false.
    EXPECT_FALSE(net::TlsTrust::addCertificateFile(authorityFile().string() + ".missing"));
}

TEST_F(SocialIntegrationTest, SignInPagesRedirectOnlyForTheDemoAccountTheAppsKeyAndRedirectAddress) {
    // One row per attempt: the change made to the authorize query, the status expected for the
    // page and for the form post, and the password typed.
    struct Case {
        const char* what;
        bool isSina;
        std::optional<core::Dictionary> change;
        int pageStatus;
        std::string password;
        int signInStatus;
    };
    // Sina's demo password is used in every row, Tencent's included, so the Tencent rows reach 303
    // only while both demo accounts share it.
    auto password = SocialNetworks::account(Network::Sina).password;
    // Only an unchanged query with the right password redirects (303); a wrong password shows the
    // form again with 200, and a changed client_id, redirect_uri or response_type is refused with
    // 400 for both page and post.
    const Case cases[] = {
        {"Sina", true, std::nullopt, 200, password, 303},
        {"Tencent", false, std::nullopt, 200, password, 303},
        {"a wrong password", true, std::nullopt, 200, password + "x", 200},
        {"another app", true, core::Dictionary{{"client_id", "1234567890"}}, 400, password, 400},
        {"another redirect", false,
         core::Dictionary{{"redirect_uri", "http://evil.example.com/default.aspx"}}, 400, password, 400},
        {"a code grant", true, core::Dictionary{{"response_type", "code"}}, 400, password, 400},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto network = row.isSina ? Network::Sina : Network::Tencent;
        std::string base = socialURL(row.isSina ? "/oauth2/authorize" : "/cgi-bin/oauth2/authorize/ios");
        core::Dictionary params{{"client_id", row.isSina ? sinaAppKey : tencentAppKey},
                                {"response_type", "token"},
                                {"redirect_uri", OauthUtility::redirectURI()},
                                {"display", "mobile"}};
        // An override replaces one entry of the default query, e.g. response_type token becomes
        // code in the code-grant row.
        for (const auto& [key, value] : row.change.value_or(core::Dictionary{}))
            params.set(key, value);
        const auto& page = exchange(net::HttpRequest::create(OauthUtility::generateURL(base, params)));
        ASSERT_EQ(page.request->statusCode(), row.pageStatus);
        // A shown form must have the account field, a password field and the authorize button.
        if (row.pageStatus == 200) {
            auto html = page.request->responseText();
            for (const char* field : {"name=\"account\"", "type=\"password\"", ">授权</button>"})
                EXPECT_NE(html.find(field), std::string::npos) << field;
        }

        // The form's post: the request's fields and the account's.
        auto signIn = net::HttpRequest::create(base);
        // The post repeats every query entry as a form field, so the server judges the same
        // client_id, redirect_uri and response_type on the post as on the page.
        for (const auto& [key, value] : params)
            signIn->addPostValue(key, value.description());
        signIn->addPostValue("account", SocialNetworks::account(network).name);
        signIn->addPostValue("password", row.password);
        const auto& end = exchange(signIn);
        ASSERT_EQ(end.request->statusCode(), row.signInStatus);
        // Any answer but a redirect must carry no Location header, so no token leaves by that
        // route.
        if (row.signInStatus != 303) {
            EXPECT_EQ(end.request->responseHeader("Location"), std::nullopt);
            continue;
        }
        auto location = end.request->responseHeader("Location").value_or("");
        // The token travels in the fragment after the app's redirect URI.
        EXPECT_TRUE(location.starts_with(OauthUtility::redirectURI() + "#access_token=")) << location;
        // Everything after # is parsed as key=value pairs; Sina names the user uid and Tencent
        // openid, and either must equal the demo account's id.
        auto items = OauthUtility::createDicforAccesstoken(location.substr(location.find('#') + 1));
        m_tokens.push_back(items["access_token"].description());
        EXPECT_EQ(items[row.isSina ? "uid" : "openid"].description(), SocialNetworks::account(network).id);
    }
}

// The views show the pages on the web engine; the member types into them. The redirect that carries the
// token is caught and refused, so it never reaches the web host.
TEST_F(SocialIntegrationTest, AuthorizationViewsCatchTheTokenOfASignInOnThePageAndItOpensTheProfiles) {
    services::WebView::setPageFactory({});
    UiDriver::prepareUi();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    // The driver types into what the window shows, so the window is made key and visible first.
    UiDriver driver(window);

    auto sinaLogins = std::make_shared<SinaLogins>();
    auto sinaView = SinaWeiboAuthorizeView::create(std::nullopt, sinaLogins);
    sinaView->show();
    // SignInPage fills the page the view shows; the view catches the redirect and reports through
    // authorizeDidLoginView.
    ASSERT_TRUE(SignInPage::signIn(driver, Network::Sina));
    ASSERT_TRUE(waitUntil(
        "the Sina Weibo sign-in", [&] { return sinaLogins->logins == 1; }, SignInPage::pageSeconds));
    // true selects the stored Sina authorization, false the Tencent one.
    ASSERT_TRUE(OauthUtility::isAuthValid(true));
    auto sina = *OauthUtility::authData(true);
    m_tokens.push_back(sina[OauthUtility::sinaAccessTokenKey].description());
    EXPECT_EQ(sina[OauthUtility::sinaUserIDKey].description(), "5728361094");
    sinaView->hide();

    // The stored token and uid open the user's profile, proving the view kept a token the server
    // accepts.
    auto sinaProfile =
        OauthUtility::generateURL(socialURL("/2/users/show.json"),
                                  core::Dictionary{{"access_token", sina[OauthUtility::sinaAccessTokenKey]},
                                                   {"uid", sina[OauthUtility::sinaUserIDKey]}});
    const auto& sinaReply = exchange(net::HttpRequest::create(sinaProfile), 1);
    auto user = json(*sinaReply.request);
    EXPECT_EQ(user["screen_name"].description(), "小雅爱化妆");
    EXPECT_EQ(user["id"].description(), "5728361094");
    EXPECT_TRUE(user["avatar_large"].description().starts_with(socialURL("/sns/avatar/sina/")));

    auto tencentLogins = std::make_shared<TencentLogins>();
    auto tencentView = TencentWeiboAuthorizeView::create(std::nullopt, tencentLogins);
    tencentView->show();
    ASSERT_TRUE(SignInPage::signIn(driver, Network::Tencent));
    ASSERT_TRUE(waitUntil(
        "the Tencent Weibo sign-in", [&] { return tencentLogins->logins == 1; }, SignInPage::pageSeconds));
    EXPECT_TRUE(tencentLogins->hiddenFirst);
    ASSERT_TRUE(OauthUtility::isAuthValid(false));
    auto tencent = *OauthUtility::authData(false);
    m_tokens.push_back(tencent[OauthUtility::tencentAccessTokenKey].description());

    // Tencent's profile call needs the version, scope, openid, client address and app key besides
    // the token.
    auto tencentProfile = OauthUtility::generateURL(
        socialURL("/api/user/info"),
        core::Dictionary{{"oauth_version", "2.a"},
                         {"scope", "all"},
                         {"openid", tencent[OauthUtility::tencentOpenidKey]},
                         {"clientip", clientAddress},
                         {"oauth_consumer_key", tencentAppKey},
                         {"access_token", tencent[OauthUtility::tencentAccessTokenKey]}});
    const auto& tencentReply = exchange(net::HttpRequest::create(tencentProfile), 2);
    auto data = json(*tencentReply.request)["data"];
    EXPECT_EQ(data["nick"].description(), "美美学化妆");
    // size_t{0} picks the array-index overload; a plain 0 could also convert to a pointer key.
    EXPECT_FALSE(data["tweetinfo"][size_t{0}]["id"].description().empty());
    EXPECT_TRUE(data["https_head"].description().starts_with(socialURL("/sns/avatar/tencent/")));
    // Lets pending work run so its log lines reach the sink before the log is read.
    loop().runUntilIdle();
    std::lock_guard lock(m_logMutex);
    // The form post to Tencent's authorize path ended with 303, yet no request for the redirect
    // target /default.aspx was logged, so the view stopped the redirect before loading it.
    EXPECT_NE(m_log.find("stand-in: POST /cgi-bin/oauth2/authorize/ios 303"), std::string::npos) << m_log;
    EXPECT_EQ(m_log.find("/default.aspx"), std::string::npos) << "the redirect was sent";
}

// The named authority lets the page through; without it the page fails (the next test). The app's trust comes
// from its settings at the start, so each case has a process of its own.
TEST_F(SocialIntegrationTest, TheSignInPageLoadsOverHttpsWhenTheNamedAuthorityVouchesForIt) {
    services::WebView::setPageFactory({});
    struct Loads : services::WebViewDelegate {
        void didFinishLoad(services::WebView&) override { events.push_back("finish"); }
        void didFailLoad(services::WebView&, net::HttpError) override { events.push_back("fail"); }
        std::vector<std::string> events;
    };
    auto loads = std::make_shared<Loads>();
    auto view = std::make_shared<services::WebView>(ui::Rect{0, 0, 320, 480});
    view->setDelegate(loads);
    // getSinaOauthUrl is built from the host settings SetUp pointed at the local server, so the
    // page loads only while the added authority is trusted.
    view->loadRequest(services::WebRequest{OauthUtility::getSinaOauthUrl()});
    ASSERT_TRUE(waitUntil(
        "the trusted page", [&] { return !loads->events.empty(); }, SignInPage::pageSeconds));
    // Exactly one finish and no failure.
    EXPECT_EQ(loads->events, std::vector<std::string>{"finish"});
    EXPECT_EQ(view->title(), "新浪微博 · 授权");
}

// A page the engine cannot load (here: its certificate is not trusted) reaches the view's failure.
TEST_F(SocialIntegrationTest, AnAuthorizationPageTheEngineCannotLoadEndsInTheViewsFailure) {
    services::WebView::setPageFactory({});
    UiDriver::prepareUi();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    // Trust is reset before the view loads its page, so the engine cannot verify the server's
    // certificate.
    net::TlsTrust::reset();
    auto sinaLogins = std::make_shared<SinaLogins>();
    auto sinaView = SinaWeiboAuthorizeView::create(std::nullopt, sinaLogins);
    sinaView->show();
    ASSERT_TRUE(waitUntil(
        "the failure", [&] { return !sinaLogins->failures.empty(); }, SignInPage::pageSeconds));
    // The view passes the engine's failure on as an error described as NoConnection is.
    EXPECT_EQ(sinaLogins->failures, std::vector<std::string>{net::describe(net::HttpError::NoConnection)});
    EXPECT_EQ(sinaLogins->logins, 0);
}

TEST_F(SocialIntegrationTest, PicturePostsArriveWithTheirFieldsInOrderAndShowOnThePostsPage) {
    // The token comes straight from the server's state, so posting does not depend on a sign-in.
    auto sina = net::HttpRequest::create(OauthUtility::generateURL(
        socialURL("/2/statuses/upload.json"), core::Dictionary{{"access_token", token(Network::Sina)}}));
    sina->addPostValue("status", "学会了新妆容 http://school/mobile.ashx");
    // The picture is set after the status field, so it is expected as the last part.
    sina->setFile(picture());
    const auto& sinaEnd = exchange(sina, 1);
    ASSERT_EQ(sinaEnd.request->statusCode(), 200);
    EXPECT_TRUE(json(*sinaEnd.request)["error_code"].isMissing());

    auto tencent = net::HttpRequest::create(OauthUtility::generateURL(
        socialURL("/api/t/add_pic"), core::Dictionary{{"access_token", token(Network::Tencent)}}));
    // The fields in the order sent; the check below expects the server to keep that order and put
    // the picture last.
    const std::vector<std::pair<std::string, std::string>> tencentFields = {
        {"oauth_version", "2.a"},
        {"scope", "all"},
        {"oauth_consumer_key", tencentAppKey},
        {"openid", SocialNetworks::account(Network::Tencent).id},
        {"clientip", clientAddress},
        {"content", "预约了路演 <b>好期待</b>"},
        {"format", "json"}};
    for (const auto& [name, value] : tencentFields)
        tencent->addPostValue(name, value);
    tencent->setFile(picture());
    const auto& tencentEnd = exchange(tencent, 2);
    EXPECT_EQ(json(*tencentEnd.request)["errcode"].intValue(), 0);

    // The newest post comes first: posts[0] is Tencent's and posts[1] Sina's.
    auto posts = server->state().social.posts();
    ASSERT_EQ(posts.size(), 2u);
    auto names = [](const standin::SocialPost& post) {
        std::vector<std::string> result;
        for (const auto& part : post.parts)
            result.push_back(part.name);
        return result;
    };
    EXPECT_EQ(names(posts[1]), (std::vector<std::string>{"status", "pic"}));
    std::vector<std::string> expected;
    for (const auto& field : tencentFields)
        expected.push_back(field.first);
    expected.push_back("pic");
    EXPECT_EQ(names(posts[0]), expected);
    EXPECT_EQ(posts[0].field("content"), "预约了路演 <b>好期待</b>");
    // The stored picture must equal a fresh encoding of the same image.
    EXPECT_EQ(posts[0].part("pic")->data, picture().data);

    // The posts page on the web host shows the content with its markup escaped, e.g. <b> as
    // &lt;b&gt;.
    const auto& page =
        exchange(net::HttpRequest::create("http://" + core::Settings::text("webHost") + "/stand-in/posts"));
    EXPECT_NE(page.request->responseText().find("预约了路演 &lt;b&gt;好期待&lt;/b&gt;"), std::string::npos);
    // Each post's picture is served under its number with .jpg.
    const auto& pictureEnd =
        exchange(net::HttpRequest::create("http://" + core::Settings::text("webHost") + "/stand-in/posts/" +
                                          std::to_string(posts[0].number) + ".jpg"));
    EXPECT_EQ(pictureEnd.request->responseData(), picture().data);
}

TEST_F(SocialIntegrationTest, PostsWithoutAValidTokenOrPictureAreRefusedInEachNetworksWay) {
    // A token the server never issued.
    auto sina = net::HttpRequest::create(socialURL("/2/statuses/upload.json?access_token=stale"));
    sina->addPostValue("status", "text");
    sina->setFile(picture());
    const auto& sinaEnd = exchange(sina, 1);
    EXPECT_EQ(sinaEnd.request->statusCode(), 400);
    EXPECT_EQ(json(*sinaEnd.request)["error_code"].intValue(), 21332);

    auto tencent =
        net::HttpRequest::create(socialURL("/api/t/add_pic?access_token=" + token(Network::Tencent)));
    tencent->addPostValue("oauth_version", "2.a");
    tencent->addPostValue("oauth_consumer_key", tencentAppKey);
    tencent->addPostValue("openid", SocialNetworks::account(Network::Tencent).id);
    tencent->addPostValue("clientip", clientAddress);
    tencent->addPostValue("content", "text");
    tencent->addPostValue("format", "json");
    // Tencent gets a valid token but a pic part that is not an image; it answers 200 with a
    // nonzero errcode, its way of refusing.
    tencent->setFile({"pic", "share.jpg", "image/jpeg", "not a picture"});
    const auto& tencentEnd = exchange(tencent, 2);
    EXPECT_EQ(tencentEnd.request->statusCode(), 200);
    EXPECT_NE(json(*tencentEnd.request)["errcode"].intValue(), 0);
    // Neither refused post is stored.
    EXPECT_TRUE(server->state().social.posts().empty());
}

// Renren's page on the web engine: the member types into it; the code comes back on a redirect that is
// caught and never loaded, and only the app's keys turn it into a token.
TEST_F(SocialIntegrationTest, RenrenSignsInThroughItsPageAndItsAvatarFillsAButtonBackground) {
    services::WebView::setPageFactory({});
    UiDriver::prepareUi();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    UiDriver driver(window);
    auto& renren = services::RenrenClient::shared();
    auto events = std::make_shared<RenrenEvents>();
    // A wrong secret: the page still signs in and redirects with a code, but exchanging the code
    // fails, reported as "no token", and the login view is gone.
    renren.setup("238164", renrenApiKey, "not the secret");
    renren.login(events);
    ASSERT_TRUE(SignInPage::signIn(driver, Network::Renren));
    ASSERT_TRUE(waitUntil(
        "the first Renren event", [&] { return events->events.size() == 1; }, SignInPage::pageSeconds));
    EXPECT_EQ(events->events[0], "loginFailed no token");
    EXPECT_EQ(renren.loginView(), nullptr);

    // With the right secret the same flow logs in and sets the user ID.
    renren.setup("238164", renrenApiKey, renrenSecretKey);
    renren.login(events);
    ASSERT_TRUE(SignInPage::signIn(driver, Network::Renren));
    ASSERT_TRUE(waitUntil(
        "the second Renren event", [&] { return events->events.size() == 2; }, SignInPage::pageSeconds));
    EXPECT_EQ(events->events[1], "login");
    EXPECT_EQ(renren.userId(), "385201764");

    // A code that the page did not give buys nothing.
    auto guess = net::HttpRequest::create(socialURL("/oauth/token"));
    // A made-up code is refused with 400 even alongside the right keys.
    for (auto [key, value] :
         {std::pair{"grant_type", "authorization_code"}, std::pair{"code", "0123456789abcdef"},
          std::pair{"client_id", renrenApiKey}, std::pair{"client_secret", renrenSecretKey}})
        guess->addPostValue(key, value);
    guess->addPostValue("redirect_uri", services::RenrenClient::redirectURI());
    EXPECT_EQ(exchange(guess, 1).request->statusCode(), 400);
    {
        std::lock_guard lock(m_logMutex);
        // The authorize post redirected (303) and no login_success request was logged, so the
        // redirect was caught, not loaded.
        EXPECT_NE(m_log.find("stand-in: POST /oauth/authorize 303"), std::string::npos) << m_log;
        EXPECT_EQ(m_log.find("login_success"), std::string::npos) << "the redirect was sent";
    }

    renren.requestUserInfo(renren.userId(), events);
    ASSERT_TRUE(waitUntil("the Renren user record", [&] { return !events->record.isNil(); }));
    EXPECT_EQ(events->record["name"].description(), "人人小雅");
    // Entry 2 of the avatar list is expected to be the MAIN-size image on the server.
    auto photo = events->record["avatar"][size_t{2}]["url"].description();
    EXPECT_EQ(photo, socialURL("/sns/avatar/renren/385201764/MAIN.jpg"));

    auto button = std::make_shared<ui::Button>();
    bool loaded = false;
    // Loads the avatar into the button's normal-state background; the callback's first flag tells
    // whether the image arrived.
    services::ImageViewLoader::setBackgroundImage(button, photo, ui::StateNormal, {},
                                                  [&](bool arrived, bool) { loaded = arrived; });
    ASSERT_TRUE(waitUntil("the page to load", [&] { return loaded; }));
    EXPECT_GT(button->backgroundImageForState(ui::StateNormal)->bitmap->width(), 0);
}

} // namespace
