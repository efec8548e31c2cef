/*
 * Gives the authorization action its settings row and reads its reply. It runs on the caller's
 * thread, sends no token and skips the common server-error handling. A reply with a token stores
 * it as the common "token" for later actions and reports success; any other reply reports failure.
 */
#include "server/actions/BRVAuthorizationAction.h"

#include "server/engine/BRVDataInterface.h"

#include <algorithm>

namespace {

// The token is the reply's JSON text without its quotes; anything else (no JSON, null, an empty
// text) is no token.
std::optional<std::string> tokenFrom(const std::optional<core::Value>& json) {
    if (!json || !json->isText())
        return std::nullopt;
    std::string token = *json->text();
    // Every double quote is dropped wherever it appears, so "abc" in quotes becomes abc.
    std::erase(token, '"');
    if (token.empty())
        return std::nullopt;
    return token;
}

} // namespace

const ActionRow& BRVAuthorizationAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/Authorization",
        .method = ActionMethod::SyncGet,
        .statusTest = Check::Alerting,
        .dealsWithServerError = false,
        .sendsToken = false,
    };
    return settings;
}

void BRVAuthorizationAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    auto token = tokenFrom(json);
    if (!token) {
        delegate.onResponseAuthorizationDataFail();
        return;
    }
    // Stored before the delegate hears of success, so actions it starts already send the token.
    BRVDataInterface::setCommonParam("token", *token);
    delegate.onResponseAuthorizationDataSuccess();
}
