/*
 * Runs BRVWebViewController against a local TestServer. SetUp resets the HttpRequest transport to
 * null and serves two routes: a small page at /page that counts its requests, and a redirect to a
 * file address at /to-file. open sets the screen's title and address before pushing it over a
 * plain home. loadEnds waits until the web view stops loading, after which tests read the page
 * address and page title.
 */
#include "platform/net/HttpRequest.h"
#include "platform/ui/Label.h"
#include "shell/BRVWebViewController.h"
#include "shell/ShellClasses.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PlainScreen;

class BRVWebViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        net::HttpRequest::setTransport(nullptr);
        auto& http = server.server();
        http.Get("/page", [this](const httplib::Request&, httplib::Response& response) {
            ++pageRequests;
            response.set_content(
                "<html><head><title>课程介绍</title></head><body><p>欢迎来到彩妆课堂</p></body></html>",
                "text/html; charset=utf-8");
        });
        http.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        server.start();
    }

    std::shared_ptr<BRVWebViewController> open(const std::string& title, const std::string& url) {
        auto screen = std::make_shared<BRVWebViewController>();
        screen->m_str_title = title;
        screen->m_str_url = url;
        show(std::make_shared<PlainScreen>());
        push(screen);
        return screen;
    }

    std::shared_ptr<services::WebView> webView(const BRVWebViewController& screen) const {
        return outlet<services::WebView>(screen, "m_webView");
    }

    ::testing::AssertionResult loadEnds(const BRVWebViewController& screen) {
        auto page = webView(screen);
        // waitUntil returns an AssertionResult naming what was awaited, so a timeout reads as a
        // failed wait for the page to load.
        return waitUntil("the page to load", [&] { return !page->isLoading(); });
    }

    static std::string shownTitle(BRVBaseViewController& screen) {
        auto label = std::dynamic_pointer_cast<ui::Label>(
            screen.navigationItem()->titleView()->viewWithTag(BRVBaseViewController::titleLabelTag));
        return label ? label->text() : "<no title label>";
    }

    testing_support::TestServer server;
    int pageRequests{0};
};

// The navigation title stays the given one even after the page reports its own title, and the web
// screen carries no back strip.
TEST_F(BRVWebViewControllerTest, LoadsThePageUnderTheGivenTitle) {
    auto screen = open("彩妆课堂", server.url("/page"));
    EXPECT_EQ(shownTitle(*screen), "彩妆课堂");
    EXPECT_FALSE(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_TRUE(webView(*screen)->isLoading());
    ASSERT_TRUE(loadEnds(*screen));
    EXPECT_EQ(webView(*screen)->pageURL(), server.url("/page"));
    EXPECT_EQ(webView(*screen)->title(), "课程介绍");
    EXPECT_EQ(shownTitle(*screen), "彩妆课堂");
}

TEST_F(BRVWebViewControllerTest, AFailedLoadLeavesThePageBlankWithoutAnAlert) {
    std::string closedAddress;
    {
        testing_support::TestServer gone;
        gone.start();
        closedAddress = gone.url("/page");
    }
    auto screen = open("", closedAddress);
    EXPECT_EQ(shownTitle(*screen), "");
    ASSERT_TRUE(loadEnds(*screen));
    EXPECT_EQ(webView(*screen)->pageURL(), "");
    EXPECT_EQ(webView(*screen)->title(), "");
    // A failed load leaves the address and title empty, shows no alert and keeps the screen on
    // top.
    EXPECT_TRUE(testing_support::UiDriver::visibleAlerts().empty());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(BRVWebViewControllerTest, OnlyWebAddressesAreLoaded) {
    struct Case {
        const char* address;
        bool isWeb;
    };
    // Only http or https addresses with a proper host pass, and the scheme is matched in any
    // letter case. An empty or missing host, a space, unescaped bytes outside ASCII, other schemes
    // and a bare host name are all refused.
    for (const Case& c :
         {Case{"http://127.0.0.1:8080/a?b=1#c", true}, Case{"HTTPS://example.com", true}, Case{"", false},
          Case{"not a url", false}, Case{"http://", false}, Case{"http:///path", false},
          Case{"http://exa mple.com/", false}, Case{"http://example.com/\xe7\xbe\x8e", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"ftp://example.com/", false}, Case{"example.com", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(BRVWebViewController::isWebAddress(c.address), c.isWeb);
    }

    // An address that is not a web address is never loaded, neither at opening nor when navigated
    // to as a clicked link.
    auto screen = open("条款", "file:///etc/passwd");
    EXPECT_FALSE(webView(*screen)->isLoading());
    webView(*screen)->navigate("ftp://example.com/", services::WebNavigationType::LinkClicked);
    EXPECT_FALSE(webView(*screen)->isLoading());
}

TEST_F(BRVWebViewControllerTest, ARedirectOffTheWebEndsTheLoadWithNothingShown) {
    // The redirect ends the load with nothing shown, and the web view can still load a later web
    // link. pageRequests being 1 shows the redirect itself never fetched /page.
    auto screen = open("条款", server.url("/to-file"));
    ASSERT_TRUE(loadEnds(*screen));
    EXPECT_EQ(webView(*screen)->pageURL(), "");
    EXPECT_EQ(webView(*screen)->title(), "");

    webView(*screen)->navigate(server.url("/page"), services::WebNavigationType::LinkClicked);
    ASSERT_TRUE(loadEnds(*screen));
    EXPECT_EQ(pageRequests, 1);
    EXPECT_EQ(webView(*screen)->title(), "课程介绍");
}

} // namespace
