/*
 * Builds the liked-looks request by hand. Its URL carries the token and one looksID per liked
 * look, and the reply becomes a list of looks.
 */
#include "server/actions/BRVGetLooksByIDAction.h"

#include "platform/net/UrlEncoding.h"
#include "server/actions/ReplyModels.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"

const ActionRow& BRVGetLooksByIDAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/GetLooksByID",
        .method = ActionMethod::HandBuiltGet,
        // The token is written into the query by requestURL.
        .sendsToken = false,
    };
    return settings;
}

std::string BRVGetLooksByIDAction::requestURL() {
    // Starts from the base URL of the row's path. The query is appended here because the row's
    // method is HandBuiltGet.
    std::string url = BRVBaseAction::requestURL();
    url += "?token=" + net::percentEscape(BRVDataInterface::commonParam("token").description());
    // With liked IDs a and b and token T, the URL ends ?token=T&looksID=a&looksID=b, and each
    // value is percent-escaped first.
    for (const auto& id : BRVStatusUtility::createLikedLookIDArray())
        url += "&looksID=" + net::percentEscape(id);
    return url;
}

void BRVGetLooksByIDAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                    const net::HttpRequestPtr&) {
    delegate.onResponseGetLooksByIDSuccess(replyModels<BRVLookData>(json));
}
