// The web view on the HTML engine (WebKitGTK in the web engine process, on a private virtual display when the
// test has none).
#include "platform/graphics/Canvas.h"
#include "platform/services/web/WebEngineProcess.h"
#include "platform/services/web/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <thread>

namespace {

using services::WebNavigationType;
using services::WebRequest;
using services::WebView;

// One navigation as the delegate was asked about it: the URL's path and the engine's navigation
// type. The defaulted equality lets a whole recorded sequence be compared with an expected one in
// a single check.
struct Navigation {
    std::string path;
    WebNavigationType type;
    bool operator==(const Navigation&) const = default;
};

// Records each callback in the order it arrives, so tests compare whole sequences of events, and
// refuses a navigation whose path equals refused.
struct RecordingDelegate : services::WebViewDelegate {
    bool shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType type) override {
        auto path = request.url.substr(request.url.find('/', std::string("http://").size()));
        asked.push_back({path, type});
        // An empty refused allows every navigation; otherwise only an exact path match is refused.
        // The refused path is still pushed to asked first, so tests see it was asked.
        return refused.empty() || path != refused;
    }
    void didStartLoad(WebView&) override { events.push_back("start"); }
    // Takes the title at the moment of the finish callback, so the first test can tell whether the
    // title arrived before the finish or only after it.
    void didFinishLoad(WebView& view) override {
        events.push_back("finish");
        titlesAtFinish.push_back(view.title());
    }
    void didFailLoad(WebView&, net::HttpError error) override {
        events.push_back("fail");
        errors.push_back(error);
    }
    // Counts matching entries in events, so waits can ask for the nth finish or fail of a test.
    size_t count(const std::string& event) const { return std::ranges::count(events, event); }

    std::vector<Navigation> asked;
    std::vector<std::string> events;
    // The page's title as each finish was told.
    std::vector<std::string> titlesAtFinish;
    std::vector<net::HttpError> errors;
    std::string refused;
};

// The engine's page processes that the web engine process started.
std::vector<pid_t> pageProcesses(pid_t host) {
    std::vector<pid_t> found;
    // Walks every thread of the host under /proc, because each thread's children file lists only
    // the children that thread started. The name match is on a prefix because comm holds at most
    // 15 characters.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(host) + "/task")) {
        std::ifstream children(task.path() / "children");
        for (pid_t child; children >> child;) {
            std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name.starts_with("WebKitWebProc"))
                found.push_back(child);
        }
    }
    return found;
}

// The account field across the top, the button under it, the password field under that; the form posts to
// /submit, which sends the page on to /done.
constexpr const char* formPage =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Sign in</title><style>"
    "body{margin:0}input,button{position:absolute;left:0;width:300px;height:40px;border:0;margin:0}"
    "input{top:0;background:#eee}#password{top:120px}button{top:60px;background:#f00}</style></head><body>"
    "<form method='post' action='/submit'><input name='account'><input id='password' name='password' "
    "type='password'><button>授权</button></form></body></html>";

class WebKitPageTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        WebView::setPageFactory({});
        auto& http = server.server();
        // The server answers on its own threads, so the handlers guard what they record with
        // mutex. This one keeps the Cache-Control header it was asked with, for the cache policy
        // check.
        http.Get("/form", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            cacheControl = request.get_header_value("Cache-Control");
            response.set_content(formPage, "text/html; charset=utf-8");
        });
        // Joins account and password with a slash and answers with a 303 to /done, the redirect
        // that the form test refuses.
        http.Post("/submit", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            submitted = request.get_param_value("account") + "/" + request.get_param_value("password");
            response.set_redirect("/done", 303);
        });
        // Counted through an atomic rather than under the mutex; it stays 0 when the redirect to
        // /done is refused.
        http.Get("/done", [this](const httplib::Request&, httplib::Response& response) {
            ++doneRequests;
            response.set_content("<title>done</title>", "text/html");
        });
        // Takes 1.5 seconds to answer. That is long enough to stop the load, let a 0.5 second
        // timeout expire, or kill the engine while the load is still under way.
        http.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            response.set_content("<title>late</title>", "text/html");
        });
        server.start();
        // The view sits in a visible window before any test loads. The drawing test relies on this
        // when it takes the view out and puts it back.
        window->addSubview(view);
        window->makeKeyAndVisible();
        view->setDelegate(delegate);
    }

    ::testing::AssertionResult waitFor(const std::string& event, size_t count = 1) {
        // Runs the loop until the delegate has seen the event count times, giving up after 30
        // seconds.
        return waitUntil(
            event, [&] { return delegate->count(event) >= count; }, 30);
    }

    // A began and an ended touch at the same point and time make one tap, in window coordinates
    // rather than the view's.
    void tap(ui::Point point) {
        window->sendTouch(ui::TouchPhase::Began, point, loop().uptime());
        window->sendTouch(ui::TouchPhase::Ended, point, loop().uptime());
    }

    // Lets the page's processes act on what they were sent.
    void settle(double seconds = 0.5) {
        // The predicate never holds, so the loop simply runs for the whole time given.
        loop().runUntil([] { return false; }, seconds);
    }

    testing_support::TestServer server;
    std::mutex mutex;
    std::string cacheControl;
    std::string submitted;
    std::atomic<int> doneRequests{0};
    // The view's 300 by 400 at (10, 20) fits inside the 320 by 480 window, so every point tapped
    // in the view reaches it.
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    std::shared_ptr<WebView> view = std::make_shared<WebView>(ui::Rect{10, 20, 300, 400});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WebKitPageTest, APageIsAskedForLoadedAndDrawn) {
    // The policy and the 60 second timeout go with the request. The server seeing "no-cache" below
    // shows that ReloadIgnoringLocalCacheData reached it.
    view->loadRequest(server.url("/form"), services::WebCachePolicy::ReloadIgnoringLocalCacheData, 60);
    // Loading is reported at once, before any delegate callback.
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(waitFor("finish"));
    EXPECT_EQ(delegate->titlesAtFinish, std::vector<std::string>{"Sign in"})
        << "the finish came before the title";
    EXPECT_EQ(delegate->asked, (std::vector<Navigation>{{"/form", WebNavigationType::Other}}));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->title(), "Sign in");
    EXPECT_EQ(view->pageURL(), server.url("/form"));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(cacheControl, "no-cache");
    }
    // The button's red shows where the page put it.
    auto buttonShown = [&] {
        // The canvas matches the view's 300 by 400 bounds. The sampled band, 100 wide and 20 high
        // from (100, 70), lies inside the button's 60 to 100 rows, so its average is the button's
        // red.
        gfx::Canvas canvas(300, 400);
        view->draw(canvas, view->bounds());
        auto colour = canvas.averageColor({100, 70, 100, 20});
        return colour.red > 0.9 && colour.green < 0.1;
    };
    ASSERT_TRUE(waitUntil("the page drawn", buttonShown, 30));
    // Out of the window the view lets go of the picture; the page draws it again when asked.
    view->removeFromSuperview();
    EXPECT_FALSE(buttonShown());
    window->addSubview(view);
    EXPECT_TRUE(waitUntil("the page drawn again", buttonShown, 30));
}

TEST_F(WebKitPageTest, ATypedFormIsSentThroughThePageAndARefusedRedirectSendsNoRequest) {
    delegate->refused = "/done";
    view->loadRequest(WebRequest{server.url("/form")});
    ASSERT_TRUE(waitFor("finish"));
    // Each input waits for the tap before it even when the page is slow to take them: here its process is
    // held up while they are all given.
    auto held = pageProcesses(services::WebEngineProcess::shared()->pid());
    ASSERT_FALSE(held.empty());
    for (pid_t process : held)
        ::kill(process, SIGSTOP);
    // With the view at (10, 20), (60, 40) lands at (50, 20) in the page, inside the account
    // field's rows 0 to 40. (60, 160) lands at row 140, inside the password field's 120 to 160,
    // and (60, 100) lands at row 80, on the button's 60 to 100.
    tap({60, 40});
    // The first tap makes the view first responder at once, even though the page process is
    // stopped.
    EXPECT_TRUE(view->isFirstResponder());
    window->insertText("小雅 abc");
    // Removes the trailing "c", which is why the server expects "小雅 ab" as the account.
    window->deleteBackward();
    tap({60, 160});
    window->insertText("pw");
    tap({60, 100});
    // Runs the loop for a second while the page is still stopped, so the input is fully handed
    // over before the processes go on.
    settle(1);
    for (pid_t process : held)
        ::kill(process, SIGCONT);
    // The third navigation asked is the /done redirect, the one the delegate refuses.
    ASSERT_TRUE(waitUntil(
        "the redirect asked", [&] { return delegate->asked.size() >= 3; }, 30));
    // Gives a request to /done, had one been sent, time to reach the server before the count below
    // is read.
    settle();
    EXPECT_EQ(delegate->asked, (std::vector<Navigation>{{"/form", WebNavigationType::Other},
                                                        {"/submit", WebNavigationType::FormSubmitted},
                                                        {"/done", WebNavigationType::FormSubmitted}}))
        << "a redirect keeps the type of the navigation it continues";
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(submitted, "小雅 ab/pw");
    }
    EXPECT_EQ(doneRequests, 0);
    EXPECT_FALSE(view->isLoading());
    // The refusal ends the load without a fail callback, and the view is no longer loading.
    EXPECT_EQ(delegate->count("fail"), 0u) << "a refused navigation is no failure";
}

