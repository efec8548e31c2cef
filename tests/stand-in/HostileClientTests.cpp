/*
 * Checks that StandInServer, and the social-network routes SocialApi installs on a LimitedServer,
 * keep answering and keep their limits under several kinds of client. Some clients send text that
 * is not UTF-8; others stall, trickle bytes, send bodies past maximumBodyBytes or gzip-encoded
 * bodies, or open more connections than the threads and queue allow. RawClient talks TCP to a
 * loopback port directly, so a test can send part of a request and read back with five-second
 * waits. Helpers build chunked, form and multipart bodies and whole requests. Most tests pass full
 * request text to a server's answer method and check the status line and body. The timing tests
 * start a server and watch when it closes the connection.
 */
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/Image.h"
#include "tests/stand-in/StandInFixture.h"
#include "tools/stand-in/LimitedServer.h"
#include "tools/stand-in/SocialApi.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace standin_tests {

namespace {

constexpr const char* member = "/umbraco/api/MobileMemberApi/";

// A raw connection to the stand-in, for clients that do not finish what they send.
class RawClient {
public:
    // The socket is made in the member initialiser. The result of connect is kept, so send returns
    // false on a client that never connected.
    explicit RawClient(int port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        // Connects to the loopback address only.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the socket ends the connection, so each client goes away with its owner.
    ~RawClient() { ::close(m_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool send(std::string_view bytes) const {
        // MSG_NOSIGNAL turns a send on a connection the server has closed into a returned error
        // rather than SIGPIPE, which would end the test process. A partial send counts as failure.
        return m_connected && ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                                  static_cast<ssize_t>(bytes.size());
    }

    // What the server sends until it ends the connection or a read waits five seconds.
    std::string reply() const {
        // SO_RCVTIMEO makes recv return -1 once five seconds pass with nothing to read, which ends
        // the loop with whatever arrived.
        timeval limit{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::string received;
        char buffer[4096];
        // The loop stops on 0, an orderly close, or on -1, a timeout or error.
        for (ssize_t count; (count = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, static_cast<size_t>(count));
        return received;
    }

    // The first bytes the server sends, waiting at most five seconds; empty when none come.
    std::string firstBytes() const {
        timeval limit{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[512];
        auto received = ::recv(m_socket, buffer, sizeof buffer, 0);
        // A close, a timeout and an error all give the empty string.
        return received > 0 ? std::string(buffer, static_cast<size_t>(received)) : std::string();
    }

    // Whether the server has ended the connection, without waiting.
    bool endedNow() const {
        char buffer[512];
        for (;;) {
            // MSG_DONTWAIT drains whatever is already pending without blocking.
            auto received = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (received <= 0)
                return received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

    // Whether the server ends the connection (after a reply or none) before a read waits five seconds.
    bool endedByServer() const {
        timeval limit{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[512];
        for (;;) {
            auto received = ::recv(m_socket, buffer, sizeof buffer, 0);
            // Reply bytes are read and dropped; 0 means the server closed, and -1 after the
            // five-second wait means it did not.
            if (received <= 0)
                return received == 0;
        }
    }

private:
    int m_socket;
    bool m_connected{false};
};

// The header lacks the blank line that ends it, so a server holding it never has a whole request.
constexpr std::string_view halfHeader =
    "GET /umbraco/api/MobileLookApi/GetRecommends HTTP/1.1\r\nHost: 127.0.0.1\r\n";

std::string chunked(const std::string& body) {
    std::string encoded;
    // Pieces of 8192 bytes with their size in hex. formOf(70000), at 70017 bytes, gives eight
    // chunks of 2000 and one of 1181 (4481 bytes), then the final 0 chunk.
    for (size_t at = 0; at < body.size(); at += 8192) {
        auto piece = body.substr(at, 8192);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        encoded += size + piece + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

std::string formOf(size_t bytes) {
    // The prefix is 17 bytes, so the body is 17 + bytes long; formOf(0) is just the prefix.
    return "token=x&nickName=" + std::string(bytes, 'a');
}

std::string multipartOf(size_t bytes) {
    // The part's delimiters use boundary b, matching multipartType.
    return "--b\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" + std::string(bytes, 'a') +
           "\r\n--b--\r\n";
}

constexpr const char* formType = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr const char* multipartType = "Content-Type: multipart/form-data; boundary=b\r\n";

// Many megabytes of zeros, gzipped to some hundred kilobytes.
const std::string& gzipBomb() {
    // Built once and shared: 256 calls of 1 MiB of zeros each, so 256 MiB in all, with the last
    // call finishing the stream.
    static const std::string bomb = [] {
        std::string compressed;
        httplib::detail::gzip_compressor compressor;
        std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 256; ++i)
            compressor.compress(zeros.data(), zeros.size(), i == 255, [&](const char* data, size_t length) {
                compressed.append(data, length);
                return true;
            });
        return compressed;
    }();
    return bomb;
}

std::string statusLine(const std::string& reply) {
    // The first line up to CRLF; the whole reply when it holds no CRLF.
    return reply.substr(0, reply.find("\r\n"));
}

// A Sina Weibo picture post of the text.
std::string sinaPost(const std::string& token, const std::string& text) {
    // A 2 by 2 image from 16 bytes, four per pixel, encoded as JPEG at quality 0.9 for the pic
    // part.
    auto picture = gfx::Image(2, 2, std::vector<uint8_t>(16, 90)).encodeJpeg(0.9);
    std::string body = "--b\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\n" + text +
                       "\r\n--b\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"p.jpg\"\r\n"
                       "Content-Type: image/jpeg\r\n\r\n" +
                       picture + "\r\n--b--\r\n";
    // The token goes in the query, and Content-Length is taken from the built body.
    return "POST /2/statuses/upload.json?access_token=" + token + " HTTP/1.1\r\nHost: x\r\n" + multipartType +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST_F(StandInTest, TextThatIsNotUtf8IsRefusedBeforeAnythingIsStored) {
    auto token = issueToken();
    // The nickname is not valid UTF-8, so registration is refused with a message naming the
    // parameter.
    auto registered = post(std::string(member) + "Register", {{"token", token},
                                                              {"emailAddress", "cut@example.cn"},
                                                              {"password", "secret1"},
                                                              {"nickName", "\xC3"},
                                                              {"phoneNumber", "13800000009"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 400);
    EXPECT_EQ(json(registered)["Message"], "parameter \"nickName\" is not UTF-8");

    std::string login = std::string(member) + "Login";
    // A 404 for the same account shows the refused registration stored nothing.
    EXPECT_EQ(get(login, {{"token", token}, {"username", "cut@example.cn"}, {"password", "secret1"}})->status,
              404);
    EXPECT_EQ(get(login, {{"token", token}, {"username", "\xFF"}, {"password", "secret1"}})->status, 400);
    // An invalid parameter name is refused just as an invalid value is.
    EXPECT_EQ(get(login, {{"token", token}, {"\xE5\xA6", "x"}})->status, 400);
}

TEST_F(StandInTest, ClientsHoldingHalfAHeaderDoNotKeepOthersWaiting) {
    std::vector<std::unique_ptr<RawClient>> slow;
    // Two hundred connections each hold an unfinished header while a normal client is served.
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawClient>(m_server->port()));
        ASSERT_TRUE(slow.back()->send(halfHeader));
    }
    // Three-second limits make a server held up by these connections fail the test instead of
    // hanging it.
    m_client->set_connection_timeout(std::chrono::seconds(3));
    m_client->set_read_timeout(std::chrono::seconds(3));
    auto token = issueToken();
    EXPECT_EQ(token.size(), 48u);
    EXPECT_EQ(get("/umbraco/api/MobileLookApi/GetRecommends", {{"token", token}})->status, 200);
}

TEST_F(StandInTest, AConnectionThatStallsWithinARequestIsDropped) {
    auto settings = options();
    // With 200 ms to read, a connection that stops mid-header should be closed well inside
    // RawClient's five-second wait.
    settings.readTimeout = std::chrono::milliseconds(200);
    standin::StandInServer server(settings);
    int port = server.start();

    RawClient stalled(port);
    ASSERT_TRUE(stalled.send(halfHeader));
    EXPECT_TRUE(stalled.endedByServer());
}

TEST_F(StandInTest, BodiesPastTheLimitAreRefusedHoweverTheyCome) {
    auto settings = options();
    // The limit is 64 KiB, or 65536 bytes, so each 70017-byte body below is over it.
    settings.maximumBodyBytes = 64 * 1024;
    standin::StandInServer server(settings);
    std::string registration = "POST /umbraco/api/MobileMemberApi/Register HTTP/1.1\r\nHost: x\r\n";
    std::string tooLarge = "the request body is too large";
    struct Case {
        const char* name;
        std::string request;
        std::string status;
        std::string message;
    } cases[] = {
        {"with a length", registration + formType + "Content-Length: 70000\r\n\r\n" + formOf(70000),
         "HTTP/1.1 400 Bad Request", tooLarge},
        {"in chunks", registration + formType + "Transfer-Encoding: chunked\r\n\r\n" + chunked(formOf(70000)),
         "HTTP/1.1 400 Bad Request", tooLarge},
        {"without either", registration + formType + "Connection: close\r\n\r\n" + formOf(70000),
         "HTTP/1.1 400 Bad Request", tooLarge},
        {"compressed",
         registration + formType + "Content-Encoding: gzip\r\nContent-Length: 20\r\n\r\n" +
             std::string(20, 'z'),
         "HTTP/1.1 415 Unsupported Media Type", "compressed request bodies are not accepted"},
        {"with the preface method",
         "PRI /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(formOf(70000)),
         "HTTP/1.1 405 Method Not Allowed", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // answer runs the request text through the server without a socket and returns the raw
        // reply.
        auto reply = server.answer(test.request);
        EXPECT_EQ(statusLine(reply), test.status);
        EXPECT_NE(reply.find(test.message), std::string::npos) << reply;
    }
}

TEST_F(StandInTest, ABodyOfExactlyTheLimitIsTakenAndOneByteMoreIsRefused) {
    auto settings = options();
    settings.maximumBodyBytes = 64 * 1024;
    standin::StandInServer server(settings);
    std::string registration = "POST /umbraco/api/MobileMemberApi/Register HTTP/1.1\r\nHost: x\r\n";
    // formOf(65536 - 17) gives a body of exactly 65536 bytes.
    auto atLimit = formOf(settings.maximumBodyBytes - formOf(0).size());
    ASSERT_EQ(atLimit.size(), settings.maximumBodyBytes);
    auto oneOver = atLimit + "a";
    auto withLength = [&](const std::string& body) {
        return registration + formType + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    auto inChunks = [&](const std::string& body) {
        return registration + formType + "Transfer-Encoding: chunked\r\n\r\n" + chunked(body);
    };
    struct Case {
        const char* name;
        std::string request;
        bool refused;
    } cases[] = {
        {"at the limit with a length", withLength(atLimit), false},
        {"one over with a length", withLength(oneOver), true},
        {"at the limit in chunks", inChunks(atLimit), false},
        {"one over in chunks", inChunks(oneOver), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto reply = server.answer(test.request);
        EXPECT_EQ(reply.find("the request body is too large") != std::string::npos, test.refused) << reply;
        // This server refuses with 400 and a message, never with 413.
        EXPECT_NE(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
    }
}

TEST_F(StandInTest, TheSocialNetworksCountTheirBodiesAsTheyCome) {
    auto settings = options();
    settings.maximumBodyBytes = 64 * 1024;
    standin::ServiceState state(settings);
    standin::LimitedServer<httplib::Server> server;
    // The social routes on their own server must refuse these chunked bodies with 413.
    standin::SocialApi::install(server, state);
    // Each body is over 70000 bytes against the 65536-byte limit.
    for (auto [path, type, body] : {std::tuple{"/2/statuses/upload.json", multipartType, multipartOf(70000)},
                                    std::tuple{"/api/t/add_pic", multipartType, multipartOf(70000)},
                                    std::tuple{"/oauth/token", formType, formOf(70000)}}) {
        SCOPED_TRACE(path);
        auto reply = server.answer(std::string("POST ") + path + " HTTP/1.1\r\nHost: x\r\n" + type +
                                   "Transfer-Encoding: chunked\r\n\r\n" + chunked(body));
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
    }
}

TEST_F(StandInTest, OutsideTextReachesTheLogEscapedOnOneLine) {
    std::vector<std::string> lines;
    std::mutex linesMutex;
    core::Log::setSink([&](std::string_view line) {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(line);
    });
    standin::ServiceState state(options());
    standin::LimitedServer<httplib::Server> social;
    standin::SocialApi::install(social, state);
    // The text carries terminal control codes, a line break and a backslash, to see how each is
    // written to the log.
    std::string text = "妆\x1B[2J\r\nstand-in: forged\xC2\x9B\\";
    auto token = state.social.issueToken(standin::Network::Sina);
    EXPECT_EQ(statusLine(social.answer(sinaPost(token, text))), "HTTP/1.1 200 OK");
    // The percent-encoded path decodes to a line break and a control code, which then go into the
    // request log line.
    m_server->answer("GET /media/%0D%0Astand-in:%20forged%1B[2J HTTP/1.1\r\nHost: x\r\n\r\n");
    // The sink is cleared before the lines are read, so nothing is appended to them afterwards.
    core::Log::setSink({});

    std::string logged;
    for (const auto& line : lines) {
        // No line holds a raw CR, LF or ESC byte, so outside text can neither start a line of its
        // own nor move the terminal.
        EXPECT_EQ(line.find_first_of("\r\n\x1B"), std::string::npos) << line;
        EXPECT_EQ(line.find("\xC2\x9B"), std::string::npos) << line;
        logged += line + "\n";
    }
    EXPECT_NE(logged.find(": \"妆\\x1B[2J\\x0D\\x0Astand-in: forged\\u009B\\\\\" with a"), std::string::npos)
        << logged;
    // The decoded path shows in its escaped form next to its 404.
    EXPECT_NE(logged.find("stand-in: GET /media/\\x0D\\x0Astand-in: forged\\x1B[2J 404"), std::string::npos)
        << logged;
}

TEST_F(StandInTest, TheSocialNetworksAnswerWhatTheyEchoEvenWhenItIsNoUtf8) {
    auto settings = options();
    // The app key is set so calls sending oauth_consumer_key=qqkey are accepted.
    settings.socialKeys.tencentAppKey = "qqkey";
    standin::ServiceState state(settings);
    standin::LimitedServer<httplib::Server> social;
    standin::SocialApi::install(social, state);
    auto sina = state.social.issueToken(standin::Network::Sina);
    auto tencent = state.social.issueToken(standin::Network::Tencent);
    auto renren = state.social.issueToken(standin::Network::Renren);
    // Every GET carries a Host value that is not UTF-8. The profiles build avatar addresses from
    // the host, so it reaches their replies.
    auto get = [](const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: \xAAx\r\n\r\n"; };
    std::string tencentCall =
        "oauth_consumer_key=qqkey&oauth_version=2.a&openid=8F3A61C04D2B97E5A1C06F3B2D894E17"
        "&clientip=127.0.0.1&access_token=" +
        tencent;
    // The sign-in form repeats the app's request and the account typed.
    state.social.setRedirectURI("http://127.0.0.1/default.aspx");
    std::string signIn = "client_id=qqkey&response_type=token&redirect_uri=" +
                         httplib::detail::encode_query_param(state.social.redirectURI());
    // The account is percent-encoded bytes that are not valid UTF-8, and the sign-in form repeats
    // it.
    std::string wrongAccount = signIn + "&account=%E5%A6&password=x";
    std::string signInPath = "/cgi-bin/oauth2/authorize/ios";
    // The profiles name avatars on the request's host; a post's reply repeats its text.
    for (const auto& request :
         {get("/2/users/show.json?uid=5728361094&access_token=" + sina), get("/api/user/info?" + tencentCall),
          get("/v2/user/get?userId=385201764&access_token=" + renren), sinaPost(sina, "妆\xE5\xA6"),
          get(signInPath + "?" + signIn + "&display=mobile%FF"),
          "POST " + signInPath + " HTTP/1.1\r\nHost: x\r\n" + formType +
              "Content-Length: " + std::to_string(wrongAccount.size()) + "\r\n\r\n" + wrongAccount}) {
        SCOPED_TRACE(request.substr(0, 40));
        auto reply = social.answer(request);
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << reply;
        // Only the body is checked, from the blank line that ends the header; it must be valid
        // UTF-8 whatever the request held.
        EXPECT_TRUE(core::isValidUTF8(reply.substr(reply.find("\r\n\r\n")))) << reply;
    }
}

// Renren's token takes a URL-encoded form, as the web API's calls do: a multipart body is refused, not a 500.
TEST_F(StandInTest, RenrensTokenRefusesAMultipartBody) {
    standin::ServiceState state(options());
    standin::LimitedServer<httplib::Server> social;
    standin::SocialApi::install(social, state);
    std::string body = "--b\r\nContent-Disposition: form-data; name=\"grant_type\"\r\n\r\nx\r\n--b--\r\n";
    // A multipart body on a route that takes a form must get 400 with a message, not a server
    // error.
    auto reply = social.answer("POST /oauth/token HTTP/1.1\r\nHost: x\r\n" + std::string(multipartType) +
                               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request");
    EXPECT_NE(reply.find("the request body is no form"), std::string::npos) << reply;
}

// A sign-in's code buys one token, and only with the redirect address it was given for.
TEST_F(StandInTest, RenrensCodeBuysOneTokenOnlyWithItsRedirectAddress) {
    auto settings = options();
    settings.socialKeys.renrenApiKey = "rr-key";
    settings.socialKeys.renrenSecretKey = "rr-secret";
    standin::ServiceState state(settings);
    standin::LimitedServer<httplib::Server> social;
    standin::SocialApi::install(social, state);
    const std::string redirect = "http://graph.renren.test/oauth/login_success.html";
    // Posts the form that trades a code and redirect address for a token and returns the status
    // line.
    auto redeem = [&](const std::string& code, const std::string& redirectURI) {
        auto body = "grant_type=authorization_code&client_id=rr-key&client_secret=rr-secret&code=" + code +
                    "&redirect_uri=" + redirectURI;
        return statusLine(social.answer("POST /oauth/token HTTP/1.1\r\nHost: x\r\n" + std::string(formType) +
                                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                                        body));
    };
    auto code = state.social.issueCode(redirect);
    EXPECT_EQ(redeem(code, redirect), "HTTP/1.1 200 OK");
    // The same code a second time is refused.
    EXPECT_EQ(redeem(code, redirect), "HTTP/1.1 400 Bad Request") << "a code used twice";
    // A fresh code offered with another redirect address is refused as well.
    EXPECT_EQ(redeem(state.social.issueCode(redirect), "http://elsewhere.test/"), "HTTP/1.1 400 Bad Request")
        << "a code with another redirect address";
}

TEST_F(StandInTest, ARequestHasItsTimeInAllHoweverSlowlyItsBytesCome) {
    auto settings = options();
    // Each request has one second in all, however its bytes arrive.
    settings.requestTime = std::chrono::milliseconds(1000);
    standin::StandInServer server(settings);
    RawClient trickling(server.start());
    // A byte each tenth of a second never pauses as long as the read time-out, yet the whole header
    // takes far longer than the request's time.
    bool ended = false;
    // Two copies of the 72-byte header, one byte every 100 ms, would take about 14.4 seconds.
    for (char byte : std::string(halfHeader) + std::string(halfHeader)) {
        // A failed send counts as the server having ended the connection, as does a close seen
        // without waiting.
        if (!trickling.send(std::string(1, byte)) || trickling.endedNow()) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(ended);
}

// A connection's first request has its time from the connection's acceptance: one that waited for the worker
// that long is dropped when the worker takes it, unless its request has come whole meanwhile.
TEST_F(StandInTest, AConnectionThatWaitedForAWorkerHasOnlyWhatIsLeftOfItsTime) {
    auto settings = options();
    // A single worker thread, so a second connection has to wait for the first.
    settings.connectionThreads = 1;
    settings.requestTime = std::chrono::milliseconds(2000);
    standin::StandInServer server(settings);
    int port = server.start();
    // This connection takes the worker and keeps it with an unfinished header until its two
    // seconds run out.
    RawClient holding(port);
    ASSERT_TRUE(holding.send(halfHeader));
    // The worker takes it before the others come.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawClient waiting(port);
    auto accepted = std::chrono::steady_clock::now();
    ASSERT_TRUE(waiting.send(halfHeader));
    // This request arrives whole while it waits, so it is answered when the worker reaches it.
    RawClient whole(port);
    ASSERT_TRUE(whole.send("GET /umbraco/api/MobileGeneralApi/ValidateToken?token=x HTTP/1.1\r\n"
                           "Host: 127.0.0.1\r\nConnection: close\r\n\r\n"));

    EXPECT_EQ(statusLine(whole.reply()), "HTTP/1.1 200 OK") << "a request come whole is answered";
    // The waiting connection gets some reply rather than silence before RawClient's five-second
    // wait runs out.
    EXPECT_FALSE(waiting.firstBytes().empty());
    // The worker is free after the first's 2 s and a second's idle wait; the waiting one would then have
    // had 2 s more.
    EXPECT_LT(std::chrono::steady_clock::now() - accepted, std::chrono::milliseconds(3500))
        << "the waiting connection had a whole request time once the worker took it";
}

TEST_F(StandInTest, ConnectionsBeyondTheThreadsAndTheirQueueHearTheServiceIsBusy) {
    auto settings = options();
    settings.connectionThreads = 2;
    // Two threads and a queue of one are filled by the three connections below, so the fourth is
    // over capacity.
    settings.waitingConnections = 1;
    standin::StandInServer server(settings);
    int port = server.start();
    std::vector<std::unique_ptr<RawClient>> holding;
    for (int i = 0; i < 3; ++i) {
        holding.push_back(std::make_unique<RawClient>(port));
        ASSERT_TRUE(holding.back()->send(halfHeader));
    }
    RawClient late(port);
    // The late client sends a whole header, yet still gets 503, because there is no room for it.
    ASSERT_TRUE(late.send(std::string(halfHeader) + "\r\n"));
    auto reply = late.reply();
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 503 Service Unavailable");
    auto bodyStart = reply.find("\r\n\r\n");
    ASSERT_NE(bodyStart, std::string::npos);
    auto body = reply.substr(bodyStart + 4);
    EXPECT_EQ(body, R"({"Message":"the service is busy"})");
    // The Content-Length header matches the busy message exactly.
    EXPECT_NE(reply.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
        << reply;
}

// Loopback only; every client below stops by itself.
TEST_F(StandInTest, KeepsAnsweringWhileSlowClientsAHugeChunkedBodyAndAGzipBombArrive) {
    int port = m_server->port();
    const auto& bombBytes = gzipBomb();
    std::vector<std::unique_ptr<RawClient>> slow;
    // Three hundred connections are opened before any of them sends.
    for (int i = 0; i < 300; ++i)
        slow.push_back(std::make_unique<RawClient>(port));
    std::atomic<bool> attacking{true};
    std::thread slowClients([&] {
        // A byte of the header from each, every second, for four seconds.
        for (size_t at = 0; at < 4 && attacking; ++at) {
            for (auto& client : slow)
                client->send(halfHeader.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    std::string chunkedReply;
    std::thread hugeBody([&] {
        RawClient client(port);
        client.send("POST /umbraco/api/MobileMemberApi/Register HTTP/1.1\r\nHost: x\r\n" +
                    std::string(formType) + "Transfer-Encoding: chunked\r\n\r\n");
        // Each chunk is 0x10000, or 65536 bytes. The 768 chunks below would total 48 MiB, far over
        // the body limit.
        std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        // Stops sending as soon as the server closes the connection and a send fails.
        for (int i = 0; i < 48 * 16 && client.send(chunk); ++i) {
        }
        chunkedReply = client.reply();
    });
    std::string bombReply;
    std::thread bomb([&] {
        RawClient client(port);
        client.send("POST /umbraco/api/MobileMemberApi/Register HTTP/1.1\r\nHost: x\r\n" +
                    std::string(formType) + "Content-Encoding: gzip\r\nContent-Length: " +
                    std::to_string(bombBytes.size()) + "\r\n\r\n" + bombBytes);
        bombReply = client.reply();
    });

    m_client->set_connection_timeout(std::chrono::seconds(1));
    m_client->set_read_timeout(std::chrono::seconds(1));
    // Six requests half a second apart, made while the other clients are running.
    for (int i = 0; i < 6; ++i) {
        // The client gives up after a second.
        auto reply = get("/umbraco/api/MobileGeneralApi/ValidateToken", {{"token", "x"}});
        // On failure, prints the client's error, such as a timeout.
        EXPECT_TRUE(reply && reply->status == 200)
            << "request " << i << ": " << httplib::to_string(reply.error());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Clearing the flag ends the trickling loop, so the threads can be joined.
    attacking = false;
    slowClients.join();
    hugeBody.join();
    bomb.join();
    // The chunked body is refused for its size, and the compressed one for its encoding.
    EXPECT_NE(chunkedReply.find("the request body is too large"), std::string::npos)
        << statusLine(chunkedReply);
    EXPECT_EQ(statusLine(bombReply), "HTTP/1.1 415 Unsupported Media Type");
}

} // namespace standin_tests
