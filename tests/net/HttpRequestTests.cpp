/*
 * Checks net::HttpRequest against a local httplib server started in SetUp. The server echoes
 * headers, form bodies and multipart files, returns chosen statuses, answers slowly, sends large,
 * UTF-8 or GBK bodies, and redirects. Recorder is the delegate: it logs finished and failed in
 * order, keeps each ended request, answers redirect questions from allowRedirects, and runs onEnd
 * after a finish. makeRequest attaches it, and waitForEnds waits until a given number of events
 * has arrived. The tests cover delivery on the main loop, body encoding, which outcomes fail,
 * timeout retries, cancelling, ending transfers, the lifetime of held completions, keep-alive,
 * compression, nested requests and redirects.
 */
#include "platform/net/HttpRequest.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/TestServer.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using net::HttpError;
using net::HttpRequest;
using net::HttpRequestPtr;

struct Recorder : net::HttpRequestDelegate {
    void requestFinished(const HttpRequestPtr& request) override {
        events.push_back("finished");
        ended.push_back(request);
        // onEnd runs only on the finished path, after the event is already logged.
        if (onEnd)
            onEnd(request);
    }
    void requestFailed(const HttpRequestPtr& request) override {
        events.push_back("failed");
        ended.push_back(request);
    }
    bool requestShouldRedirect(const HttpRequestPtr&, const std::string& url) override {
        redirects.push_back(url);
        return allowRedirects;
    }
    std::vector<std::string> events;
    std::vector<HttpRequestPtr> ended;
    std::vector<std::string> redirects;
    bool allowRedirects{true};
    std::function<void(const HttpRequestPtr&)> onEnd;
};

class HttpRequestTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        auto& http = server.server();
        http.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Echoes the method, the target and four chosen headers; httplib returns an empty
            // value for a header that was not sent.
            std::string text = request.method + " " + request.target + "\n";
            for (const char* name : {"User-Agent", "X-First", "X-Second", "Accept-Encoding"})
                text += std::string(name) + ": " + request.get_header_value(name) + "\n";
            response.set_content(text, "text/plain");
        });
        http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "\n" + request.body,
                                 "text/plain");
        });
        http.Post("/files", [](const httplib::Request& request, httplib::Response& response) {
            std::string text;
            // httplib keeps files in a multimap sorted by name, so this reply lists fields
            // alphabetically; send order is checked through body() instead.
            for (const auto& [name, file] : request.files) {
                // Plain fields have no filename and print their content. File parts print their
                // name, type and byte count.
                text += name + "=" +
                        (file.filename.empty() ? file.content
                                               : file.filename + " " + file.content_type + " " +
                                                     std::to_string(file.content.size())) +
                        "\n";
            }
            response.set_content(text, "text/plain");
        });
        http.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            // The client's port tells connections apart, so a repeated port means a reused
            // connection.
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        http.Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status body", "text/plain");
        });
        // Sleeps 1.5 seconds and counts each hit, letting tests time out against it and count
        // retries.
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            ++slowHits;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            response.set_content("late", "text/plain");
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        http.Get("/chinese", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("美妆学院", "text/plain");
        });
        http.Get("/gbk", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("\xC3\xC0\xD7\xB1", "text/plain; charset=GBK"); // 美妆
        });
        http.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/chinese"));
        });
        server.start();
    }

    HttpRequestPtr makeRequest(const std::string& path) {
        auto request = HttpRequest::create(server.url(path));
        request->setDelegate(recorder);
        return request;
    }

    ::testing::AssertionResult waitForEnds(size_t count) {
        // Waits through the loop fixture until at least count delegate events have arrived.
        return waitUntil(std::to_string(count) + " request events",
                         [&] { return recorder->events.size() >= count; });
    }

    testing_support::TestServer server;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Atomic because the slow handler runs on a server thread while the test reads it on the main
    // thread.
    std::atomic<int> slowHits{0};
};

