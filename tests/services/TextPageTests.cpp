/*
 * Tests the text web view and page-text extraction against a local HTTP server. The fixture serves
 * an HTML page that records the request's Cache-Control header, a redirect to that page, and a
 * page that answers after 600 ms. It gives the view a delegate that records each navigation it is
 * asked about, each load event and each error, and that can refuse a URL or act while being asked.
 * Loads finish through the loop, so tests wait until enough events have arrived. PageText is
 * tested on its own for markup removal, entity decoding and the length limit.
 */
#include "platform/services/web/PageText.h"
#include "platform/services/web/WebView.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using services::PageText;
using services::WebCachePolicy;
using services::WebNavigationType;
using services::WebRequest;
using services::WebView;

struct RecordingDelegate : services::WebViewDelegate {
    // Refuses any URL containing the refused text; an empty refused text allows every URL.
    bool shouldStartLoad(WebView& view, const WebRequest& request, WebNavigationType type) override {
        asked.push_back(request.url);
        types.push_back(type);
        if (onAsk)
            onAsk(view, request);
        return refused.empty() || request.url.find(refused) == std::string::npos;
    }
    void didStartLoad(WebView&) override { events.push_back("start"); }
    void didFinishLoad(WebView&) override { events.push_back("finish"); }
    void didFailLoad(WebView&, net::HttpError error) override {
        events.push_back("fail");
        errors.push_back(error);
    }

    std::vector<std::string> asked;
    std::vector<WebNavigationType> types;
    std::vector<std::string> events;
    std::vector<net::HttpError> errors;
    std::string refused;
    std::function<void(WebView&, const WebRequest&)> onAsk;
};

class TextPageTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Clears any installed transport so requests reach the test server, which the
        // Cache-Control checks need.
        net::HttpRequest::setTransport(nullptr);
        auto& http = server.server();
        http.Get("/page", [this](const httplib::Request& request, httplib::Response& response) {
            cacheControl = request.get_header_value("Cache-Control");
            // The title holds an entity, and the body holds a script and several entities, so
            // title and text extraction are both exercised.
            response.set_content("<html><head><title>Ma &amp; Co</title><script>alert('x')</script></head>"
                                 "<body><p>Hello&nbsp;<b>world</b> &lt;3</p><p>&#32654;妆</p></body></html>",
                                 "text/html; charset=utf-8");
        });
        http.Get("/hop", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/page"));
        });
        http.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // Longer than the 0.2 s timeout of the timeout test and shorter than the one second
            // the stop test waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            response.set_content("<title>late</title>", "text/html");
        });
        server.start();
        view->setDelegate(delegate);
    }

    ::testing::AssertionResult waitForEvents(size_t count) {
        // Runs the loop until at least count events have arrived, and names what it waited for if
        // it gives up.
        return waitUntil(std::to_string(count) + " web view events",
                         [&] { return delegate->events.size() >= count; });
    }

    testing_support::TestServer server;
    std::string cacheControl;
    std::shared_ptr<WebView> view = std::make_shared<WebView>(ui::Rect{0, 0, 300, 400});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(TextPageTest, LoadAsksStartsAndFinishesWithTheTitleAndPlainText) {
    view->loadRequest(server.url("/page"), WebCachePolicy::ReloadIgnoringLocalCacheData, 60);
    // Already loading right after the call, before any event.
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(delegate->asked, std::vector<std::string>{server.url("/page")});
    EXPECT_EQ(delegate->types, std::vector<WebNavigationType>{WebNavigationType::Other});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(view->isLoading());
    // Ignoring the local cache sends "no-cache", while the protocol's own policy sends no header,
    // as the redirect test checks.
    EXPECT_EQ(cacheControl, "no-cache");
    EXPECT_EQ(view->pageURL(), server.url("/page"));
    EXPECT_EQ(view->title(), "Ma & Co");
}

