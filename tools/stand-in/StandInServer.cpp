#include "tools/stand-in/StandInServer.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ConnectionPool.h"
#include "tools/stand-in/GeneralApi.h"
#include "tools/stand-in/GeocodingApi.h"
#include "tools/stand-in/LookApi.h"
#include "tools/stand-in/MemberApi.h"
#include "tools/stand-in/ProductApi.h"
#include "tools/stand-in/PromotionApi.h"
#include "tools/stand-in/RoadshowApi.h"
#include "tools/stand-in/SocialApi.h"
#include "tools/stand-in/StoreApi.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>

namespace standin {

namespace {

// Served as-is by the /mobile.ashx route; its one link points back to that same route.
constexpr const char* sharePage = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>澜茜雅妆艺学院</title>
<style>
body { margin: 0; font-family: sans-serif; background: linear-gradient(160deg, #fde0e4, #e9e0fa); color: #73505c; }
main { max-width: 28em; margin: 0 auto; padding: 3em 1.5em; text-align: center; }
h1 { font-size: 1.6em; font-weight: normal; }
a { display: inline-block; margin-top: 1.5em; padding: 0.7em 2em; border-radius: 2em; background: #f4b7c6; color: #fff; text-decoration: none; }
</style>
</head>
<body>
<main>
<h1>澜茜雅妆艺学院</h1>
<p>扫一扫产品条形码，使用方法马上就有；跟着妆容步骤，一看就学会。</p>
<p>还有路演预约、专柜查询和最新优惠，都在手机APP里。</p>
<a href="/mobile.ashx">下载APP</a>
</main>
</body>
</html>
)";

// Set by the pre-routing handler and read and cleared by the logger on the same thread. It stays
// empty for a request that never reached pre-routing, and the logger then prints 0.0 ms.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

// Bodies the service does not read: compressed ones, which could inflate past any limit, and those of
// the HTTP/2 preface method, which the library would read whole.
bool refusedUnread(const httplib::Request& request, httplib::Response& response) {
    // A missing header or "identity" passes; any other value, such as "gzip", is answered 415 with
    // a JSON message before any route can read the body.
    auto encoding = request.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity") {
        response.status = 415;
        response.set_content(R"({"Message":"compressed request bodies are not accepted"})",
                             "application/json; charset=utf-8");
        return true;
    }
    // Answered with status 405 only; no route runs.
    if (request.method == "PRI") {
        response.status = 405;
        return true;
    }
    return false;
}

// A body sent to no route is left unread: the library would read it whole.
void refuseUnroutedBodies(httplib::Server& server) {
    // The handler takes a ContentReader but never calls it, so the body stays unread and only the
    // 404 goes out.
    auto notFound = [](const httplib::Request&, httplib::Response& response, const httplib::ContentReader&) {
        response.status = 404;
    };
    server.Post(".*", notFound);
    server.Put(".*", notFound);
    server.Patch(".*", notFound);
    server.Delete(".*", notFound);
}

void installLogging(httplib::Server& server, Faults& faults) {
    // Runs before routing: it stamps the start time first so that even refused requests are timed.
    // Faults are consulted only for requests refusedUnread lets through, and Handled stops any
    // route from running.
    server.set_pre_routing_handler([&faults](const httplib::Request& request, httplib::Response& response) {
        requestStart = std::chrono::steady_clock::now();
        return refusedUnread(request, response) || faults.intercept(request, response)
                   ? httplib::Server::HandlerResponse::Handled
                   : httplib::Server::HandlerResponse::Unhandled;
    });
    httplib::Server::HandlerWithResponse errorHandler = [](const httplib::Request&,
                                                           httplib::Response& response) {
        // The library's 413 for a body over the payload limit goes out as 400 with a JSON message.
        if (response.status == 413) {
            response.status = 400;
            response.set_content(R"({"Message":"the request body is too large"})",
                                 "application/json; charset=utf-8");
        } else if (response.body.empty()) {
            auto message =
                response.status == 404 ? "not found" : "HTTP status " + std::to_string(response.status);
            response.set_content(nlohmann::json{{"Message", message}}.dump(),
                                 "application/json; charset=utf-8");
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(errorHandler);
    // The path only: queries and forms carry passwords and tokens.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        // Stays 0 when no start time was recorded on this thread.
        double milliseconds = 0;
        if (requestStart) {
            milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *requestStart)
                    .count();
            // Cleared so that a later request on this thread that skips pre-routing does not reuse
            // this start time.
            requestStart.reset();
        }
        char duration[32];
        // For example, 12.345 ms elapsed prints "12.3 ms"; the 32-byte buffer is far larger than
        // this format needs.
        std::snprintf(duration, sizeof duration, "%.1f ms", milliseconds);
        core::Log::line("stand-in: " + request.method + " " + core::Log::escaped(request.path) + " " +
                        std::to_string(response.status) + " " + duration);
    });
}

// A template so the plain server and each TLS server get identical limits, task queue and logging.
template <typename Server>
void configure(Server& server, ServiceState& state) {
    const auto& options = state.options;
    // The same limit is handed to ApiRouter in installRoutes; a body over it ends in the
    // 413-to-400 path above.
    server.set_payload_max_length(options.maximumBodyBytes);
    // A connection that sends nothing for a second is dropped; one that stalls within a request, after
    // the read time-out, or that takes longer than its time in all.
    server.set_keep_alive_timeout(1);
    server.setConnectionLimits({.idle = std::chrono::seconds(1),
                                .pause = options.readTimeout,
                                .request = options.requestTime,
                                .write = std::chrono::seconds(5),
                                .requestsPerConnection = 5});
    // The library calls this factory to make each server's pool. Capturing options by reference
    // works because ServiceState is held through a unique_ptr, so its address does not change
    // while the server exists.
    server.new_task_queue = [&options] {
        return new ConnectionPool(options.connectionThreads, options.waitingConnections);
    };
    installLogging(server, state.faults);
}

} // namespace

// The order matters: the limits and logging first, then the real routes and the picture routes,
// and the catch-all body refusals last so they cannot shadow any of them.
StandInServer::StandInServer(StandInOptions options)
    : m_state(std::make_unique<ServiceState>(std::move(options))) {
    configure(m_server, *m_state);
    installRoutes();
    installPictures();
    refuseUnroutedBodies(m_server);
    if (m_state->options.socialPorts.empty())
        return;
    // Created before the social servers, because the TLS context callback of each one calls into
    // it.
    m_authority = std::make_unique<LoopbackAuthority>();
    // One server per configured port. They all share m_state, so tokens, demo content and faults
    // are the same on every port.
    for (size_t i = 0; i < m_state->options.socialPorts.size(); ++i) {
        auto server = std::make_unique<LimitedServer<httplib::SSLServer>>(
            [this](SSL_CTX& context) { return m_authority->configure(context); });
        configure(*server, *m_state);
        SocialApi::install(*server, *m_state);
        refuseUnroutedBodies(*server);
        m_socialServers.push_back(std::move(server));
    }
}

// Joins the listening threads before members are destroyed; a std::thread destroyed while still
// joinable ends the program.
StandInServer::~StandInServer() {
    stop();
}

void StandInServer::installRoutes() {
    // Every API module shares this router, which checks tokens against the shared store and
    // applies the body limit.
    ApiRouter router(m_server, m_state->tokens, m_state->options.maximumBodyBytes);
    GeneralApi::install(router, *m_state);
    LookApi::install(router, *m_state);
    ProductApi::install(router, *m_state);
    MemberApi::install(router, *m_state);
    RoadshowApi::install(router, *m_state);
    PromotionApi::install(router, *m_state);
    StoreApi::install(router, *m_state);
    GeocodingApi::install(router, *m_state);
    // The escaped dot makes the pattern match only the literal path.
    m_server.Get("/mobile\\.ashx", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(sharePage, "text/html; charset=utf-8");
    });
    SocialApi::installPostsPage(m_server, *m_state);
}