TEST_F(HttpRequestTest, GetSendsOrderedHeadersAndFinishesOnTheMainLoopLater) {
    auto request = makeRequest("/echo?a=1&b=%E4%B8%AD");
    request->addHeader("X-First", "one");
    request->addHeader("X-Second", "two");
    // Header names match without regard to case, so this replaces the earlier X-First value
    // instead of adding a second header.
    request->addHeader("x-first", "replaced");
    request->startAsynchronous();
    loop().runUntilIdle();
    // Nothing is reported while the loop merely drains: the reply comes from another thread and is
    // delivered on a later loop turn.
    EXPECT_TRUE(recorder->events.empty());
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finished"});
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(request->error(), HttpError::None);
    EXPECT_TRUE(request->responseText().starts_with(
        "GET /echo?a=1&b=%E4%B8%AD\nUser-Agent: \nX-First: replaced\nX-Second: two\nAccept-Encoding: "));
    EXPECT_GT(request->bytesRead(), 0);
    EXPECT_GT(request->bytesSent(), 0);
}

TEST_F(HttpRequestTest, FormAndMultipartBodiesKeepFieldOrder) {
    auto form = makeRequest("/echo");
    form->addPostValue("z", "1 2");
    form->addPostValue("a", "中&=");
    // A lone 0xC3 byte is not valid UTF-8. It goes out as the replacement character U+FFFD,
    // encoded as %EF%BF%BD.
    form->addPostValue("cut", "\xC3");
    form->startSynchronous();
    EXPECT_EQ(form->responseText(),
              "application/x-www-form-urlencoded; charset=utf-8\nz=1%202&a=%E4%B8%AD%26%3D"
              "&cut=%EF%BF%BD");

    auto multipart = makeRequest("/files");
    // The invalid 0xFF byte in a multipart text field is replaced the same way.
    multipart->addPostValue("status", "hello\xFF");
    multipart->addPostValue("api", "1");
    // The length 4 keeps the embedded zero byte, which a plain C-string constructor would cut off.
    multipart->setFile({"pic", "photo.jpg", "image/jpeg", std::string("\xFF\xD8\x00\x01", 4)});
    multipart->startSynchronous();
    EXPECT_EQ(multipart->responseText(), "api=1\npic=photo.jpg image/jpeg 4\nstatus=hello\xEF\xBF\xBD\n");
    std::string body = multipart->body();
    // The raw body keeps the order in which the fields were added, with the file part last.
    EXPECT_LT(body.find("name=\"status\""), body.find("name=\"api\""));
    EXPECT_LT(body.find("name=\"api\""), body.find("name=\"pic\""));
}

TEST_F(HttpRequestTest, OnlyA401EndsOnTheFailedPath) {
    // Only 401 takes the failed path. Other statuses finish, with the status code kept and no
    // error.
    for (int status : {401, 200, 403, 404, 500}) {
        recorder->events.clear();
        auto request = makeRequest("/status/" + std::to_string(status));
        request->startSynchronous();
        EXPECT_EQ(recorder->events, std::vector<std::string>{status == 401 ? "failed" : "finished"})
            << status;
        EXPECT_EQ(request->statusCode(), status);
        EXPECT_EQ(request->error(), HttpError::None);
    }
}

TEST_F(HttpRequestTest, TimeOutSetRightAfterStartIsHonouredAndRetried) {
    auto request = makeRequest("/slow");
    request->startAsynchronous();
    // Setting the timeout and retry count after start still applies. 0.2 seconds is far below the
    // 1.5-second reply, so the first try and its one retry both time out, making two hits.
    request->setTimeoutSeconds(0.2);
    request->setRetriesOnTimeout(1);
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(request->error(), HttpError::TimedOut);
    EXPECT_EQ(slowHits, 2);
}

