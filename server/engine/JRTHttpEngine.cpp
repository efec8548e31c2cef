/*
 * Builds, tracks and answers HTTP requests for one engine. Each request gets the engine's headers,
 * the engine as delegate and the caller's target with a finish and a fail action, and the POST and
 * GET build paths record it in m_requests. The start paths also apply the engine's time-out, retry
 * and compression settings before starting it. When a request reports back through requestFinished
 * or requestFailed, deliver runs the matching action on the target and drops the request from the
 * list; the cancel calls reach only requests still listed.
 */
#include "server/engine/JRTHttpEngine.h"

#include "platform/core/Log.h"
#include "platform/net/UrlEncoding.h"

#include <algorithm>
#include <charconv>

namespace {

// "2048 bytes (2.00 KB)", without printf's cost on every request.
std::string byteCount(int64_t bytes) {
    // Example: 1536 bytes writes "1.50" here and returns "1536 bytes (1.50 KB)"; 32 characters
    // hold any int64 count in fixed form with two decimals.
    char kilobytes[32];
    auto end = std::to_chars(kilobytes, kilobytes + sizeof kilobytes, static_cast<double>(bytes) / 1024.0,
                             std::chars_format::fixed, 2)
                   .ptr;
    return std::to_string(bytes) + " bytes (" + std::string(kilobytes, end) + " KB)";
}

} // namespace

JRTHttpEngine::JRTHttpEngine() {
    // Reserves room for ten tracked requests; the list still grows past that.
    m_requests.reserve(10);
}

std::shared_ptr<JRTHttpEngine> JRTHttpEngine::init() {
    // shared_from_this in buildRequest and deliver needs an engine owned by a shared_ptr, which
    // this factory gives.
    return std::shared_ptr<JRTHttpEngine>(new JRTHttpEngine());
}

std::shared_ptr<JRTHttpEngine> JRTHttpEngine::engineWithHeaderParams(net::Headers header) {
    auto engine = init();
    engine->setM_dict_header(std::move(header));
    return engine;
}

net::HttpRequestPtr JRTHttpEngine::buildRequest(const std::string& url, core::ObjectPtr object,
                                                Action finishedAction, Action failedAction) {
    auto request = net::HttpRequest::create(url);
    // Headers go on before the request is tracked or started.
    fillupHeaderParams(*request);
    // The engine is the delegate, taken from shared_from_this and cast back to JRTHttpEngine.
    request->setDelegate(std::static_pointer_cast<JRTHttpEngine>(shared_from_this()));
    // The request holds the target and both actions until deliver runs one and releases the
    // target; the fourth member is left empty.
    request->setUserInfo({std::move(object), std::move(finishedAction), std::move(failedAction), {}});
    return request;
}

net::HttpRequestPtr JRTHttpEngine::buildRequestPostParams(const std::string& url,
                                                          const core::Dictionary* params,
                                                          core::ObjectPtr object, Action finishedAction,
                                                          Action failedAction) {
    auto request = buildRequest(url, std::move(object), std::move(finishedAction), std::move(failedAction));
    // Fields are the dictionary values as description text; a null params adds none.
    fillupPostParams(*request, params);
    request->setMethod("POST");
    // Tracked so findRequestByRequestID and the cancel calls can reach it; deliver removes it
    // again.
    addRequest(request);
    return request;
}

net::HttpRequestPtr JRTHttpEngine::buildRequestGetParams(const std::string& url, core::ObjectPtr object,
                                                         Action finishedAction, Action failedAction) {
    // The URL must already carry its query; unlike the POST path, no method is set here.
    auto request = buildRequest(url, std::move(object), std::move(finishedAction), std::move(failedAction));
    addRequest(request);
    return request;
}

net::HttpRequestPtr JRTHttpEngine::buildDefaultRequest(const std::string& url, const core::Dictionary* params,
                                                       core::ObjectPtr object, Action finishedAction,
                                                       Action failedAction) {
    auto request = buildRequestPostParams(url, params, std::move(object), std::move(finishedAction),
                                          std::move(failedAction));
    setupDefaultConfig(*request);
    return request;
}

std::string JRTHttpEngine::buildGetParamList(const std::string& url, const core::Dictionary* params) const {
    std::string query;
    if (params) {
        for (const auto& [key, value] : *params) {
            query += query.empty() ? '?' : '&';
            query += net::percentEscape(key) + '=' + net::percentEscape(value.description());
        }
    }
    // Params {id: 5, page: 2} give the escaped url followed by "?id=5&page=2", in the dictionary's
    // order; the base URL is escaped alone, so the already escaped query is not escaped twice, and
    // null or empty params give only the escaped URL.
    return net::escapeURLText(url) + query;
}

net::HttpRequestPtr JRTHttpEngine::buildDefaultGetRequest(const std::string& url,
                                                          const core::Dictionary* params,
                                                          core::ObjectPtr object, Action finishedAction,
                                                          Action failedAction) {
    auto request = buildRequestGetParams(buildGetParamList(url, params), std::move(object),
                                         std::move(finishedAction), std::move(failedAction));
    setupDefaultConfig(*request);
    return request;
}

net::HttpRequestPtr JRTHttpEngine::startDefaultAsynchronousRequestGetParams(const std::string& url,
                                                                            const core::Dictionary* params,
                                                                            core::ObjectPtr object,
                                                                            Action finishedAction,
                                                                            Action failedAction) {
    auto request = buildDefaultGetRequest(url, params, std::move(object), std::move(finishedAction),
                                          std::move(failedAction));
    request->startAsynchronous();
    // Both GET starters return the request itself rather than its id.
    return request;
}

