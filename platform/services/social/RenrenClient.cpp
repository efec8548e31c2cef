/*
 * Runs the Renren OAuth login and the user-record request through one shared client. login shows
 * the RenrenLoginView, whose callback reaches loginEnded; on a code, loginEnded posts the code to
 * the token endpoint, and tokenArrived stores the token and user id. Every HTTP request goes
 * through start, which keeps an Exchange in m_exchanges until the request ends or is cancelled.
 * Delegates are held weakly and reached only through later, so no callback runs inside the call
 * that caused it.
 */
#include "platform/services/social/RenrenClient.h"

#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/UrlEncoding.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/RenrenLoginView.h"

#include <algorithm>
#include <utility>

namespace services {

namespace {

// Sends each call to the shared recorder under the client's name; callers pass keys only in masked
// form.
void record(std::string_view operation, core::Dictionary arguments = {}) {
    ServiceRecorder::shared().record(RenrenClient::clientName, operation, std::move(arguments));
}

// Calls the delegate in a later turn, when it still lives.
void later(std::weak_ptr<RenrenDelegate> delegate, std::function<void(RenrenDelegate&)> call) {
    // The weak pointer is locked only when the posted task runs, so a delegate destroyed in the
    // meantime is skipped without a word.
    core::MainLoop::main().post([delegate = std::move(delegate), call = std::move(call)] {
        if (auto strong = delegate.lock())
            call(*strong);
    });
}

// The JSON object of a 200 reply; nothing otherwise.
// The body of a request that ended with 200; nothing otherwise.
std::optional<std::string> replyBody(const net::HttpRequest& request) {
    // A transport error, or any status other than 200 (for example a 400 with a JSON error body),
    // gives nothing, so that body is never parsed.
    if (request.error() != net::HttpError::None || request.statusCode() != 200)
        return std::nullopt;
    return request.responseText();
}

std::optional<core::Value> replyObject(std::string_view body) {
    auto reply = core::Value::fromJSON(body);
    // Only a JSON object counts; an array or a scalar reply is treated like malformed JSON.
    if (!reply || !reply->isDictionary())
        return std::nullopt;
    return reply;
}

} // namespace

// Hears one request and hands its ending on.
class RenrenClient::Exchange final : public net::HttpRequestDelegate {
public:
    Exchange(net::HttpRequestPtr request, std::function<void(const net::HttpRequest&)> ended,
             const RenrenDelegate* owner)
        : m_request(std::move(request)), m_ended(std::move(ended)), m_owner(owner) {}

    const net::HttpRequestPtr& request() const { return m_request; }
    // The delegate the request answers, compared only; null for the client's own requests.
    const RenrenDelegate* owner() const { return m_owner; }
    void requestFinished(const net::HttpRequestPtr& request) override { end(*request); }
    void requestFailed(const net::HttpRequestPtr& request) override { end(*request); }

private:
    void end(const net::HttpRequest& request) {
        // The callback is moved into a local first because erasing the exchange from the list can
        // destroy this Exchange. After the erase only the local copy is used. A second end finds
        // m_ended empty and calls nothing.
        auto ended = std::move(m_ended);
        auto& exchanges = RenrenClient::shared().m_exchanges;
        std::erase_if(exchanges, [this](const auto& exchange) { return exchange.get() == this; });
        if (ended)
            ended(request);
    }