TEST_F(HttpRequestTest, RefusedConnectionIsNoConnection) {
    std::string url;
    {
        testing_support::TestServer closed;
        closed.start();
        url = closed.url("/");
    }
    auto request = HttpRequest::create(url);
    request->setDelegate(recorder);
    request->startAsynchronous();
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(request->error(), HttpError::NoConnection);
}

TEST_F(HttpRequestTest, CancelFailsLaterWhileClearingDelegatesStaysSilent) {
    auto cancelled = makeRequest("/slow");
    cancelled->startAsynchronous();
    loop().runUntilIdle();
    // cancel reports nothing by itself; the failed event arrives on the next loop turn.
    cancelled->cancel();
    EXPECT_TRUE(recorder->events.empty());
    loop().runUntilIdle();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"failed"});
    EXPECT_EQ(cancelled->error(), HttpError::Cancelled);

    auto silent = makeRequest("/echo");
    silent->startAsynchronous();
    // Clearing the delegates first means the cancellation gives no event. The 0.3-second wait
    // gives any late event time to appear.
    silent->clearDelegatesAndCancel();
    loop().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(silent->error(), HttpError::Cancelled);
}

TEST_F(HttpRequestTest, EndedTransfersReportNothingAndLaterRequestsStillWork) {
    auto dropped = makeRequest("/slow");
    dropped->startAsynchronous();
    loop().runUntilIdle();
    // Waits up to about ten seconds for the server thread to receive the slow request, so the
    // transfer is truly in flight.
    for (int waited = 0; slowHits == 0 && waited < 1000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(slowHits, 1);
    // Ends transfers still in flight. The sleep runs past the 1.5-second reply to prove no event
    // follows.
    HttpRequest::endTransfers();
    // Past the slow reply: the dropped exchange never reports.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    loop().runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
    // It still holds itself as a request in flight until it is cancelled.
    dropped->clearDelegatesAndCancel();

    auto later = makeRequest("/chinese");
    later->startAsynchronous();
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finished"});
    EXPECT_EQ(later->responseText(), "美妆学院");
}

// Keeps every completion, as a transport's worker thread may, until the test lets it go.
struct HoldingTransport : net::Transport {
    // Stores each completion without calling it, so the test decides when and on which thread it
    // runs.
    void begin(net::TransferId, net::TransferOrder, Completion done) override {
        completions.push_back(std::move(done));
    }
    void abort(net::TransferId) override {}
    net::TransferResult perform(const net::TransferOrder&) override { return {}; }
    std::vector<Completion> completions;
};

TEST_F(HttpRequestTest, AHeldCompletionDoesNotKeepAnEndedRequestAlive) {
    auto transport = std::make_shared<HoldingTransport>();
    HttpRequest::setTransport(transport);
    // The deleter clears the transport when the test leaves scope, including when an ASSERT
    // returns early.
    std::shared_ptr<void> restore(nullptr, [](void*) { HttpRequest::setTransport(nullptr); });
    auto finished = makeRequest("/echo");
    auto cancelled = makeRequest("/echo");
    finished->startAsynchronous();
    cancelled->startAsynchronous();
    loop().runUntilIdle();
    ASSERT_EQ(transport->completions.size(), 2u);
    // Completes the first transfer from another thread, like a worker would. The events still
    // arrive in order on the main loop.
    std::thread([&] {
        net::TransferResult reply;
        reply.statusCode = 200;
        transport->completions[0](std::move(reply));
    }).join();
    cancelled->cancel();
    loop().runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finished", "failed"}));

    std::weak_ptr<HttpRequest> weakFinished = finished;
    std::weak_ptr<HttpRequest> weakCancelled = cancelled;
    finished.reset();
    cancelled.reset();
    // The recorder also holds the ended requests, so clearing it drops their last strong
    // references.
    recorder->ended.clear();
    // The transport still holds both completions: the last owner was the main thread, not the transport.
    EXPECT_TRUE(weakFinished.expired());
    EXPECT_TRUE(weakCancelled.expired());
}

TEST_F(HttpRequestTest, LargeAndChineseReplies) {
    auto big = makeRequest("/big");
    big->startSynchronous();
    // The 5 MiB body arrives whole.
    EXPECT_EQ(big->responseData().size(), 5u * 1024 * 1024);

    struct Case {
        const char* path;
        const char* text;
    };
    // A GBK reply is decoded by its charset into the same UTF-8 text the /chinese route sends.
    for (auto [path, text] : {Case{"/chinese", "美妆学院"}, Case{"/gbk", "美妆"}}) {
        auto request = makeRequest(path);
        request->startSynchronous();
        EXPECT_EQ(request->responseText(), text) << path;
    }
}

TEST_F(HttpRequestTest, KeepAliveReusesTheConnectionOnlyWhenOn) {
    auto portOf = [&](bool keepAlive) {
        auto request = makeRequest("/port");
        request->setKeepsAlive(keepAlive);
        request->startAsynchronous();
        // Counting after start is sound because no event can arrive until the loop runs inside
        // waitForEnds.
        size_t before = recorder->events.size();
        EXPECT_TRUE(waitForEnds(before + 1));
        return request->responseText();
    };
    std::string first = portOf(true);
    // With keep-alive on, two requests share a port. With it off, each request opens a new
    // connection.
    EXPECT_EQ(portOf(true), first);
    std::string closing = portOf(false);
    EXPECT_NE(portOf(false), closing);
}

TEST_F(HttpRequestTest, CompressedRepliesAreAskedForOnlyWhenAllowed) {
    for (bool allow : {true, false}) {
        auto request = makeRequest("/echo");
        request->setAllowsCompressedReply(allow);
        request->startSynchronous();
        // The echo prints an empty value when Accept-Encoding was not sent, so a missing empty
        // line means compression was asked for.
        bool asked = request->responseText().find("Accept-Encoding: \n") == std::string::npos;
        EXPECT_EQ(asked, allow);
    }
}

TEST_F(HttpRequestTest, SynchronousRequestInsideAReplyHandlerEndsBeforeItReturns) {
    HttpRequestPtr inner;
    // Reacts only to the /echo finish, so the inner request's own finish doesn't start another
    // request.
    recorder->onEnd = [&](const HttpRequestPtr& request) {
        if (request->url().find("/echo") == std::string::npos)
            return;
        inner = makeRequest("/chinese");
        // A synchronous request inside a delegate callback must finish and report before it
        // returns, so the last event is already its "finished".
        inner->startSynchronous();
        EXPECT_EQ(recorder->events.back(), "finished");
        EXPECT_EQ(inner->responseText(), "美妆学院");
    };
    makeRequest("/echo")->startAsynchronous();
    ASSERT_TRUE(waitForEnds(2));
    ASSERT_TRUE(inner);
}

TEST_F(HttpRequestTest, RedirectsAreToldBeforeTheyAreFollowed) {
    auto followed = makeRequest("/moved");
    followed->startSynchronous();
    // The delegate is asked with the target URL before the redirect is followed.
    EXPECT_EQ(recorder->redirects, std::vector<std::string>{server.url("/chinese")});
    EXPECT_EQ(followed->responseText(), "美妆学院");

    recorder->allowRedirects = false;
    auto refused = makeRequest("/moved");
    refused->startSynchronous();
    // When the redirect is refused, the 302 reply is kept and the URL is unchanged.
    EXPECT_EQ(refused->statusCode(), 302);
    EXPECT_EQ(refused->url(), server.url("/moved"));
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAreFetched) {
    // A file URL is not fetched: it fails and leaves an empty body.
    auto file = HttpRequest::create("file:///etc/hostname");
    file->setDelegate(recorder);
    file->startSynchronous();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"failed"});
    EXPECT_TRUE(file->responseText().empty());
}

} // namespace