net::HttpRequestPtr JRTHttpEngine::startDefaultSynchronousRequestGetParams(const std::string& url,
                                                                           const core::Dictionary* params,
                                                                           core::ObjectPtr object,
                                                                           Action finishedAction,
                                                                           Action failedAction) {
    auto request = buildDefaultGetRequest(url, params, std::move(object), std::move(finishedAction),
                                          std::move(failedAction));
    request->startSynchronous();
    return request;
}

uint64_t JRTHttpEngine::startDefaultAsynchronousRequestPostParams(const std::string& url,
                                                                  const core::Dictionary* params,
                                                                  core::ObjectPtr object,
                                                                  Action finishedAction,
                                                                  Action failedAction) {
    auto request = buildDefaultRequest(url, params, std::move(object), std::move(finishedAction),
                                       std::move(failedAction));
    request->startAsynchronous();
    // The POST starters return only the id, to be passed to cancelRequestByID while the request is
    // still tracked.
    return request->requestId();
}

uint64_t JRTHttpEngine::startDefaultSynchronousRequestPostParams(const std::string& url,
                                                                 const core::Dictionary* params,
                                                                 core::ObjectPtr object,
                                                                 Action finishedAction, Action failedAction) {
    auto request = buildDefaultRequest(url, params, std::move(object), std::move(finishedAction),
                                       std::move(failedAction));
    request->startSynchronous();
    return request->requestId();
}

void JRTHttpEngine::setupDefaultConfig(net::HttpRequest& request) const {
    // Keep-alive is turned off for every default request, while time-out, retries and compression
    // come from the engine's fields at build time.
    request.setTimeoutSeconds(m_timeout);
    request.setKeepsAlive(false);
    request.setRetriesOnTimeout(m_retries);
    request.setAllowsCompressedReply(m_allowCompressed);
}

void JRTHttpEngine::fillupHeaderParams(net::HttpRequest& request) const {
    if (m_header.empty())
        return;
    // No headers means no log line; the query is dropped from the logged URL, but header values
    // are written in full.
    std::string line = "request " + net::urlWithoutQuery(request.url()) + " headers:";
    for (const auto& [name, value] : m_header) {
        line += " " + name + "=" + value;
        request.addHeader(name, value);
    }
    core::Log::line(line);
}

void JRTHttpEngine::fillupPostParams(net::HttpRequest& request, const core::Dictionary* params) const {
    if (!params)
        return;
    // Only field names are logged, never their values.
    std::string line = "post " + net::urlWithoutQuery(request.url()) + " fields:";
    for (const auto& [key, value] : *params) {
        line += " " + key;
        request.addPostValue(key, value.description());
    }
    core::Log::line(line);
}

void JRTHttpEngine::addRequest(net::HttpRequestPtr request) {
    // Duplicates are not checked; std::erase in removeRequest drops every equal pointer.
    m_requests.push_back(std::move(request));
}

void JRTHttpEngine::removeRequest(const net::HttpRequestPtr& request) {
    std::erase(m_requests, request);
}

net::HttpRequestPtr JRTHttpEngine::findRequestByRequestID(uint64_t requestId) const {
    // Linear search over tracked requests; a request already delivered or cancelled in bulk is
    // gone, so nullptr comes back.
    auto found = std::find_if(m_requests.begin(), m_requests.end(),
                              [requestId](const auto& request) { return request->requestId() == requestId; });
    return found == m_requests.end() ? nullptr : *found;
}

void JRTHttpEngine::cancelRequestByID(uint64_t requestId) {
    // An unknown or already delivered id does nothing.
    if (auto request = findRequestByRequestID(requestId))
        request->cancel();
}

void JRTHttpEngine::cancelAllRequest() {
    // Moving the list out and clearing the member first means any removeRequest reached during the
    // loop works on an empty m_requests, not the vector being walked; clear makes the moved-from
    // vector surely empty.
    auto requests = std::move(m_requests);
    m_requests.clear();
    for (const auto& request : requests)
        request->clearDelegatesAndCancel();
}

void JRTHttpEngine::requestFinished(const net::HttpRequestPtr& request) {
    core::Log::line("request finished: sent " + byteCount(request->bytesSent()) + ", read " +
                    byteCount(request->bytesRead()));
    deliver(request, true);
}

void JRTHttpEngine::requestFailed(const net::HttpRequestPtr& request) {
    // Failures log the error text and HTTP status before the fail action runs.
    core::Log::line("request failed: error " + std::string(net::describe(request->error())) + ", status " +
                    std::to_string(request->statusCode()));
    deliver(request, false);
}

void JRTHttpEngine::deliver(const net::HttpRequestPtr& request, bool finished) {
    // Keeps the engine alive through the action, which may drop the last other reference to it.
    auto keepEngine = shared_from_this();
    core::ObjectPtr target = request->userInfo().object;
    Action action = finished ? request->userInfo().finishedAction : request->userInfo().failedAction;
    // With a null target no action runs, but the request is still removed and its target slot
    // cleared.
    if (target)
        action.perform(*target, request);
    // Removal comes after the action, so the request can still be found by id while the action
    // runs.
    removeRequest(request);
    // The request no longer needs its target; letting it go breaks a target-request cycle.
    request->userInfo().object.reset();
}