void StandInServer::installPictures() {
    // A path whose title the demo records name is drawn by PictureMaker; any other path falls back
    // to a kept picture, and if neither exists the answer is 404. The content type comes from the
    // path.
    m_server.Get("/media/.+", [this](const httplib::Request& request, httplib::Response& response) {
        auto title = m_state->demo.pictureTitle(request.path);
        auto bytes =
            title ? m_state->pictures.picture(request.path, *title) : m_state->pictures.kept(request.path);
        if (!bytes) {
            response.status = 404;
            return;
        }
        response.set_content(*bytes, PictureMaker::contentType(request.path).c_str());
    });
    // The digit counts bound the numbers, so stoi and stoll cannot overflow. TileMaker rejects
    // anything outside the world: /tiles/3/9/0.png has x 9 ≥ 2³ and gets 404.
    m_server.Get(R"(/tiles/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)", [this](const httplib::Request& request,
                                                                        httplib::Response& response) {
        auto tile = m_state->tiles.tile(std::stoi(request.matches[1]), std::stoll(request.matches[2]),
                                        std::stoll(request.matches[3]));
        if (!tile) {
            response.status = 404;
            return;
        }
        response.set_content(*tile, "image/png");
    });
}

int StandInServer::listen(httplib::Server& server, int port) {
    // The library's default also sets SO_REUSEPORT, which would let a second stand-in share a busy port and
    // take some of its connections; a quick restart on the same port needs only SO_REUSEADDR.
    server.set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // With port 0 the library returns the port it picked; otherwise the bool result becomes the
    // requested port or -1. Either failure reaches the throw below.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) +
                                 " (is another program using that port?)");
    // The lambda captures the server by reference. Servers are members or held through unique_ptr,
    // and stop joins these threads before they go away.
    m_threads.emplace_back([&server] { server.listen_after_bind(); });
    // Waits until the listening thread has taken over the bound socket, so start returns only once
    // the server is accepting connections.
    while (!server.is_running())
        std::this_thread::yield();
    return bound;
}

