#include "server/actions/BRVGetFavoritesAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVGetFavoritesAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileLookApi/GetFavorites"};
    return settings;
}

void BRVGetFavoritesAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                    const net::HttpRequestPtr&) {
    delegate.onResponseGetFavoritesDataSuccess(conversion::models<BRVLookData>(json.value_or(core::Value())));
}
