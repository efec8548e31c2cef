/*
 * Settings and reply of the guess-you-like looks: the parsed reply becomes a list of look models.
 */
#include "server/actions/BRVGetGuessLooksAction.h"

#include "server/actions/ReplyModels.h"

const ActionRow& BRVGetGuessLooksAction::row() const {
    // With dealsWithServerError false, onRequestFailResponse goes straight to the report hook
    // without dealServerResponseERROR.
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/GetGuessYouLikeLooks",
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVGetGuessLooksAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    delegate.onResponseGetGuessLooksDataSuccess(replyModels<BRVLookData>(json));
}