int StandInServer::start() {
    auto& options = m_state->options;
    // Written before any listening. Without social ports certificateAuthorityPem is empty, so a
    // named file receives empty text.
    if (!options.certificateAuthorityFile.empty() &&
        !core::writeFileAtomically(options.certificateAuthorityFile, certificateAuthorityPem(), 0644,
                                   core::FolderSync::No))
        throw std::runtime_error("cannot write " + options.certificateAuthorityFile.string());
    // Listening again takes the ports of the first start.
    m_port = listen(m_server, m_port > 0 ? m_port : options.port);
    m_server.lengthenBacklog();
    startSocialServers();
    return m_port;
}

void StandInServer::startSocialServers() {
    auto& options = m_state->options;
    // Must run after m_port is set, since the default redirect host is built from it.
    auto webHost = options.webHost.empty() ? "127.0.0.1:" + std::to_string(m_port) : options.webHost;
    m_state->social.setRedirectURI("http://" + webHost + "/default.aspx");
    // Ports recorded by an earlier start are reused, in the same order as the servers.
    bool again = !m_socialPorts.empty();
    for (size_t i = 0; i < m_socialServers.size(); ++i) {
        // A server whose TLS context could not be set up reports invalid here, before any
        // listening.
        if (!m_socialServers[i]->is_valid())
            throw std::runtime_error("cannot set up TLS for the social networks");
        int port = listen(*m_socialServers[i], again ? m_socialPorts[i] : options.socialPorts[i]);
        m_socialServers[i]->lengthenBacklog();
        // Recorded only on the first start, so m_socialPorts keeps the order of the options.
        if (!again)
            m_socialPorts.push_back(port);
    }
}

std::string StandInServer::certificateAuthorityPem() const {
    return m_authority ? m_authority->authorityPem() : std::string();
}

void StandInServer::stop() {
    // A slow answer still waiting would hold the stop up.
    m_state->faults.clear();
    m_server.stop();
    for (auto& server : m_socialServers)
        server->stop();
    for (auto& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    // Emptied so the next start only adds the threads it creates.
    m_threads.clear();
}

} // namespace standin
