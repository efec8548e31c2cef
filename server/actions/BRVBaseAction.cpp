/*
 * Carries a server action from request to delegate. send checks reachability, gathers parameters,
 * optionally passes them through createAllRequestDict, asks the engine for the request kind named
 * in the row and keeps the request in m_request. The engine then calls onRequestFinishResponse or
 * onRequestFailResponse. These run the row's status and JSON tests, route the outcome to the
 * subclass's report hooks and forget the request. Every path, method and test comes from the
 * subclass's row.
 */
#include "server/actions/BRVBaseAction.h"

#include "platform/core/Log.h"
#include "server/engine/BRVDataInterface.h"
#include "server/engine/BRVDataWorld.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"

namespace {

// A missing value or an empty text counts as no token; any other value, even a non-text one,
// counts as held.
bool isEmptyToken(const core::Value& token) {
    return token.isMissing() || (token.isText() && token.text()->empty());
}

// Writes the prefix followed by the status in decimal, so a 404 with the quiet prefix logs
// request-responseStatusCode404.
void logStatus(const char* prefix, const net::HttpRequest& request) {
    core::Log::line(prefix + core::formatNumber("%d", static_cast<long long>(request.statusCode())));
}

} // namespace

bool BRVBaseAction::isInternetWorking() {
    if (isInternetWorkingNoAlert())
        return true;
    BRVStatusUtility::showNotice("网络连接失败，请确保设备已经连网");
    return false;
}

bool BRVBaseAction::isInternetWorkingNoAlert() {
    return ShellLinks::current().isHostReachable();
}

bool BRVBaseAction::isRequestServerSuccess(const net::HttpRequestPtr& request) {
    logStatus("request-responseStatusCode--------", *request);
    return passesStatusTest(request, true);
}

bool BRVBaseAction::isRequestNoAlertServerSuccess(const net::HttpRequestPtr& request) {
    logStatus("request-responseStatusCode", *request);
    return passesStatusTest(request, false);
}

// Order matters: 200 and 204 pass. A 400 with an empty common token fails quietly after an
// optional renewal. A 403 while logged in signs the user out and refreshes the menu. Anything
// else, including a 400 with a token held, fails, with a notice only when alerting.
bool BRVBaseAction::passesStatusTest(const net::HttpRequestPtr& request, bool alerting) {
    int status = request->statusCode();
    if (status == 200 || status == 204)
        return true;
    if (status == 400 && isEmptyToken(BRVDataInterface::commonParam("token"))) {
        if (renewsTokenOnStatus())
            ShellLinks::current().renewToken();
        return false;
    }
    if (status == 403 && BRVStatusUtility::isUserLogin()) {
        BRVStatusUtility::removeUserData();
        ShellLinks::current().refreshMenu();
        return false;
    }
    if (alerting)
        BRVStatusUtility::showNotice("网络连接异常，请稍后再试");
    return false;
}

bool BRVBaseAction::passesJSONTest(const std::optional<core::Value>& json) const {
    // A missing reply is tested as a default Value; the static keeps the bound reference valid.
    static const core::Value nothing;
    const core::Value& object = json ? *json : nothing;
    switch (row().jsonTest) {
    case Check::None:
        return true;
    case Check::Quiet:
        return BRVStatusUtility::isRequestNoAlertJSONSuccess(object);
    case Check::Alerting:
        return BRVStatusUtility::isRequestJSONSuccess(object);
    }
    return true;
}

std::string BRVBaseAction::requestURL() {
    return BRVStatusUtility::createRequestURLByMethodURLStr(row().path);
}

void BRVBaseAction::send() {
    if (m_request && m_request->isFinished())
        return;
    // The row decides whether an unreachable host also shows a notice; either way the no-network
    // report follows and nothing is sent.
    bool reachable = row().reachability == Check::Alerting ? isInternetWorking() : isInternetWorkingNoAlert();
    if (!reachable) {
        reportNoNetwork();
        return;
    }
    auto parameters = requestParameters();
    if (row().sendsToken)
        parameters = BRVStatusUtility::createAllRequestDict(&parameters);
    auto request = startRequest(parameters);
    // Held before didBuildRequest so the hook and any cancel already see the new request.
    m_request = request;
    didBuildRequest(*request);
    auto method = row().method;
    // Only these three kinds are started here, after didBuildRequest; the Get and SyncGet engine
    // calls are not.
    if (method == ActionMethod::Post || method == ActionMethod::DefaultPost ||
        method == ActionMethod::HandBuiltGet)
        request->startAsynchronous();
}

void BRVBaseAction::cancelHeldRequest() {
    if (!m_request)
        return;
    // Delegates are cleared first so neither handler runs for the cancelled request.
    m_request->clearDelegatesAndCancel();
    BRVDataWorld::shareData()->httpEngineBRV()->removeRequest(m_request);
    m_request = nullptr;
}

net::HttpRequestPtr BRVBaseAction::startRequest(const core::Dictionary& parameters) {
    using Action = JRTHttpEngine::Action;
    auto finished = Action::of<&BRVBaseAction::onRequestFinishResponse>("onRequestFinishResponse:");
    auto failed = Action::of<&BRVBaseAction::onRequestFailResponse>("onRequestFailResponse:");
    auto engine = BRVDataWorld::shareData()->httpEngineBRV();
    auto self = shared_from_this();
    auto url = requestURL();
    switch (row().method) {
    case ActionMethod::Get:
        return engine->startDefaultAsynchronousRequestGetParams(url, &parameters, self, finished, failed);
    case ActionMethod::SyncGet:
        return engine->startDefaultSynchronousRequestGetParams(url, &parameters, self, finished, failed);
    case ActionMethod::Post:
        return engine->buildRequestPostParams(url, &parameters, self, finished, failed);
    case ActionMethod::DefaultPost:
        return engine->buildDefaultRequest(url, &parameters, self, finished, failed);
    // Receives no parameters, so what it sends must be written into requestURL.
    case ActionMethod::HandBuiltGet:
        return engine->buildRequestGetParams(url, self, finished, failed);
    }
    return nullptr;
}

void BRVBaseAction::onRequestFinishResponse(net::HttpRequestPtr request) {
    const auto& settings = row();
    // A status the subclass answered itself skips the status test, its notices and every report
    // hook.
    if (answeredOwnStatus(request)) {
        m_request = nullptr;
        return;
    }
    bool statusPassed = settings.statusTest == Check::None ||
                        (settings.statusTest == Check::Alerting ? isRequestServerSuccess(request)
                                                                : isRequestNoAlertServerSuccess(request));
    if (!statusPassed)
        reportStatusFailure(request);
    else
        reportBody(request);
    m_request = nullptr;
}

void BRVBaseAction::reportBody(const net::HttpRequestPtr& request) {
    std::string unreadable;
    auto json = core::Value::fromJSON(request->responseText(), &unreadable);
    if (passesJSONTest(json)) {
        reportReply(json, request);
        return;
    }
    // Only a body that failed to parse is logged, with the parser's message. Without
    // failsOnBadJSON, a rejected reply reaches no report at all.
    if (!json)
        core::Log::line(std::string(row().path) + ": the reply is " + unreadable);
    if (row().failsOnBadJSON)
        reportFailure();
}

void BRVBaseAction::onRequestFailResponse(net::HttpRequestPtr request) {
    // The common server-error handling runs before the subclass's report, and only when the row
    // asks for it.
    if (row().dealsWithServerError)
        BRVStatusUtility::dealServerResponseERROR(request);
    reportRequestFailure(request);
    m_request = nullptr;
}
