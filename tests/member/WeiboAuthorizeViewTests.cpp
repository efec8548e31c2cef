/*
 * Checks the Sina and Tencent sign-in web views. SetUp fixes the wall time, installs an in-memory
 * secure store and the hosts and app key, and answers page loads with one titled page. It also
 * shows a key window and captures every log line; TearDown fails the test if any logged line
 * mentions access_token. The delegates record the state at the moment the login callback runs. The
 * tests follow show, page load, a redirect navigation carrying tokens in its fragment, storage
 * through OauthUtility, the delegate call, and hiding.
 */
#include "member/OauthUtility.h"
#include "member/SinaWeiboAuthorizeView.h"
#include "member/TencentWeiboAuthorizeView.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecureStore.h"
#include "platform/core/Settings.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// A fixed wall time makes a Tencent expiry of now plus expires_in an exact number.
constexpr double now = 1'400'000'000;
// A Sina record whose remind_in is 0 is stored with this far-future expiration.
constexpr double distantFuture = 64092211200;
const std::string redirect = "http://school.example.com/default.aspx";

struct SinaDelegate : SinaWeiboAuthorizeViewDelegate {
    void authorizeDidLoginView(SinaWeiboAuthorizeView& view) override {
        ++logins;
        // Reading the store inside the callback proves the record is saved before the delegate is
        // told.
        recordAtLogin = OauthUtility::authData(true);
        // A non-null window means the view is still shown when the delegate runs.
        shownAtLogin = view.window() != nullptr;
    }
    int logins{0};
    std::optional<core::Dictionary> recordAtLogin;
    bool shownAtLogin{false};
};

struct TencentDelegate : TencentWeiboAuthorizeViewDelegate {
    void authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) override {
        ++logins;
        // Starts true and is overwritten only here, so false proves the web view had stopped
        // loading before the delegate was called.
        loadingAtLogin = view.webView()->isLoading();
    }
    void authorizeView(TencentWeiboAuthorizeView&, const core::Dictionary&) override {}
    void authorizeViewDidCancel(TencentWeiboAuthorizeView&) override {}
    int logins{0};
    bool loadingAtLogin{true};
};

class AuthorizeViewTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        loop().setWallTime(now);
        core::SecureStore::setCurrent(store);
        core::Settings::set("webHost", "school.example.com");
        core::Settings::set("sinaWeiboAppKey", "2948617350");
        core::Settings::set("sinaWeiboApiHost", "sina.example.com");
        core::Settings::set("tencentWeiboOpenHost", "tencent.example.com");
        testing_support::FakeReply page;
        page.body = "<title>Authorize</title>";
        // A single canned page registered under the domain the configured hosts share.
        transport->respond("example.com", page);
        window->makeKeyAndVisible();
        core::Log::setSink([this](std::string_view line) { logged += std::string(line) + "\n"; });
    }
    void TearDown() override {
        core::Log::setSink({});
        // No log line may contain a token.
        EXPECT_EQ(logged.find("access_token"), std::string::npos) << logged;
        testing_support::FakeTransport::uninstall();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    // Shown means both the modal background and the view itself sit in this test's window.
    bool onWindow(const WeiboAuthorizeView& view) const {
        auto background = view.modalBackgroundView();
        return background && background->superview() == window && view.window() == window;
    }

    std::shared_ptr<core::MemorySecureStore> store = std::make_shared<core::MemorySecureStore>();
    std::shared_ptr<testing_support::FakeTransport> transport = testing_support::FakeTransport::install();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::string logged;
};

