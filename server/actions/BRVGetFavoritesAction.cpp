/*
 * Settings and reply of the favourite looks: default row settings apart from the path, and the
 * reply turned into look models for the delegate.
 */
#include "server/actions/BRVGetFavoritesAction.h"

#include "server/actions/ReplyModels.h"

const ActionRow& BRVGetFavoritesAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileLookApi/GetFavorites"};
    return settings;
}

void BRVGetFavoritesAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                    const net::HttpRequestPtr&) {
    delegate.onResponseGetFavoritesDataSuccess(replyModels<BRVLookData>(json));
}