TEST_F(WebKitPageTest, BackForwardAndReloadAreAskedWithTheirTypes) {
    view->loadRequest(WebRequest{server.url("/form")});
    ASSERT_TRUE(waitFor("finish"));
    // The first page has no history behind it, so going back is not yet possible.
    EXPECT_FALSE(view->canGoBack());
    view->loadRequest(WebRequest{server.url("/done")});
    ASSERT_TRUE(waitFor("finish", 2));
    ASSERT_TRUE(view->canGoBack());
    view->goBack();
    ASSERT_TRUE(waitFor("finish", 3));
    EXPECT_EQ(view->pageURL(), server.url("/form"));
    EXPECT_TRUE(view->canGoForward());
    view->goForward();
    ASSERT_TRUE(waitFor("finish", 4));
    view->reload();
    ASSERT_TRUE(waitFor("finish", 5));
    // Back and forward are each asked as BackForward with the path they return to, and the reload
    // of /done is asked as Reload.
    EXPECT_EQ(delegate->asked, (std::vector<Navigation>{{"/form", WebNavigationType::Other},
                                                        {"/done", WebNavigationType::Other},
                                                        {"/form", WebNavigationType::BackForward},
                                                        {"/done", WebNavigationType::BackForward},
                                                        {"/done", WebNavigationType::Reload}}));
    EXPECT_EQ(view->pageURL(), server.url("/done"));
}

TEST_F(WebKitPageTest, StoppingEndsALoadSilentlyAndATimeOutFailsIt) {
    view->loadRequest(WebRequest{server.url("/slow")});
    ASSERT_TRUE(waitFor("start"));
    // Stopping clears isLoading at once. Settling for 2 seconds outlasts the 1.5 second response,
    // and still nothing follows "start": no finish and no fail.
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    settle(2);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});

    // The loop's clock moves 0.6 seconds past a 0.5 second timeout while /slow still needs 1.5
    // seconds, so the load fails once, with TimedOut.
    view->loadRequest(server.url("/slow"), services::WebCachePolicy::UseProtocolCachePolicy, 0.5);
    loop().advance(0.6);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(delegate->errors, std::vector<net::HttpError>{net::HttpError::TimedOut});
}

// The app goes on without the engine process: the load under way and the page's later ones fail, and a page
// made next has a new host.
TEST_F(WebKitPageTest, AWebEngineThatGoesAwayFailsTheLoadAndTheNextPageGetsANewOne) {
    view->loadRequest(WebRequest{server.url("/slow")});
    ASSERT_TRUE(waitFor("start"));
    auto host = services::WebEngineProcess::shared();
    ASSERT_TRUE(host);
    ::kill(host->pid(), SIGKILL);
    ASSERT_TRUE(waitFor("fail"));
    EXPECT_FALSE(view->isLoading());
    // Once reaped, the host reports a pid of -1.
    EXPECT_EQ(host->pid(), -1) << "reaped";
    view->loadRequest(WebRequest{server.url("/form")});
    // The view stays bound to the dead host, so its next load fails with NoConnection too, without
    // a new host being started for it.
    ASSERT_TRUE(waitFor("fail", 2));
    EXPECT_EQ(delegate->errors, std::vector<net::HttpError>(2, net::HttpError::NoConnection));

    // A view made after the loss gets a working host, shown by its load finishing with the page's
    // title.
    auto next = std::make_shared<WebView>(ui::Rect{10, 20, 300, 400});
    next->setDelegate(delegate);
    next->loadRequest(WebRequest{server.url("/form")});
    ASSERT_TRUE(waitFor("finish"));
    EXPECT_EQ(next->title(), "Sign in");
}

TEST_F(WebKitPageTest, AnUnreachableHostFailsTheLoad) {
    // Expects nothing to answer at port 3 on the loopback address, so the load ends with
    // NoConnection and never finishes.
    view->loadRequest(WebRequest{"http://127.0.0.1:3/"});
    ASSERT_TRUE(waitFor("fail"));
    EXPECT_EQ(delegate->errors, std::vector<net::HttpError>{net::HttpError::NoConnection});
    EXPECT_EQ(delegate->count("finish"), 0u);
}

} // namespace