    net::HttpRequestPtr m_request;
    std::function<void(const net::HttpRequest&)> m_ended;
    const RenrenDelegate* m_owner;
};

RenrenClient& RenrenClient::shared() {
    static RenrenClient client;
    return client;
}

std::string RenrenClient::apiURL(std::string_view path) {
    return "https://" + core::Settings::text("renrenApiHost") + std::string(path);
}

std::string RenrenClient::redirectURI() {
    return apiURL("/oauth/login_success.html");
}

std::shared_ptr<RenrenLoginView> RenrenClient::loginView() const {
    // A view that was made but has since closed, and so has no superview, reports as null.
    return m_loginView && m_loginView->superview() ? m_loginView : nullptr;
}

void RenrenClient::setup(std::string_view appId, std::string_view apiKey, std::string_view secretKey) {
    m_apiKey = apiKey;
    m_secretKey = secretKey;
    record("setup", {{"appId", ServiceRecorder::mask(appId)},
                     {"apiKey", ServiceRecorder::mask(apiKey)},
                     {"secretKey", ServiceRecorder::mask(secretKey)}});
}

void RenrenClient::login(std::weak_ptr<RenrenDelegate> delegate) {
    record("login");
    m_loginDelegate = std::move(delegate);
    // A page still showing from an earlier login is closed without a callback, so only the new
    // delegate hears an outcome.
    closeLoginView();
    // Made once and kept, with its page's engine, so that later logins show their page at once.
    if (!m_loginView)
        m_loginView = std::make_shared<RenrenLoginView>(
            redirectURI(),
            [this](const std::string& code, const std::string& error) { loginEnded(code, error); });
    // The key and the redirect address are percent-escaped because they sit inside query values.
    auto page =
        apiURL("/oauth/authorize?client_id=" + net::percentEscape(m_apiKey) +
               "&response_type=code&redirect_uri=" + net::percentEscape(redirectURI()) + "&display=touch");
    // A missing key window goes through loginEnded like any other failure, so the delegate still
    // hears of it in a later turn.
    if (!m_loginView->show(page))
        loginEnded({}, "no window");
}

void RenrenClient::closeLoginView() {
    if (m_loginView)
        m_loginView->close();
}

void RenrenClient::loginEnded(const std::string& code, const std::string& error) {
    if (code.empty()) {
        later(m_loginDelegate, [error](RenrenDelegate& target) { target.renrenDidFailLogin(error); });
        return;
    }
    auto request = net::HttpRequest::create(apiURL("/oauth/token"));
    request->addPostValue("grant_type", "authorization_code");
    request->addPostValue("code", code);
    request->addPostValue("client_id", m_apiKey);
    request->addPostValue("client_secret", m_secretKey);
    request->addPostValue("redirect_uri", redirectURI());
    // The token request has no owner, so cancelRequests never drops it. Its reply goes to whatever
    // m_loginDelegate holds when it arrives, which is nothing after a cancel.
    start(request, [this](const net::HttpRequest& ended) { tokenArrived(ended); });
}

std::optional<RenrenClient::Grant> RenrenClient::grantOfReply(std::string_view body) {
    auto reply = replyObject(body);
    const core::Value* token = reply ? &(*reply)["access_token"] : nullptr;
    const core::Value* user = reply ? &(*reply)["user"]["id"] : nullptr;
    // The token must be non-empty text. The user id only needs a non-empty description, whatever
    // its type.
    if (!token || !token->isText() || token->text()->empty() || !user || user->description().empty())
        return std::nullopt;
    return Grant{*token->text(), user->description()};
}

std::optional<core::Value> RenrenClient::recordOfReply(std::string_view body) {
    auto reply = replyObject(body);
    const core::Value* user = reply ? &(*reply)["response"] : nullptr;
    if (!user || !user->isDictionary())
        return std::nullopt;
    return *user;
}

void RenrenClient::tokenArrived(const net::HttpRequest& request) {
    auto body = replyBody(request);
    auto grant = body ? grantOfReply(*body) : std::nullopt;
    if (!grant) {
        // A transport failure, a status other than 200 and a reply without a token or user id all
        // end as the same "no token" failure.
        later(m_loginDelegate, [](RenrenDelegate& target) { target.renrenDidFailLogin("no token"); });
        return;
    }
    // The token and the id are set together, so isLoggedIn and userId agree.
    m_accessToken = std::move(grant->accessToken);
    m_userId = std::move(grant->userId);
    later(m_loginDelegate, [](RenrenDelegate& target) { target.renrenDidLogin(); });
}

void RenrenClient::logout(std::weak_ptr<RenrenDelegate> delegate) {
    record("logout");
    m_accessToken.clear();
    m_userId.clear();
    later(std::move(delegate), [](RenrenDelegate& target) { target.renrenDidLogout(); });
}

void RenrenClient::requestUserInfo(std::string_view userId, std::weak_ptr<RenrenDelegate> delegate) {
    record("requestUserInfo", {{"userId", userId}});
    // Only the token held at call time is checked; logging out later does not stop a request
    // already sent.
    if (!isLoggedIn()) {
        later(std::move(delegate),
              [](RenrenDelegate& target) { target.renrenRequestDidFail("not logged in"); });
        return;
    }
    auto request = net::HttpRequest::create(apiURL("/v2/user/get?userId=" + net::percentEscape(userId) +
                                                   "&access_token=" + net::percentEscape(m_accessToken)));
    // The owner is taken now, only for cancelRequests to compare with. A delegate already gone
    // gives null, and its request cannot then be cancelled by delegate.
    const RenrenDelegate* owner = delegate.lock().get();
    start(
        request,
        [delegate = std::move(delegate)](const net::HttpRequest& ended) {
            auto body = replyBody(ended);
            auto record = body ? recordOfReply(*body) : std::nullopt;
            if (!record) {
                later(delegate, [](RenrenDelegate& target) { target.renrenRequestDidFail("no record"); });
                return;
            }
            later(delegate, [record = std::move(*record)](RenrenDelegate& target) {
                target.renrenRequestDidSucceed(record);
            });
        },
        owner);
}

void RenrenClient::cancelRequests(const RenrenDelegate* delegate) {
    if (!delegate)
        return;
    std::erase_if(m_exchanges, [delegate](const auto& exchange) {
        if (exchange->owner() != delegate)
            return false;
        // Matching exchanges are cancelled and erased in the same pass; erasing drops the list's
        // reference to each one.
        exchange->request()->clearDelegatesAndCancel();
        return true;
    });
    // If the login's delegate is already gone, lock gives null, which never equals the non-null
    // argument, so the login page is left open.
    if (m_loginDelegate.lock().get() == delegate) {
        m_loginDelegate.reset();
        closeLoginView();
    }
}

void RenrenClient::start(net::HttpRequestPtr request, std::function<void(const net::HttpRequest&)> ended,
                         const RenrenDelegate* owner) {
    auto exchange = std::make_shared<Exchange>(request, std::move(ended), owner);
    // The list keeps the exchange alive. It is set as the request's delegate before the request
    // starts, so no ending can arrive before it is listening.
    m_exchanges.push_back(exchange);
    request->setDelegate(exchange);
    request->startAsynchronous();
}

void RenrenClient::reset() {
    for (const auto& exchange : m_exchanges)
        exchange->request()->clearDelegatesAndCancel();
    m_exchanges.clear();
    m_apiKey.clear();
    m_secretKey.clear();
    m_accessToken.clear();
    m_userId.clear();
    m_loginDelegate.reset();
    closeLoginView();
    // The cached view is dropped as well, so the next login builds a fresh page.
    m_loginView.reset();
}

} // namespace services