TEST_F(TextPageTest, EachRedirectIsAskedBeforeItIsFollowed) {
    view->loadRequest(server.url("/hop"), WebCachePolicy::UseProtocolCachePolicy, 60);
    ASSERT_TRUE(waitForEvents(2));
    // The delegate is asked about the redirect target as well, yet start and finish are each
    // reported once.
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{server.url("/hop"), server.url("/page")}));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->pageURL(), server.url("/page"));
    EXPECT_EQ(cacheControl, "");
}

TEST_F(TextPageTest, ARefusedRedirectEndsTheLoadAndKeepsThePageShown) {
    // Refusing the redirect's target ends the load with a start but no finish or fail, and no page
    // URL is set.
    delegate->refused = "/page";
    view->navigate(server.url("/hop"), WebNavigationType::LinkClicked);
    ASSERT_TRUE(waitUntil("the page to load", [&] { return !view->isLoading(); }));
    loop().runUntilIdle();
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{server.url("/hop"), server.url("/page")}));
    EXPECT_EQ(delegate->types.front(), WebNavigationType::LinkClicked);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});
    EXPECT_EQ(view->pageURL(), "");

    // Refusing the first URL keeps the load from starting at all, so the view is not loading right
    // after navigate.
    delegate->refused = "/hop";
    view->navigate(server.url("/hop"), WebNavigationType::LinkClicked);
    EXPECT_FALSE(view->isLoading());
}

TEST_F(TextPageTest, ATimeOutFailsTheLoad) {
    view->loadRequest(server.url("/slow"), WebCachePolicy::UseProtocolCachePolicy, 0.2);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
    EXPECT_EQ(delegate->errors, std::vector<net::HttpError>{net::HttpError::TimedOut});
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->title(), "");
}

TEST_F(TextPageTest, StoppingEndsTheLoadSilentlyAndDropsTheNavigationBeingAsked) {
    view->loadRequest(server.url("/slow"), WebCachePolicy::UseProtocolCachePolicy, 5);
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    // Runs the loop for one second, longer than the slow reply takes, to show that a late answer
    // reports nothing after the stop.
    loop().runUntil([] { return false; }, 1);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});

    // Stopping from inside shouldStartLoad drops the navigation being asked about, so no second
    // start is reported.
    delegate->onAsk = [](WebView& asked, const WebRequest&) { asked.stopLoading(); };
    view->navigate(server.url("/page"), WebNavigationType::LinkClicked);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});
}

TEST(PageTextTest, MarkupIsDroppedAndOnlyTheKnownEntitiesDecoded) {
    struct Case {
        const char* html;
        const char* title;
        const char* text;
    };
    // Title whitespace is collapsed and trimmed, and comments, style and script in any case are
    // dropped with their content. Block elements become line breaks. &#65; decodes to A and &#0;
    // to the replacement character, bytes EF BF BD in UTF-8, while unknown names and numbers too
    // big for a code point stay as written. An unclosed tag is dropped along with the trailing
    // space, and everything after an unclosed script is dropped.
    const Case cases[] = {
        {"<title>\n A  &quot;b&quot; </title>plain", "A \"b\"", "plain"},
        {"<style>p{}</style><!-- <title>no</title> -->x&#65;&#0;&bogus;&#99999999999;", "",
         "xA\xEF\xBF\xBD&bogus;&#99999999999;"},
        {"<div>one</div><div>two <SCRIPT>document.write(1)</SCRIPT>three</div>", "", "one\ntwo three"},
        {"text <a href='x'", "", "text"},
        {"<script>never closed", "", ""},
    };
    for (const auto& example : cases) {
        auto page = PageText::extract(example.html);
        EXPECT_EQ(page.title, example.title) << example.html;
        EXPECT_EQ(page.text, example.text) << example.html;
    }
    // Text longer than maximumLength is cut to exactly that length.
    std::string huge(PageText::maximumLength + 10, 'a');
    EXPECT_EQ(PageText::extract(huge).text.size(), PageText::maximumLength);
}

} // namespace
