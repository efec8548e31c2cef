/*
 * Keeps the registered WeChat app id and handles URLs of the form "<appId>://<kind>?errCode=<n>".
 * handleOpenURL parses such a URL into a WeChatResponse for the delegate, and responseURL builds
 * one. sendRequest sends nothing: it records the message and answers from the app id and the
 * installed flag.
 */
#include "platform/services/social/WeChatClient.h"

#include "platform/services/recorder/ServiceRecorder.h"

#include <charconv>

namespace services {

namespace {

constexpr std::string_view sendMessageKind = "sendmessage";
constexpr std::string_view authorizationKind = "oauth";
constexpr std::string_view errorCodeField = "errCode=";

void record(std::string_view operation, core::Dictionary arguments) {
    ServiceRecorder::shared().record(WeChatClient::clientName, operation, std::move(arguments));
}

} // namespace

WeChatClient& WeChatClient::shared() {
    static WeChatClient client;
    return client;
}

bool WeChatClient::registerApp(std::string_view appId) {
    m_appId = appId;
    record("registerApp", {{"appId", ServiceRecorder::mask(appId)}});
    // An empty id leaves the client unregistered, so no URL is taken and no request is accepted.
    return !m_appId.empty();
}

bool WeChatClient::handleOpenURL(std::string_view url, WeChatDelegate& delegate) {
    std::string prefix = m_appId + "://";
    bool taken = !m_appId.empty() && url.starts_with(prefix);
    record("handleOpenURL", {{"taken", taken}});
    if (taken)
        delegate.onResponse(parseResponse(url.substr(prefix.size())));
    return taken;
}

bool WeChatClient::sendRequest(const WeChatMessageRequest& request) {
    bool accepted = !m_appId.empty() && m_installed;
    record("sendRequest", {{"title", request.title},
                           {"description", request.description},
                           {"thumbnailBytes", static_cast<long long>(request.thumbnailData.size())},
                           {"webpageUrl", request.webpageUrl},
                           {"textMode", request.textMode},
                           {"scene", request.scene},
                           {"accepted", accepted}});
    return accepted;
}

std::string WeChatClient::responseURL(WeChatResponse response) const {
    std::string_view kind = response.kind == WeChatResponse::Kind::SendMessage     ? sendMessageKind
                            : response.kind == WeChatResponse::Kind::Authorization ? authorizationKind
                                                                                   : "other";
    return m_appId + "://" + std::string(kind) + "?" + std::string(errorCodeField) +
           std::to_string(response.errorCode);
}

void WeChatClient::reset() {
    m_appId.clear();
    m_installed = true;
}

WeChatResponse WeChatClient::parseResponse(std::string_view rest) {
    WeChatResponse response;
    auto query = rest.find('?');
    std::string_view kind = rest.substr(0, query);
    if (kind == sendMessageKind)
        response.kind = WeChatResponse::Kind::SendMessage;
    else if (kind == authorizationKind)
        response.kind = WeChatResponse::Kind::Authorization;
    if (query == std::string_view::npos)
        return response;
    std::string_view parameters = rest.substr(query + 1);
    // "errCode=" may appear anywhere in the parameters, and from_chars reads only the leading
    // digits, so "errCode=12&x=1" gives 12.
    auto field = parameters.find(errorCodeField);
    if (field != std::string_view::npos) {
        auto digits = parameters.substr(field + errorCodeField.size());
        std::from_chars(digits.data(), digits.data() + digits.size(), response.errorCode);
    }
    return response;
}

} // namespace services
