#include "server/actions/BRVGetGuessLooksAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVGetGuessLooksAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/GetGuessYouLikeLooks",
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVGetGuessLooksAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    delegate.onResponseGetGuessLooksDataSuccess(
        conversion::models<BRVLookData>(json.value_or(core::Value())));
}