TEST_F(AuthorizeViewTest, ShowLoadsThePageFreshAndGrowsOverTheKeyWindow) {
    auto delegate = std::make_shared<SinaDelegate>();
    auto view = SinaWeiboAuthorizeView::create(std::nullopt, delegate);
    view->show();
    EXPECT_TRUE(onWindow(*view));
    // The view fills the application frame. The web view is inset 11 at the top and left, 22 in
    // total across and 21 down.
    EXPECT_EQ(view->bounds().size, ui::Screen::applicationFrame().size);
    EXPECT_EQ(view->webView()->frame(),
              (ui::Rect{11, 11, view->bounds().width() - 22, view->bounds().height() - 21}));
    EXPECT_EQ(view->closeButton()->frame(), (ui::Rect{2, 2, 29, 29}));
    EXPECT_TRUE(view->closeButton()->currentImage().has_value());
    EXPECT_TRUE(view->indicatorView()->isAnimating());
    auto opening = view->presentationState().transform;
    // The opening animation starts from a scale of 0.001 on both axes.
    EXPECT_NEAR(opening.m[0][0], 0.001, 1e-9);
    EXPECT_NEAR(opening.m[1][1], 0.001, 1e-9);

    // Exactly one page request is made: over https, with a 60-second timeout and a no-cache
    // header. The spinner stops once the page's title has loaded.
    loop().runUntilIdle();
    ASSERT_EQ(transport->requests().size(), 1u);
    const auto& order = transport->lastRequest();
    EXPECT_TRUE(order.url.starts_with("https://sina.example.com/oauth2/authorize?client_id=2948617350&"));
    EXPECT_EQ(order.timeoutSeconds, 60);
    EXPECT_NE(std::find(order.headers.begin(), order.headers.end(), net::Header{"Cache-Control", "no-cache"}),
              order.headers.end());
    EXPECT_FALSE(view->indicatorView()->isAnimating());
    EXPECT_EQ(view->webView()->title(), "Authorize");

    // Half a second is enough for the opening scale to reach identity.
    loop().advance(0.5);
    EXPECT_TRUE(view->presentationState().transform.isIdentity());
    auto picture = ui::Renderer(1).renderView(*view);
    // A pixel at x 5 lies outside the border. Each colour byte is about 0.3 × 255 = 76.5 and alpha
    // about 0.8 × 255 = 204, each within 1.5.
    uint32_t outsideTheBorder = picture.pixelAt(5, 200);
    for (int shift : {24, 16, 8})
        EXPECT_NEAR((outsideTheBorder >> shift) & 0xff, 0.3 * 255, 1.5) << std::hex << outsideTheBorder;
    EXPECT_NEAR(outsideTheBorder & 0xff, 0.8 * 255, 1.5);
}

TEST_F(AuthorizeViewTest, SinaStoresTheTokenTellsTheDelegateOnceAndStaysShown) {
    auto delegate = std::make_shared<SinaDelegate>();
    auto view = SinaWeiboAuthorizeView::create(std::nullopt, delegate);
    view->show();
    loop().runUntilIdle();
    // The redirect carries the tokens in its fragment. It is intercepted rather than loaded, so
    // the request count stays at 1.
    view->webView()->navigate(redirect + "#remind_in=0&uid=42&access_token=2.00abc&refresh_token=r",
                              services::WebNavigationType::Other);
    loop().runUntilIdle();

    EXPECT_EQ(delegate->logins, 1);
    EXPECT_TRUE(delegate->shownAtLogin);
    EXPECT_TRUE(onWindow(*view));
    EXPECT_FALSE(view->webView()->isLoading()) << "the redirect page itself is not loaded";
    EXPECT_EQ(transport->requests().size(), 1u);
    core::Dictionary expected{
        {"AccessTokenKey", "2.00abc"}, {"ExpirationDateKey", distantFuture}, {"UserIDKey", "42"}};
    ASSERT_TRUE(delegate->recordAtLogin);
    EXPECT_EQ(core::Value(*delegate->recordAtLogin).toJSON(), core::Value(expected).toJSON());
    EXPECT_EQ(view->refreshToken(), "r");
    EXPECT_TRUE(OauthUtility::isAuthValid(true));
}

TEST_F(AuthorizeViewTest, TencentRecordDoesNotDependOnFragmentOrderAndTheViewHidesFirst) {
    std::vector<std::string> records;
    // Both fragments hold the same fields in a different order, and the stored records must be
    // byte-identical.
    for (const char* fragment : {"access_token=t1&expires_in=3600&openid=OP&nick=mei&name=x",
                                 "nick=mei&openid=OP&name=x&expires_in=3600&access_token=t1"}) {
        auto delegate = std::make_shared<TencentDelegate>();
        auto view = TencentWeiboAuthorizeView::create(std::nullopt, delegate);
        view->show();
        view->webView()->navigate(redirect + "#" + fragment, services::WebNavigationType::Other);
        // The delegate runs inside navigate itself, before the loop turns, and loading has already
        // stopped.
        EXPECT_EQ(delegate->logins, 1);
        EXPECT_FALSE(delegate->loadingAtLogin);
        loop().runUntilIdle();
        // Unlike the Sina view, the Tencent view hides itself after login.
        EXPECT_FALSE(onWindow(*view));
        EXPECT_EQ(view->openid(), "OP");
        records.push_back(store->item("TencentAuthData").value_or(""));
    }
    EXPECT_EQ(records[0], records[1]);
    auto record = OauthUtility::authData(false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("TencentUserIDKey"), core::Value("mei"));
    EXPECT_EQ(record->get("TencentOpenid"), core::Value("OP"));
    // The expiry is now + 3600 = 1400003600; the user ID key holds the nick field.
    EXPECT_EQ(record->get("TencentExpirationDateKey").doubleValue(), now + 3600);
}

TEST_F(AuthorizeViewTest, TokensElsewhereOrWithAnErrorAreNotTaken) {
    auto delegate = std::make_shared<SinaDelegate>();
    auto view = SinaWeiboAuthorizeView::create(std::nullopt, delegate);
    view->show();
    loop().runUntilIdle();
    // Each URL is refused for its own reason: a host that only starts with the redirect host, the
    // redirect inside another URL's query, an errorCode in the fragment, tokens in the query
    // instead of the fragment, or a plain provider page.
    for (const std::string& url :
         {std::string("http://school.example.com.evil.example/default.aspx#access_token=t&uid=1&remind_in=9"),
          std::string("http://evil.example/login?next=") + redirect + "#access_token=t&uid=1&remind_in=9",
          redirect + "#errorCode=21330&access_token=t&uid=1&remind_in=9",
          redirect + "?access_token=t&uid=1&remind_in=9",
          std::string("http://sina.example.com/oauth2/login")}) {
        view->webView()->navigate(url, services::WebNavigationType::LinkClicked);
        // Only the errorCode URL is stopped; the others are left to load as normal pages.
        EXPECT_EQ(view->webView()->isLoading(), url.find("errorCode") == std::string::npos) << url;
        loop().runUntilIdle();
    }
    EXPECT_EQ(delegate->logins, 0);
    EXPECT_FALSE(store->item("SinaWeiboAuthData"));
    EXPECT_EQ(view->accessToken(), "");
    EXPECT_TRUE(onWindow(*view));
}

TEST_F(AuthorizeViewTest, TheCloseButtonHidesWithoutTellingAndHidingTwiceIsHarmless) {
    auto delegate = std::make_shared<SinaDelegate>();
    auto view = SinaWeiboAuthorizeView::create(std::nullopt, delegate);
    view->show();
    // One second lets the opening animation finish before the tap.
    loop().advance(1);
    testing_support::UiDriver driver(window);
    ASSERT_TRUE(driver.tap(view->closeButton()));
    EXPECT_FALSE(view->webView()->isLoading());
    EXPECT_FALSE(onWindow(*view));
    // A second hide after the close button must not fail or call the delegate.
    view->hide();
    loop().runUntilIdle();
    EXPECT_EQ(delegate->logins, 0);

    // hide queues the removal. show right after it must cancel that removal, so the view is still
    // on the window after the loop drains.
    view->hide();
    view->show();
    loop().runUntilIdle();
    EXPECT_TRUE(onWindow(*view)) << "a removal queued before showing again spares the view";
}

} // namespace
